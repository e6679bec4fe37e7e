#!/usr/bin/env bash
# Drives a finished zeltrix-setup.exe from outside its process under Wine, in a fresh, throw-away
# prefix: a complete installation into the default folder with both shortcuts, then its removal
# (tests/windows_release/wizard_driver.cpp clicks the controls and checks logs and files); then
# the same walks in English and Dutch heard through WinEvents and MSAA, as a screen reader hears
# them (tests/windows_release/screen_reader_events.cpp).
# Usage: scripts/windows_release_tests.sh BUILD_FOLDER [SETUP_EXE]
# BUILD_FOLDER is a folder that scripts/build_windows.sh built: the carried files it made are the
# references that the installed files must equal. SETUP_EXE defaults to its zeltrix-setup.exe;
# give another copy of that program, such as a signed one, to drive that instead.
# The driver is built into BUILD_FOLDER/release-driver. The exit code is 0 when both walks pass.
# Needs: g++-mingw-w64-x86-64-posix cmake wine wine64 xvfb xauth.
set -euo pipefail

repository="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 BUILD_FOLDER [SETUP_EXE]" >&2
    exit 2
fi
build="$(cd "$1" && pwd)"
setup="$(realpath "${2:-$build/zeltrix-setup.exe}")"

# The references, where payload/CMakeLists.txt took or made them.
database="$build/payload/sqlite.db"
image="$(sed -n 's/^ZELTRIX_APP_IMAGE:[A-Z]*=//p' "$build/CMakeCache.txt")"
if [ -z "$image" ]; then
    image="$build/payload/ZELTRIX-100-standin.exe"
else
    image="$(cd "$repository/payload" && realpath "$image")"
fi
for file in "$setup" "$image" "$database"; do
    if [ ! -f "$file" ]; then
        echo "windows release tests: $file is missing" >&2
        exit 1
    fi
done

cmake -S "$repository/tests/windows_release" -B "$build/release-driver" \
    -DCMAKE_TOOLCHAIN_FILE="$repository/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    >/dev/null
cmake --build "$build/release-driver" --parallel 2
driver="$build/release-driver/wizard_driver.exe"
listener="$build/release-driver/screen_reader_events.exe"

# Wine's drive Z: is the Unix root.
windows_path() {
    printf 'Z:%s' "${1//\//\\}"
}

# shellcheck source=scripts/wine_prefix.sh
source "$repository/scripts/wine_prefix.sh"
wine_prefix_create
status=0
wine_prefix_run "$driver" install "$(windows_path "$setup")" "$(windows_path "$image")" \
    "$(windows_path "$database")" || status=$?
# The removal walk needs the installation the first one made.
if [ "$status" -eq 0 ]; then
    wine_prefix_run "$driver" remove "$(windows_path "$setup")" || status=$?
fi
# The same program heard as a screen reader hears it, page by page, in both languages.
for language in en nl; do
    for walk in install remove; do
        if [ "$status" -eq 0 ]; then
            wine_prefix_run "$listener" "$walk" "$language" "$(windows_path "$setup")" || status=$?
        fi
    done
done
echo "windows release tests ($setup): exit code $status"
exit "$status"
