#!/usr/bin/env bash
# Tests of the Windows installer as it is shipped: what Windows reads from it (manifest, version
# details, symbols, size), signing it, and that two builds in two folders are the same bytes.
# Usage: scripts/release_tests.sh [build folder]   (defaults to build-windows in the repository)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-windows}
ZELTRIX_WINDOWS_BUILD="$build" "$top/scripts/build_windows.sh" >/dev/null
program=$build/zeltrix-setup.exe
app_image=$build/payload/ZELTRIX-100-standin.exe

status=0
echo "== what Windows reads from the program"
bash "$top/tests/release/program_facts_test.sh" "$program" "$app_image" || status=1
echo "== signing"
install_check=()
if [ -f "$top/scripts/windows_release_tests.sh" ]; then
    install_check=(bash "$top/scripts/windows_release_tests.sh" "$build")
fi
bash "$top/tests/release/sign_test.sh" "$program" "${install_check[@]}" || status=1
echo "== reproducible build"
bash "$top/tests/release/reproducible_build_test.sh" || status=1
exit "$status"
