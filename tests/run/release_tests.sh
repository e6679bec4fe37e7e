#!/usr/bin/env bash
# Tests of the Windows installer as it is shipped: what Windows reads from it (manifest, version
# details, symbols, size, the DLLs it imports and where the addresses of those it loads late are
# written), signing it (a key in a SoftHSM2 token and one in a .p12 file, time-stamped by a
# local authority; the token-signed program installs under Wine), that no DLL planted beside it
# is loaded, and that two builds in two folders are the same bytes.
# Usage: tests/run/release_tests.sh [BUILD_FOLDER]
# BUILD_FOLDER holds a zeltrix-setup.exe that scripts/build_windows.sh built, with or without the
# tests; without it, the program is built into build-windows first.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ $# -eq 0 ]; then
    build=$top/build-windows
    ZELTRIX_WINDOWS_BUILD="$build" "$top/scripts/build_windows.sh" >/dev/null
else
    build=$(cd "$1" && pwd)
fi
program=$build/zeltrix-setup.exe
app_image=$build/payload/ZELTRIX-100-standin.exe

status=0
echo "== what Windows reads from the program"
bash "$top/tests/release/program_facts_test.sh" "$program" "$app_image" || status=1
echo "== DLLs loaded at start"
bash "$top/tests/release/import_table_test.sh" "$program" || status=1
echo "== DLLs loaded on first use"
bash "$top/tests/release/delay_import_test.sh" "$program" || status=1
echo "== signing"
bash "$top/tests/release/sign_test.sh" "$program" \
    bash "$top/tests/run/windows_release_tests.sh" "$build" || status=1
echo "== DLLs planted beside the program"
bash "$top/tests/run/windows_release_tests.sh" --planted "$build" || status=1
echo "== reproducible build"
bash "$top/tests/release/reproducible_build_test.sh" || status=1
exit "$status"
