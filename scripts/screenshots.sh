#!/usr/bin/env bash
# Regenerates docs/screenshots/: every page of the wizard in English and Dutch, shown on a
# virtual display and captured with ImageMagick.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install_deps.sh"
"$top/scripts/build.sh" "$top/build" -DZELTRIX_BUILD_TESTS=OFF -DZELTRIX_BUILD_TOUR=ON
out="$top/docs/screenshots"
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1280x1024x24" "$top/build/page_tour" "$out"
