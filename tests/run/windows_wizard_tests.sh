#!/usr/bin/env bash
# Builds the Windows wizard with its test program (through scripts/build_windows.sh) and runs the
# tests under Wine in a fresh, throw-away prefix, on a virtual display when there is none.
# Usage: tests/run/windows_wizard_tests.sh [--layout DPI] [build folder]
# The build folder defaults to build-windows-tests in the repository. The exit code is the test
# program's. With --layout DPI only the page layout runs, once, at that scale (96, 120, 144, 168
# or 192): the quick loop for a layout change. Needs what scripts/build_windows.sh needs, and
# wine wine64 xvfb xauth.
set -euo pipefail

repository="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# The screens the scales are tried on: 125 % and 150 % on a 1920 x 1080 one, 175 % and 200 % on
# a 3840 x 2160 one, as laptops have them.
scales=(120:1920x1080 144:1920x1080 168:3840x2160 192:3840x2160)
only=
if [ "${1:-}" = --layout ]; then
    only=$2
    shift 2
    case $only in
        96) scales=(96:1280x1024) ;;
        120 | 144) scales=("$only:1920x1080") ;;
        168 | 192) scales=("$only:3840x2160") ;;
        *) echo "--layout takes 96, 120, 144, 168 or 192, not $only" >&2; exit 2 ;;
    esac
fi
build="${1:-$repository/build-windows-tests}"

ZELTRIX_WINDOWS_BUILD="$build" "$repository/scripts/build_windows.sh" -DZELTRIX_BUILD_TESTS=ON
program="$(cd "$build" && pwd)/tests/windows_wizard/wizard_windows_tests.exe"

# shellcheck source=tests/run/wine_prefix.sh
source "$repository/tests/run/wine_prefix.sh"
wine_prefix_create
status=0
if [ -z "$only" ]; then
    wine_prefix_run "$program" --gtest_color=no || status=$?
    echo "windows wizard tests: exit code $status"
fi

# The pages and the picture column once more at each scale. The scale change sent to the window
# runs in the first run only, from 96 DPI.
for scale in "${scales[@]}"; do
    dpi=${scale%%:*}
    scaled=0
    if ! wine_prefix_set_dpi "$dpi"; then
        echo "windows wizard page layout at $dpi DPI: the scale could not be set"
        status=1
        continue
    fi
    ZELTRIX_EXPECTED_DPI=$dpi ZELTRIX_WINE_SCREEN=${scale#*:} wine_prefix_run "$program" --gtest_color=no \
        --gtest_filter='BothLanguages/PageFitTest.EveryText*:WizardTest.PictureColumn*' || scaled=$?
    echo "windows wizard page layout at $dpi DPI: exit code $scaled"
    [ "$scaled" -eq 0 ] || status=$scaled
done
exit "$status"
