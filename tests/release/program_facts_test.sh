#!/usr/bin/env bash
# What a Windows PC reads from the release program before and while it runs it: the manifest
# (elevation, supported versions, common controls, architecture), the version details, the icon
# Explorer shows, no time stamp, no symbols (they are in the .debug file beside it), and its size
# against the payload.
# Usage: program_facts_test.sh PATH/TO/zeltrix-setup.exe PATH/TO/carried/ZELTRIX-100.exe
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/release/checks.sh
source "$here/checks.sh"
program=$1
app_image=$2
objdump=x86_64-w64-mingw32-objdump
facts=$(python3 "$here/pe_facts.py" "$program") || { echo "cannot read $program"; exit 1; }
# One line, attributes one space apart, so a check does not depend on how the XML is wrapped.
manifest=$(jq -r '.Manifests[0] // ""' <<<"$facts" | tr -s ' \n\r\t' ' ')

has() { grep -qF -- "$1" <<<"$manifest"; }
lacks() { ! grep -qiF -- "$1" <<<"$manifest"; }
one_manifest() { [ "$(jq '.Manifests | length' <<<"$facts")" -eq 1 ]; }
expect "exactly one manifest, the program's own" one_manifest
expect "manifest asks for an administrator" has '<requestedExecutionLevel level="requireAdministrator" uiAccess="false"/>'
expect "manifest names this program as amd64" \
    has '<assemblyIdentity type="win32" name="JDravik.ZELTRIX.Setup" version="1.0.0.0" processorArchitecture="amd64"/>'
expect "manifest is not wx's generic one" lacks "wxWidgets application"
expect "manifest declares per-monitor DPI awareness, system-aware before it" \
    has '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, system</dpiAwareness>'
expect "manifest declares system DPI awareness for Windows 7 to 10 1607" \
    has '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>'
for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
    1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    expect "manifest supports {$os}" has "<supportedOS Id=\"{$os}\"/>"
done
expect "manifest depends on Common Controls 6" \
    has 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0" processorArchitecture="amd64"'
expect "manifest is well-formed XML" python3 -c 'import sys, xml.dom.minidom as m; m.parseString(sys.stdin.buffer.read())' <<<"$manifest"

version_field() { jq -r --arg k "$1" '.Versions[0].StringTables["040904B0"][$k] // "(missing)"' <<<"$facts"; }
field_is() { [ "$(version_field "$1")" = "$2" ] || { echo "  $1 is \"$(version_field "$1")\""; false; }; }
field_present() { [ -n "$(version_field "$1")" ] && [ "$(version_field "$1")" != "(missing)" ]; }
one_version() { [ "$(jq '.Versions | length' <<<"$facts")" -eq 1 ]; }
expect "exactly one version resource" one_version
expect "version in US English, Unicode" \
    test "$(jq -c '.Versions[0].Translations' <<<"$facts")" = "[[1033,1200]]"
expect "fixed file and product version 1.0.0.0" test \
    "$(jq -r '.Versions[0] | .FixedFileVersion + " " + .FixedProductVersion' <<<"$facts")" = "1.0.0.0 1.0.0.0"
while IFS='|' read -r field value; do
    expect "version field $field" field_is "$field" "$value"
done <<'TABLE'
CompanyName|J.Dravik Hardware/Software Engineering
FileDescription|ZELTRIX (1.0.0) setup
ProductName|ZELTRIX
FileVersion|1.0.0.0
ProductVersion|1.0.0.0
OriginalFilename|zeltrix-setup.exe
TABLE
expect "version field InternalName present" field_present InternalName
expect "version field LegalCopyright present" field_present LegalCopyright

# Explorer and the administrator prompt show the file's first icon group; wx's resources bring
# groups of their own. Each of its images must be the same bytes as in the project's .ico.
icon_images() { jq -r '[.[] | "\(.Width)x\(.Height)/\(.BitCount) \(.Sha256[0:12])"] | join(", ")'; }
first_icon_is_ours() {
    local ours theirs
    ours=$(python3 "$here/pe_facts.py" --ico "$here/../../app/zeltrix_setup.ico") || return 1
    theirs=$(jq '.FirstIconGroup' <<<"$facts")
    [ "$(jq length <<<"$ours")" -gt 0 ] && [ "$(jq -c . <<<"$ours")" = "$(jq -c . <<<"$theirs")" ] && return 0
    echo "  first icon group $(jq -r '.IconGroups[0] // "(none)"' <<<"$facts") of $(jq -c .IconGroups <<<"$facts"):"
    echo "    $(icon_images <<<"$theirs")"
    echo "  app/zeltrix_setup.ico:"
    echo "    $(icon_images <<<"$ours")"
    return 1
}
expect "first icon group is the program's own icon, image for image" first_icon_is_ours

expect "no link time stamp in the PE header" test "$(jq '.TimeDateStamp' <<<"$facts")" -eq 0
# Listings read whole first: grep -q leaving a pipe early would fail the pipeline.
sections=$("$objdump" -h "$program")
symbols=$("$objdump" -t "$program")
debug_sections=$("$objdump" -h "${program}.debug")
debug_symbols=$("$objdump" -t "${program}.debug")
link_section=$("$objdump" -s -j .gnu_debuglink "$program" 2>&1)
# Each listing must show what every such file has: an empty one has no debug sections either.
no_debug_sections() { grep -q '\.text' <<<"$sections" && ! grep -qE '\.debug_|\.stab' <<<"$sections"; }
expect "no debug sections in the program" no_debug_sections
no_symbol_table() { grep -q "SYMBOL TABLE:" <<<"$symbols" && ! grep -q '^\[' <<<"$symbols"; }
expect "no symbol table in the program" no_symbol_table
debug_link() { grep -q "zeltrix-setup.ex" <<<"$link_section"; }
expect "program points at its debug file" debug_link
debug_file_has_symbols() {
    grep -q "_ZN9MainFrame8ShowStepEi" <<<"$debug_symbols" &&
        grep -q "\.debug_info" <<<"$debug_sections" && grep -q "\.debug_line" <<<"$debug_sections"
}
expect "debug file beside it has the symbols and line data" debug_file_has_symbols
# The GUID of IAccessible is data the program reads (libuuid's, in .rdata), never a delay-load
# thunk of oleacc's that an import library listing it as a function would make: its bytes are
# then code, and every query for the interface asks for a wrong one.
guid_is_data() {
    local line section_number section
    line=$(grep -E '[[:space:]]IID_IAccessible$' <<<"$debug_symbols") || { echo "  no IID_IAccessible"; return 1; }
    [ "$(wc -l <<<"$line")" -eq 1 ] || { echo "  IID_IAccessible defined more than once:"; echo "$line"; return 1; }
    section_number=$(sed -nE 's/.*\(sec +([0-9]+)\).*/\1/p' <<<"$line")
    # objdump -h counts sections from 0, the symbol table from 1.
    section=$(awk -v n=$((section_number - 1)) '$1 == n { print $2 }' <<<"$debug_sections")
    grep -qE '\(ty +20\)' <<<"$line" && { echo "  IID_IAccessible is a function: $line"; return 1; }
    [ "$section" = .rdata ] || { echo "  IID_IAccessible is in ${section:-no section}: $line"; return 1; }
}
expect "IID_IAccessible is data in .rdata, not a code thunk" guid_is_data
# The same at its source: the .def files the delay-load libraries were made from, beside the program.
defs_list_functions_only() {
    local defs found
    defs=$(find "$(dirname "$program")/delay-load" -name '*.def' 2>/dev/null)
    [ -n "$defs" ] || { echo "  no delay-load .def files beside the program"; return 1; }
    # shellcheck disable=SC2086  # one name a line, no spaces in a build folder's own files
    found=$(grep -HE '^(IID|CLSID|LIBID|GUID)_' $defs) && { echo "$found"; return 1; }
    return 0
}
expect "delay-load libraries export functions only" defs_list_functions_only

size=$(stat -c %s "$program")
payload=$(stat -c %s "$app_image")
limit=$((payload + 16384 + 5 * 1024 * 1024))  # the application image, the database, 5 MiB
echo "size: $size bytes; payload $payload + 16384 bytes; goal at most $limit"
within_goal() { [ "$size" -le "$limit" ]; }
expect "program at most the payload plus 5 MiB" within_goal

finish
