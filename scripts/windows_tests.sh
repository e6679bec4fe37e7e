#!/usr/bin/env bash
# Cross-builds the Windows platform tests with mingw-w64 and runs them under Wine in a fresh,
# throw-away prefix. Usage: scripts/windows_tests.sh [build folder]
# The build folder defaults to build/windows in the repository.
# The exit code is the test program's. Needs: g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth.
set -euo pipefail

repository="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$repository/build/windows}"

cmake -S "$repository/tests/windows" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$repository/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"
program="$(cd "$build" && pwd)/platform_windows_tests.exe"

# Debian puts the 64-bit loader outside PATH; the wine wrapper falls back to it too.
if [ -x /usr/lib/wine/wine64 ]; then
    wine=/usr/lib/wine/wine64
else
    wine="$(command -v wine64 || command -v wine)"
fi

scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" WINEARCH=win64 WINEDEBUG=-all
# A home of its own, so Wine links no desktop or menu folder of this machine's user into the
# prefix; no Mono or Gecko download prompts, no menu entries mirrored out of the prefix.
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
mkdir -p "$HOME"

# shellcheck disable=SC2317  # called by the trap
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# Everything Wine does in one virtual display when there is no real one.
run_in_wine() {
    if ! wineboot -i >"$scratch/wineboot.log" 2>&1 </dev/null; then
        echo "wineboot failed:" >&2
        cat "$scratch/wineboot.log" >&2
    fi
    wineserver -w
    status=0
    "$wine" "$program" --gtest_color=no </dev/null || status=$?
    wineserver -w
    return "$status"
}
export wine program scratch

status=0
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    # xvfb-run is a POSIX shell script, which drops exported bash functions: pass the text.
    xvfb-run -a bash -c "$(declare -f run_in_wine); run_in_wine" </dev/null || status=$?
else
    run_in_wine || status=$?
fi
echo "windows tests: exit code $status"
exit "$status"
