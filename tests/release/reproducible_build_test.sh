#!/usr/bin/env bash
# Two clean builds of the same tree, from two clone folders of different names, must give the
# same zeltrix-setup.exe byte for byte (and the same debug file), with no build folder, home
# folder, user name or time stamp inside. The tree is what git tracks, as it is in the work tree.
# Usage: reproducible_build_test.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# shellcheck source=tests/release/checks.sh
source "$here/checks.sh"

work=$(mktemp -d /tmp/zeltrix-reproducible-XXXXXX)
trap 'rm -rf "$work"' EXIT
clones=("$work/first/zeltrix" "$work/second-clone-with-a-longer-name/src")
for clone in "${clones[@]}"; do
    mkdir -p "$clone"
    # The checkout may be another user's (a clone in a home, tested with sudo): git refuses
    # such a repository to root unless told that this one is meant.
    if ! (cd "$top" && git -c safe.directory="$top" ls-files -z | tar --null -T - -cf -) |
        tar -xf - -C "$clone"; then
        echo "could not copy the tracked tree of $top"
        exit 1
    fi
    echo "building in $clone"
    if ! ZELTRIX_WINDOWS_BUILD="$clone/build-windows" bash "$clone/scripts/build_windows.sh" \
        >"$clone.log" 2>&1; then
        tail -n 30 "$clone.log"
        echo "build failed in $clone"
        exit 1
    fi
done
first=${clones[0]}/build-windows
second=${clones[1]}/build-windows

same() { cmp "$1" "$2"; }
expect "zeltrix-setup.exe is byte-identical" same "$first/zeltrix-setup.exe" "$second/zeltrix-setup.exe"
expect "zeltrix-setup.exe.debug is byte-identical" same "$first/zeltrix-setup.exe.debug" \
    "$second/zeltrix-setup.exe.debug"

user=$(id -un)
not_inside() {  # not_inside FILE TEXT...
    local file=$1 text
    shift
    # A file that is missing or empty holds nothing, and is no proof of anything.
    [ -s "$file" ] || { echo "  $(basename "$file") is missing or empty"; return 1; }
    for text in "$@"; do
        if grep -qaF -- "$text" "$file"; then
            echo "  \"$text\" is inside $(basename "$file")"
            return 1
        fi
    done
}
for file in "$first/zeltrix-setup.exe" "$first/zeltrix-setup.exe.debug"; do
    expect "no build folder, cache folder or home in $(basename "$file")" not_inside "$file" \
        "$work" "$top" "/var/cache/zeltrix-wxmsw" "/tmp/" "${HOME:-/nonexistent-home}/"
done
expect "no user name in the program" not_inside "$first/zeltrix-setup.exe" "/$user/" "\\$user\\"
echo "sha256: $(sha256sum "$first/zeltrix-setup.exe" | cut -d' ' -f1)  zeltrix-setup.exe"

finish
