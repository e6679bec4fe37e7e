#!/usr/bin/env bash
# Cross-builds the Windows platform tests with mingw-w64 and runs them under Wine in a fresh,
# throw-away prefix. Usage: tests/run/windows_tests.sh [build folder]
# The build folder defaults to build/windows in the repository.
# The exit code is the test program's. Needs: g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth.
set -euo pipefail

repository="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$repository/build/windows}"

cmake -S "$repository/tests/windows" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$repository/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"
program="$(cd "$build" && pwd)/platform_windows_tests.exe"

# shellcheck source=tests/run/wine_prefix.sh
source "$repository/tests/run/wine_prefix.sh"
wine_prefix_create
status=0
wine_prefix_run "$program" --gtest_color=no || status=$?
echo "windows tests: exit code $status"
exit "$status"
