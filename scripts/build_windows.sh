#!/usr/bin/env bash
# Builds the Windows wizard, one self-contained zeltrix-setup.exe, with mingw-w64 against the
# static wxMSW that scripts/build_wxmsw.sh makes (or finds in its cache). Extra arguments go to
# CMake, e.g. -DZELTRIX_BUILD_TESTS=ON or -DZELTRIX_APP_IMAGE=/path/to/ZELTRIX-100.exe.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZELTRIX_WINDOWS_BUILD:-$top/build-windows}
"$top/scripts/install_deps.sh" --all
wxmsw=$("$top/scripts/build_wxmsw.sh")
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
  -DwxWidgets_DIR="$wxmsw/lib/cmake/wxWidgets" -DZELTRIX_BUILD_TESTS=OFF "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
echo "Windows wizard: $build/zeltrix-setup.exe"
