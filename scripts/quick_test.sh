#!/usr/bin/env bash
# The quick loop: builds the wizard with its tests in build/ (installing what building and the
# tests need, when missing) and runs only the tests whose names match REGEX, on a virtual display
# when there is none. Without REGEX it lists the tests instead.
# Usage: scripts/quick_test.sh [REGEX]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install_deps.sh" --all
"$top/scripts/build.sh" "$top/build" -DZELTRIX_BUILD_TESTS=ON
if [ $# -eq 0 ]; then
  exec ctest --test-dir "$top/build" -N
fi
run=()
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24")
exec "${run[@]}" ctest --test-dir "$top/build" --output-on-failure -R "$1"
