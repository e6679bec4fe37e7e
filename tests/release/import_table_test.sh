#!/usr/bin/env bash
# The DLLs a program names in its import table are loaded before its first line runs, and Windows
# looks for each one that is not a KnownDLL in the program's own folder first. An elevated setup
# program started from a Downloads folder may name only KnownDLLs, and the common controls, which
# its manifest binds to the system's side-by-side copy. Every other system DLL is loaded on first
# use, after the program has locked its DLL search to System32.
# Usage: import_table_test.sh PROGRAM.exe [REFERENCE.exe]
# With REFERENCE (the planted-DLL test's hardened reference program), that one is held to the same
# rule and must import at least every DLL that PROGRAM imports, so that Wine loads the same DLLs
# behind both.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/release/checks.sh
source "$here/checks.sh"
program=$1
reference=${2:-}

# The imported DLLs, lower case, one a line.
imports() {
    local listing
    listing=$(x86_64-w64-mingw32-objdump -p "$1") || return 1
    sed -n 's/^\s*DLL Name: //p' <<<"$listing" | tr '[:upper:]' '[:lower:]' | sort -u
}
allowed=$( (grep -v '^#' "$here/known_dlls.txt"; echo comctl32.dll) | sort -u)

only_known() {
    local table strays
    table=$(imports "$1") || { echo "  cannot read $1"; return 1; }
    echo "  $(basename "$1") imports: $(tr '\n' ' ' <<<"$table")"
    # Every Windows program imports kernel32: a table without it was not read, and an empty
    # table would have no strays.
    grep -qxF kernel32.dll <<<"$table" || { echo "  no kernel32.dll in the import table"; return 1; }
    strays=$(comm -23 <(echo "$table") <(echo "$allowed"))
    [ -z "$strays" ] || { echo "  not KnownDLLs: $(tr '\n' ' ' <<<"$strays")"; return 1; }
}
expect "$(basename "$program") imports only KnownDLLs and the common controls" only_known "$program"

if [ -n "$reference" ]; then
    expect "the reference program imports only KnownDLLs and the common controls" \
        only_known "$reference"
    covers_program() {
        local missing program_table reference_table
        program_table=$(imports "$program") || { echo "  cannot read $program"; return 1; }
        reference_table=$(imports "$reference") || { echo "  cannot read $reference"; return 1; }
        [ -n "$program_table" ] || { echo "  the program imports nothing"; return 1; }
        missing=$(comm -23 <(echo "$program_table") <(echo "$reference_table"))
        [ -z "$missing" ] || { echo "  only the program imports: $(tr '\n' ' ' <<<"$missing")"; return 1; }
    }
    expect "the reference program imports every DLL the program imports" covers_program
fi
finish
