#!/usr/bin/env bash
# Drives a finished zeltrix-setup.exe from outside its process under Wine, in a fresh, throw-away
# prefix: a complete installation into the default folder with both shortcuts, then its removal
# (tests/windows_release/wizard_driver.cpp clicks the controls and checks logs and files); then
# the same walks in English and Dutch heard through WinEvents and MSAA, as a screen reader hears
# them (tests/windows_release/screen_reader_events.cpp). With --planted, the planted-DLL test.
# Usage: tests/run/windows_release_tests.sh [--planted] BUILD_FOLDER [SETUP_EXE]
# BUILD_FOLDER is a folder that scripts/build_windows.sh built: the carried files it made are the
# references that the installed files must equal. SETUP_EXE defaults to its zeltrix-setup.exe;
# give another copy of that program, such as a signed one, to drive that instead.
# --planted: the same two walks with a stand-in DLL beside the program under the name of every
# DLL that it loads (see planted_dll_test below); they pass only if none of them is loaded.
# The driver is built into BUILD_FOLDER/release-driver. The exit code is 0 when both walks pass.
# Needs: g++-mingw-w64-x86-64-posix cmake wine wine64 xvfb xauth.
set -euo pipefail

repository="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
planted=false
if [ "${1:-}" = --planted ]; then
    planted=true
    shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 [--planted] BUILD_FOLDER [SETUP_EXE]" >&2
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
standin="$build/release-driver/standin.dll"
reference="$build/release-driver/reference_program.exe"
listener="$build/release-driver/screen_reader_events.exe"
recording_uia="$build/release-driver/uiautomationcore.dll"

# Wine's drive Z: is the Unix root.
windows_path() {
    printf 'Z:%s' "${1//\//\\}"
}

# shellcheck source=tests/run/wine_prefix.sh
source "$repository/tests/run/wine_prefix.sh"
wine_prefix_create

# Both walks, installation then removal, of the program at $1. The removal walk needs the
# installation the first one made.
both_walks() {
    local program=$1 status=0
    wine_prefix_run "$driver" install "$(windows_path "$program")" "$(windows_path "$image")" \
        "$(windows_path "$database")" || status=$?
    if [ "$status" -eq 0 ]; then
        wine_prefix_run "$driver" remove "$(windows_path "$program")" || status=$?
    fi
    return "$status"
}

if ! $planted; then
    status=0
    both_walks "$setup" || status=$?
    # The same program heard as a screen reader hears it, page by page, in both languages; and as
    # Narrator hears it: Wine's uiautomationcore.dll has no notifications, so a recording one of
    # the test's own takes its place in System32 (the program loads it from there only).
    # shellcheck disable=SC2154  # WINEPREFIX is set by wine_prefix_create
    cp "$recording_uia" "$WINEPREFIX/drive_c/windows/system32/uiautomationcore.dll"
    # Wine 10 registers IAccessible for marshalling with the type library inside its own
    # uiautomationcore.dll, which the recording one has not: no screen reader in another process
    # could then read the wizard at all ("Error loading type library/DLL"). It is registered with
    # oleacc.dll's type library, which declares IAccessible too, instead.
    if ! wine_prefix_run reg add \
        'HKCR\Interface\{618736E0-3C3D-11CF-810C-00AA00389B71}\TypeLib' \
        /ve /d '{1EA4DBF0-3C3B-11CF-810C-00AA00389B71}' /f >/dev/null ||
        ! wine_prefix_run reg add \
            'HKCR\Interface\{618736E0-3C3D-11CF-810C-00AA00389B71}\TypeLib' \
            /v Version /d 1.1 /f >/dev/null; then
        echo "windows release tests: IAccessible's type library could not be registered"
        status=1
    fi
    for language in en nl; do
        for walk in install remove; do
            if [ "$status" -eq 0 ]; then
                WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n" \
                    wine_prefix_run "$listener" "$walk" "$language" "$(windows_path "$setup")" ||
                    status=$?
            fi
        done
    done
    echo "windows release tests ($setup): exit code $status"
    exit "$status"
fi

# ---- The planted-DLL test ----
# On Windows, a DLL that is not a KnownDLL is looked for in the program's own folder first, unless
# the program has locked its search to System32 first. Wine is told to prefer a DLL found there
# ("native") for each planted name, as Windows would.

# DLLs that Windows never looks for in the program's folder: the KnownDLLs; ntdll and what the
# KnownDLLs themselves are built on, which Windows maps with them (kernelbase, win32u, ucrtbase,
# the api-ms-win-* sets, which are not files at all); and Wine's own drivers, which have no
# Windows counterpart (winex11.drv and the like).
never_planted() {
    grep -qxF "$1" <(grep -v '^#' "$repository/tests/release/known_dlls.txt") ||
        [[ "$1" =~ ^(ntdll|kernelbase|win32u|ucrtbase)\.dll$|^api-ms-win-|^ext-ms-|^wine ]]
}
# The names that DLL planting is known for, planted whether or not the program is seen to load
# them.
well_known=(uxtheme.dll oleacc.dll msimg32.dll version.dll winspool.drv winmm.dll wininet.dll dwmapi.dll
    uiautomationcore.dll)

# shellcheck disable=SC2154  # set by wine_prefix_create
scratch="$wine_scratch/planted-dll-test"
mkdir -p "$scratch"
# Crashes end the process at once instead of opening Wine's crash dialog, which nobody answers.
base_overrides="$WINEDLLOVERRIDES;winedbg.exe=d"
export WINEDLLOVERRIDES="$base_overrides"
export WINEDEBUG="-all,+loaddll,+pid"

# The modules loaded into every process of PROGRAM_NAME that the trace saw, as Wine printed their
# paths (backslashes single), one a line.
loaded_into() {
    local trace=$1 name=$2 pid
    grep -i "trace:loaddll:.*Loaded L\".*\\\\$name\" at" "$trace" | cut -d: -f1 | sort -u |
        while read -r pid; do
            sed -n "s/^$pid:[^:]*:trace:loaddll:[^ ]* Loaded L\"\(.*\)\" at .*/\1/p" "$trace"
        done | sed 's/\\\\/\\/g' | sort -u
}
base_name() {
    sed 's/.*\\//' | tr '[:upper:]' '[:lower:]'
}
plant() {
    local folder=$1 name
    shift
    mkdir -p "$folder"
    for name in "$@"; do
        cp "$standin" "$folder/$name"
    done
}
markers() {
    find "$1" -maxdepth 1 -iname '*.loaded' -printf '%f\n' | sed 's/\.loaded$//I' |
        tr '[:upper:]' '[:lower:]' | sort -u
}
# WINEDLLOVERRIDES entries: each name prefers the DLL found beside the program.
prefer_native() {
    local name overrides=$base_overrides
    for name in "$@"; do
        overrides+=";${name%.dll}=n,b"
    done
    echo "$overrides"
}

status=0
echo "== the reference program's imports against the program's"
bash "$repository/tests/release/import_table_test.sh" "$setup" "$reference" || status=1
echo "== which DLLs the program loads in an installation and a removal"
discovery="$scratch/discovery.trace"
if ! both_walks "$setup" 2>"$discovery"; then
    echo "FAILED: the walks without planted DLLs did not pass"
    status=1
fi
program_name=$(basename "$setup")
mapfile -t loaded < <(loaded_into "$discovery" "$program_name" | base_name | grep -vxF "${program_name,,}")
echo "loaded: ${loaded[*]}"
# Every program loads kernel32: without it the trace was not read, and nothing would be planted
# for what the program loads.
# Read whole first: grep -q leaving a pipe early would fail it.
if ! grep -qxF kernel32.dll <<<"$(printf '%s\n' "${loaded[@]}")"; then
    echo "FAILED: the trace shows no kernel32.dll loaded into $program_name"
    status=1
fi
candidates=()
for name in $(printf '%s\n' "${loaded[@]}" "${well_known[@]}" | sort -u); do
    never_planted "$name" || candidates+=("$name")
done
echo "to plant: ${candidates[*]}"

echo "== what Wine's own DLLs load into a hardened program: the reference program"
# Rounds until it runs to its end: a stand-in that Wine's own DLLs load may end the run early,
# before Wine's DLLs load the next one.
reference_folder="$scratch/reference"
wines=()
for _ in 1 2 3 4 5; do
    rm -rf "$reference_folder"
    mapfile -t planted_here < <(comm -23 <(printf '%s\n' "${candidates[@]}" | sort) \
        <(printf '%s\n' "${wines[@]}" | sort) | grep .)
    plant "$reference_folder" "${planted_here[@]}"
    cp "$reference" "$reference_folder/"
    reference_status=0
    WINEDLLOVERRIDES=$(prefer_native "${candidates[@]}") \
        wine_prefix_run "$reference_folder/$(basename "$reference")" \
        2>"$scratch/reference.trace" || reference_status=$?
    mapfile -t found < <(markers "$reference_folder")
    [ "${#found[@]}" -gt 0 ] || break
    wines+=("${found[@]}")
done
if [ "$reference_status" -ne 0 ]; then
    echo "FAILED: the reference program did not run to its end (exit code $reference_status)"
    status=1
fi
# Who in Wine asks for each: the builtin DLLs loaded into the reference program that import it,
# at load time or on first use.
wine_dlls=$(dirname "$(find /usr/lib -path '*wine/x86_64-windows/kernel32.dll' -print -quit)")
reference_modules=$(loaded_into "$scratch/reference.trace" "$(basename "$reference")" | base_name)
echo "the reference program loaded: $(tr '\n' ' ' <<<"$reference_modules")"
for name in "${wines[@]}"; do
    importers=""
    for module in $reference_modules; do
        file="$wine_dlls/$module"
        [ -f "$file" ] || continue
        # Read whole first: grep -q leaving the pipe early would fail it.
        headers=$(x86_64-w64-mingw32-objdump -p "$file")
        if grep -qiE "DLL Name: $name\$" <<<"$headers" ||
            grep -qa "__wine_delay_load_${name%.*}\b" "$file"; then
            importers+=" $module"
        fi
    done
    if [ -n "$importers" ]; then
        echo "Wine's own, not the program's: $name (imported by Wine's$importers)"
    else
        echo "Wine's own, not the program's: $name (loaded by name by Wine's own DLLs)"
    fi
done

echo "== the preload that stands in for SetDefaultDllDirectories on Windows 7 without KB2533623"
rm -f "$reference_folder"/*.loaded
WINEDLLOVERRIDES=$(prefer_native "${candidates[@]}") \
    wine_prefix_run "$reference_folder/$(basename "$reference")" preload "${candidates[@]}" \
    2>/dev/null || { echo "FAILED: a DLL loaded by name after the preload did not come from System32"; status=1; }
mapfile -t found < <(comm -23 <(markers "$reference_folder") <(printf '%s\n' "${wines[@]}" | sort))
if [ "${#found[@]}" -gt 0 ]; then
    echo "FAILED: stand-ins loaded despite the preload: ${found[*]}"
    status=1
fi

echo "== installation and removal with the stand-ins beside the program"
# Whatever an earlier walk that failed half-way left behind goes first.
rm -rf "$WINEPREFIX/drive_c/Program Files/ZELTRIX-100"
find "$WINEPREFIX/drive_c" -name 'ZELTRIX(100).lnk' -delete
mapfile -t planted_names < <(comm -23 <(printf '%s\n' "${candidates[@]}" | sort) \
    <(printf '%s\n' "${wines[@]}" | sort) | grep .)
echo "planted beside the program: ${planted_names[*]}"
if [ "${#planted_names[@]}" -eq 0 ]; then
    echo "FAILED: nothing to plant: a walk beside no stand-in shows nothing"
    status=1
fi
folder="$scratch/downloads"
plant "$folder" "${planted_names[@]}"
cp "$setup" "$folder/$program_name"
walks=0
WINEDLLOVERRIDES=$(prefer_native "${candidates[@]}") \
    both_walks "$folder/$program_name" 2>"$scratch/planted.trace" || walks=$?
if [ "$walks" -ne 0 ]; then
    echo "FAILED: the walks with planted DLLs did not pass"
    status=1
fi
mapfile -t found < <(markers "$folder")
if [ "${#found[@]}" -gt 0 ]; then
    echo "FAILED: stand-ins loaded into the program: ${found[*]}"
    status=1
fi
# The loader's own account, too: nothing but the program itself from its folder. An account
# that names no kernel32.dll was not read.
planted_loaded=$(loaded_into "$scratch/planted.trace" "$program_name" | base_name)
if ! grep -qxF kernel32.dll <<<"$planted_loaded"; then
    echo "FAILED: the trace of the walks with planted DLLs shows no kernel32.dll loaded"
    status=1
fi
from_folder=$(loaded_into "$scratch/planted.trace" "$program_name" |
    grep -iF "$(windows_path "$folder")\\" | base_name | grep -vxF "${program_name,,}" || true)
if [ -n "$from_folder" ]; then
    echo "FAILED: Wine loaded from the program's folder: $(tr '\n' ' ' <<<"$from_folder")"
    status=1
fi
echo "planted-DLL test ($setup): exit code $status"
exit "$status"
