#!/usr/bin/env bash
# Regenerates docs/screenshots/windows/: every page of the Windows wizard in English and Dutch,
# shown under Wine in a fresh, throw-away prefix on a virtual display, the installed page reached
# by a walk from the first page, the Dutch licence page at 150 %, and the choice and licence pages
# in both languages at 200 %. The page tour saves each
# window as a BMP (the static wxMSW writes no PNG); ImageMagick turns them into PNGs.
# The build folder is $ZELTRIX_WINDOWS_BUILD, by default build-windows-tour in the repository.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZELTRIX_WINDOWS_BUILD:-$top/build-windows-tour}
ZELTRIX_WINDOWS_BUILD="$build" "$top/scripts/build_windows.sh" -DZELTRIX_BUILD_TOUR=ON
out="$top/docs/screenshots/windows"
mkdir -p "$out"

# shellcheck source=tests/run/wine_prefix.sh
source "$top/tests/run/wine_prefix.sh"
wine_prefix_create
bitmaps="$wine_scratch/bitmaps"
mkdir "$bitmaps"
# Wine's drive Z: is the Unix root.
wine_prefix_run "$build/page_tour.exe" "Z:${bitmaps//\//\\}"

# The Dutch licence page once more at 150 %, the scale of many laptops.
scaled="$wine_scratch/scaled"
mkdir "$scaled"
wine_prefix_set_dpi 144
wine_prefix_run "$build/page_tour.exe" "Z:${scaled//\//\\}" >/dev/null
convert "$scaled/4-licence-nl.bmp" -strip "$out/4-licence-nl-150.png"
echo "$out/4-licence-nl-150.png"

# The choice and licence pages at 200 %, on a screen with room for the doubled window.
doubled="$wine_scratch/doubled"
mkdir "$doubled"
wine_prefix_set_dpi 192
ZELTRIX_WINE_SCREEN=3840x2160 wine_prefix_run "$build/page_tour.exe" "Z:${doubled//\//\\}" >/dev/null
for name in 1-choice-en 1-choice-nl 4-licence-en 4-licence-nl; do
    convert "$doubled/$name.bmp" -strip "$out/$name-200.png"
    echo "$out/$name-200.png"
done

count=0
for bitmap in "$bitmaps"/*.bmp; do
    [ -e "$bitmap" ] || break
    name=$(basename "$bitmap" .bmp)
    # No time stamps in the file: an unchanged page gives the same PNG.
    convert "$bitmap" -strip "$out/$name.png"
    echo "$out/$name.png"
    count=$((count + 1))
done
if [ "$count" -ne 22 ]; then
    echo "expected 22 pages, got $count" >&2
    exit 1
fi
