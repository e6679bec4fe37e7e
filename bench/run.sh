#!/usr/bin/env bash
# Builds the wizard and the benchmark programs in Release (build-bench/) and prints a table of
# figures, each ours against a reference measured in the same run, medians of repeated runs.
# It reports; a missed goal does not make it fail.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install_deps.sh" --all

# The start-up figures need a display; without one, the whole run goes on a virtual one.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

. "$top/bench/lib.sh"
bench=$top/build-bench
src=$bench/src
build=$bench/build
work=$bench/work
table=$work/table.tsv
install_runs=15
startup_rounds=5
startup_round_runs=6
rss_runs=10
build_runs=3
rm -rf "$work"
mkdir -p "$work"
: >"$table"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# A snapshot of the tree, build folders and .git left out: the incremental-build check touches a
# wizard source, and must not touch the tree others work in. tar keeps the file times, so what
# was built before stays built.
echo "bench: snapshot of the tree in $src, Release build in $build"
rm -rf "$src"
mkdir -p "$src"
tar -C "$top" --exclude='./build*' --exclude=./.git --exclude=./out -cf - . | tar -C "$src" -xf -
cmake -S "$src" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
  -DZELTRIX_BUILD_TESTS=OFF -DZELTRIX_BUILD_BENCH=ON >"$work/configure.log"
cmake --build "$build" -j"$(nproc)" >"$work/build.log"

carried=$build/bench/carried_files.txt
payload_bytes=$(($(stat -c %s "$(sed -n 's/^app_image //p' "$carried")") +
  $(stat -c %s "$(sed -n 's/^profile_db //p' "$carried")")))

# Install step, on the disk and on tmpfs.
disk_dir=$work/install-disk
mkdir -p "$disk_dir"
shm_dir=$(mktemp -d /dev/shm/zeltrix-bench.XXXXXX)
trap 'rm -rf "$shm_dir"' EXIT
worst_growth=0
for place in disk:"$disk_dir" tmpfs:"$shm_dir"; do
  kind=${place%%:*}
  dir=${place#*:}
  fs=$(findmnt -n -o FSTYPE --target "$dir" | tail -n 1)
  if { [ "$kind" = tmpfs ] && [ "$fs" != tmpfs ]; } || { [ "$kind" = disk ] && [ "$fs" = tmpfs ]; }; then
    text_row "install, $kind" "not measured: $dir is $fs" - - - -
    continue
  fi
  echo "bench: install step into $dir ($fs), $install_runs runs each"
  "$build/bench/install_bench" "$dir" "$install_runs" >"$work/install-$kind.txt"
  row "install step, $kind ($fs): 3 actions vs cp + sync" \
    "$(value_of wizard_ms "$work/install-$kind.txt")" \
    "$(value_of cp_sync_ms "$work/install-$kind.txt")" ms ratio 1.2
  for key in heap_growth_bytes rss_anon_growth_bytes private_dirty_growth_bytes; do
    growth=$(value_of "$key" "$work/install-$kind.txt")
    if [ "$growth" -gt "$worst_growth" ]; then
      worst_growth=$growth
    fi
  done
done

# Start-up to the first window shown and idle, and its peak resident memory.
# Rounds of hyperfine runs, the order turned round every round, so a drift in machine speed hits
# all three alike.
# The third program, the same controls in a plain frame, must show the wizard's window: it is
# only a floor if it shows as much.
echo "bench: start-up, $startup_rounds rounds of $startup_round_runs runs each"
for round in $(seq "$startup_rounds"); do
  order=(wizard same_controls minimal)
  if [ $((round % 2)) -eq 0 ]; then
    order=(minimal same_controls wizard)
  fi
  programs=()
  for program in "${order[@]}"; do
    programs+=(-n "$program" "$build/bench/startup_$program")
  done
  hyperfine -N --warmup 1 --runs "$startup_round_runs" --export-json "$work/startup-$round.json" \
    "${programs[@]}" >>"$work/startup.log"
done
startup_ms() {
  jq -r --arg name "$1" '.results[] | select(.command == $name) | .times[] * 1000' \
    "$work"/startup-*.json | median
}
row "start-up to first page shown and idle" "$(startup_ms wizard)" "$(startup_ms minimal)" ms ratio 1.3
row "start-up, wizard vs the same controls in a plain frame" "$(startup_ms wizard)" \
  "$(startup_ms same_controls)" ms ratio 1.1
# CPU time moves less than wall time when the machine is busy: a cross-check, no goal.
startup_cpu_ms() {
  jq -r --arg name "$1" '.results[] | select(.command == $name) | (.user + .system) * 1000' \
    "$work"/startup-*.json | awk '{ sum += $1 } END { print sum / NR }'
}
row "start-up CPU time, user + sys (mean)" "$(startup_cpu_ms wizard)" "$(startup_cpu_ms minimal)" \
  ms none
row "start-up CPU time vs the same controls (mean)" "$(startup_cpu_ms wizard)" \
  "$(startup_cpu_ms same_controls)" ms none
wizard_size=$("$build/bench/startup_wizard" --window-size | sed -n 's/^window_size //p')
same_size=$("$build/bench/startup_same_controls" --window-size | sed -n 's/^window_size //p')
same_met=NO
if [ -n "$wizard_size" ] && [ "$wizard_size" = "$same_size" ]; then
  same_met=yes
fi
text_row "window of the same-controls frame vs the wizard's" "$same_size" "$wizard_size" - \
  "same size" "$same_met"

echo "bench: peak resident memory at start-up, $rss_runs runs each"
for _ in $(seq "$rss_runs"); do
  for program in wizard minimal; do
    /usr/bin/time -v -o "$work/time.txt" "$build/bench/startup_$program"
    sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt" >>"$work/rss-$program"
  done
done
rss_mib() { median <"$work/rss-$1" | awk '{ print $1 / 1024 }'; }
row "start-up peak resident memory" "$(rss_mib wizard)" "$(rss_mib minimal)" MiB above 8
# Of that, the carried files: they stay on disk until the install reads them. Only pages at their
# two ends may come in with the read-only data beside them, when the kernel maps a whole large
# page-cache folio on a fault there; the worst of a few starts is taken.
for _ in 1 2 3; do
  "$build/bench/startup_wizard" --payload-pages | sed -n 's/^payload_resident_kib //p'
done >"$work/payload-resident"
row "carried files mapped in at start-up" "$(sort -n "$work/payload-resident" | tail -n 1)" \
  "$((payload_bytes / 1024))" KiB under 1024

# Private memory added by the three actions, against what one copy of the payload would take.
row "private memory growth during install (worst of heap, RssAnon, Private_Dirty)" \
  "$(awk -v b="$worst_growth" 'BEGIN { print b / 1024 }')" \
  "$(awk -v b="$payload_bytes" 'BEGIN { print b / 1024 }')" KiB under 1024

# Size, while the build is whole: the wizard's window program (the program that users start, and
# that runs as root, carries the payload too, with no toolkit).
setup_bytes=$(stat -c %s "$build/zeltrix-setup-window")
minimal_bytes=$(stat -c %s "$build/bench/startup_minimal")
row "size of zeltrix-setup-window vs payload + minimal program" \
  "$(awk -v b="$setup_bytes" 'BEGIN { print b / 1048576 }')" \
  "$(awk -v b="$((payload_bytes + minimal_bytes))" 'BEGIN { print b / 1048576 }')" MiB none

# Build: the payload object from nothing, against the same image as an xxd C array.
echo "bench: clean build of the payload, $build_runs runs each (the C array takes a while)"
hyperfine --runs "$build_runs" --export-csv "$work/build.csv" \
  --prepare "cd '$build/payload' && cmake -P CMakeFiles/zeltrix_payload.dir/cmake_clean.cmake" \
  --prepare "cd '$build/bench' && cmake -P CMakeFiles/bench_xxd_payload.dir/cmake_clean.cmake" \
  -n incbin "cmake --build '$build' --target zeltrix_payload" \
  -n xxd "cmake --build '$build' --target bench_xxd_payload" >"$work/build-time.log"
build_median() { awk -F, -v name="$1" '$1 == name { print $4 }' "$work/build.csv"; }
row "clean build of the payload (.incbin + database) vs xxd -i C array" \
  "$(build_median incbin)" "$(build_median xxd)" s none

# The incremental rebuild after touching one wizard source must leave the payload alone.
cmake --build "$build" -j"$(nproc)" >>"$work/build.log"
payload_object=$build/payload/CMakeFiles/zeltrix_payload.dir/carried_files.S.o
stamp_before=$(stat -c %y "$payload_object" "$build/payload/libzeltrix_payload.a")
touch "$src/wizard/main_frame.cpp"
start=$(date +%s.%N)
cmake --build "$build" --target zeltrix-setup -j"$(nproc)" >"$work/incremental.log"
seconds=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')
stamp_after=$(stat -c %y "$payload_object" "$build/payload/libzeltrix_payload.a")
payload_steps=$(grep -cE 'carried_files|profile database|libzeltrix_payload' "$work/incremental.log" || true)
met=NO
if [ "$payload_steps" -eq 0 ] && [ "$stamp_before" = "$stamp_after" ]; then
  met=yes
fi
text_row "incremental rebuild after touching wizard/main_frame.cpp" \
  "$payload_steps payload steps, ${seconds} s" - - "re-embeds nothing" "$met"

# The Windows rows, under Wine.
bash "$top/bench/windows_rows.sh" "$src" "$bench/windows" "$work" "$table" ||
  text_row "Windows rows" "not measured: bench/windows_rows.sh failed" - - - -

echo
echo "Benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load before: $load_before," \
  "after: $(cut -d' ' -f1-3 /proc/loadavg)"
print_table
if [ -f "$work/windows-steps.txt" ]; then
  echo "Where the start of the same controls in a plain wxMSW frame goes under Wine, step by step:"
  cat "$work/windows-steps.txt"
fi
echo "Details: $work"
