#!/usr/bin/env bash
# The delay-load helper writes a function's address into the delay-import address table on the
# first call into a DLL loaded late: a table in a read-only section faults there, before the
# window shows, on Windows and Wine alike. binutils 2.44 made the section dlltool puts the table
# in read-only; cmake/delay_load.cmake moves the tables to a writable one.
# Usage: delay_import_test.sh PROGRAM.exe (with PROGRAM.exe.debug beside it)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/release/checks.sh
source "$here/checks.sh"
program=$1

expect "every delay-import address table of $(basename "$program") lies in a writable section" \
    python3 "$here/delay_imports.py" "$program"
finish
