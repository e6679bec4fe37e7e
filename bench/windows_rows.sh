#!/usr/bin/env bash
# The Windows rows of bench/run.sh, measured under Wine in a throw-away prefix, side by side in
# one run: the wizard (zeltrix-setup.exe, the Release build), a bare wxMSW frame built with the
# same static wxMSW and flags, the same controls in a plain frame (bench/same_controls.h), the NSIS
# Modern UI 2 peer with the same files and pages (bench/peer_installer.nsi, built here with
# makensis) and a plain Win32 window, Wine's own floor. It also writes where the start of the
# same-controls frame goes, step by step, to WORK_FOLDER/windows-steps.txt.
#   bench/windows_rows.sh SOURCE_TREE BUILD_FOLDER WORK_FOLDER TABLE
# adds its rows to TABLE (see lib.sh); run alone, without arguments, it measures this tree in
# build-bench/windows and prints its rows. The first build of the static wxMSW takes tens of
# minutes (scripts/build_wxmsw.sh); later ones use its cache.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
alone=no
if [ $# -eq 0 ]; then
  alone=yes
  # Every Wine start below needs the one display.
  if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0"
  fi
  set -- "$top" "$top/build-bench/windows" "$top/build-bench/work-windows" \
    "$top/build-bench/work-windows/table.tsv"
fi
src=$1
build=$2
work=$3
table=$4
startup_runs=12
install_runs=5
steps_runs=5
mkdir -p "$work"
if [ "$alone" = yes ]; then
  : >"$table"
fi
. "$top/bench/lib.sh"

echo "bench: Windows build in $build (with the benchmark programs)"
ZELTRIX_WINDOWS_BUILD=$build bash "$src/scripts/build_windows.sh" -DZELTRIX_BUILD_BENCH=ON \
  >"$work/windows-build.log" 2>&1 || {
  tail -n 20 "$work/windows-build.log" >&2
  text_row "Windows rows" "not measured: the Windows build failed" - - - -
  exit 0
}
carried=$build/bench/windows/carried_files.txt
app_image=$(sed -n 's/^app_image //p' "$carried")
profile_db=$(sed -n 's/^profile_db //p' "$carried")
payload_bytes=$(($(stat -c %s "$app_image") + $(stat -c %s "$profile_db")))
setup=$build/zeltrix-setup.exe
bare=$build/bench/windows/bare_frame.exe
same=$build/bench/windows/same_controls.exe
plain=$build/bench/windows/plain_window.exe
timer=$build/bench/windows/win_bench.exe

# The peer from the same two files, with the English licence the wizard shows; once more without
# the files, which gives what NSIS itself adds.
sed -n 's/^"\(.*\)\\r\\n"$/\1/p' "$src/i18n/license_en.inc" | sed 's/\\"/"/g' >"$work/licence.txt"
peer=$work/peer_installer.exe
peer_empty=$work/peer_installer_without_files.exe
makensis -V2 -DAPP_IMAGE="$app_image" -DPROFILE_DB="$profile_db" -DLICENCE="$work/licence.txt" \
  -DOUT_FILE="$peer" "$src/bench/peer_installer.nsi" >"$work/makensis.log"
makensis -V2 -DNO_FILES -DLICENCE="$work/licence.txt" -DOUT_FILE="$peer_empty" \
  "$src/bench/peer_installer.nsi" >>"$work/makensis.log"

# Wine's drive Z: is the Unix root.
windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}

# shellcheck source=tests/run/wine_prefix.sh
. "$src/tests/run/wine_prefix.sh"
wine_prefix_create
echo "bench: Windows start-up under Wine, $startup_runs runs of each program"
status=0
wine_prefix_run "$timer" startup "$startup_runs" "wizard=$(windows_path "$setup")" \
  "bare=$(windows_path "$bare")" "same_controls=$(windows_path "$same")" \
  "peer=$(windows_path "$peer")" "plain=$(windows_path "$plain")" \
  >"$work/windows-startup.txt" || status=$?
echo "bench: steps of the same-controls frame's start under Wine, $steps_runs runs"
rm -f "$work"/windows-steps-*.txt
for run in $(seq "$steps_runs"); do
  "$wine" "$same" --steps "$(windows_path "$work/windows-steps-$run.txt")" </dev/null || status=$?
done
echo "bench: Windows installation under Wine, $install_runs runs each"
"$wine" "$timer" install-wizard "$install_runs" "$(windows_path "$setup")" \
  >"$work/windows-install.txt" </dev/null || status=$?
"$wine" "$timer" install-silent "$install_runs" "peer=$(windows_path "$peer")" /S \
  '/D=c:\Program Files\ZELTRIX-100' >>"$work/windows-install.txt" </dev/null || status=$?
wineserver -w
if [ "$status" -ne 0 ]; then
  grep '^failed' "$work"/windows-*.txt >&2 || true
fi

startup_ms() {
  awk -v name="$1" '$1 == "startup" && $2 == name { print $3 }' "$work/windows-startup.txt" | median
}
if [ -z "$(startup_ms wizard)" ] || [ -z "$(startup_ms bare)" ] || [ -z "$(startup_ms peer)" ]; then
  text_row "Windows start-up under Wine" "not measured: see $work/windows-startup.txt" - - - -
else
  row "Windows start-up under Wine, to first page shown and input-idle: wizard vs bare wxMSW frame" \
    "$(startup_ms wizard)" "$(startup_ms bare)" ms ratio 1.3
  row "Windows start-up under Wine: wizard vs the same controls in a plain wxMSW frame" \
    "$(startup_ms wizard)" "$(startup_ms same_controls)" ms ratio 1.1
  row "Windows start-up under Wine: wizard vs NSIS MUI2 peer" \
    "$(startup_ms wizard)" "$(startup_ms peer)" ms ratio 1.0
  row "Windows start-up under Wine: bare wxMSW frame vs plain Win32 window (Wine's floor)" \
    "$(startup_ms bare)" "$(startup_ms plain)" ms none
  row "Windows start-up under Wine: NSIS MUI2 peer vs plain Win32 window" \
    "$(startup_ms peer)" "$(startup_ms plain)" ms none
fi

# Sizes above what each carries: the wizard carries the two files as they are, the peer
# compresses them (its size without them is what NSIS adds), the bare frame carries nothing.
mib() { awk -v b="$1" 'BEGIN { print b / 1048576 }'; }
setup_above=$(($(stat -c %s "$setup") - payload_bytes))
row "Windows program above its carried files: wizard vs bare wxMSW frame" \
  "$(mib "$setup_above")" "$(mib "$(stat -c %s "$bare")")" MiB none
row "Windows program above its carried files: wizard vs NSIS MUI2 peer" \
  "$(mib "$setup_above")" "$(mib "$(stat -c %s "$peer_empty")")" MiB none
row "Windows program, whole: wizard (files as they are) vs NSIS peer (files compressed)" \
  "$(mib "$(stat -c %s "$setup")")" "$(mib "$(stat -c %s "$peer")")" MiB none

# The install of the two files and both shortcuts: ours from the click on Install until the
# log's last line; the peer's whole silent run, its start included. A silent run shows no page, so
# it takes less than the peer's start with its pages: that start cannot be taken off it (the
# difference came out below zero), and the whole run is what the peer's install takes at most.
# The peer decompresses the files as it writes them; ours copies them from its own image.
wizard_install=$(awk '$1 == "install_wizard" { print $2 }' "$work/windows-install.txt" | median || true)
peer_silent=$(awk '$1 == "install_silent" { print $3 }' "$work/windows-install.txt" | median || true)
if [ -z "$wizard_install" ] || [ -z "$peer_silent" ]; then
  text_row "Windows install under Wine" "not measured: see $work/windows-install.txt" - - - -
else
  row "Windows install under Wine (ours copies from its image, the peer decompresses): wizard from the click on Install vs the peer's whole silent run, its start included" \
    "$wizard_install" "$peer_silent" ms none
fi

# Each step's median time over the runs, in the order the steps come.
steps_files=("$work"/windows-steps-*.txt)
if [ -f "${steps_files[0]}" ]; then
  awk '{ name = $4; for (i = 5; i <= NF; i++) name = name " " $i
         if (!(name in seen)) { seen[name] = 1; order[++n] = name }
         took[name] = took[name] " " $3 }
       END { for (i = 1; i <= n; i++) print order[i] "\t" took[order[i]] }' "${steps_files[@]}" |
    while IFS=$'\t' read -r name times; do
      printf '%8.1f ms  %s\n' "$(printf '%s\n' $times | median)" "$name"
    done >"$work/windows-steps.txt"
fi

if [ "$alone" = yes ]; then
  print_table
  echo "Where the same-controls frame's start goes under Wine (median of $steps_runs runs):"
  cat "$work/windows-steps.txt"
fi
