#!/usr/bin/env bash
# Builds and starts the wizard. Without a display it runs on a virtual one, saves a screenshot of
# the window, says where, closes the wizard and exits.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install_deps.sh"
"$top/scripts/build.sh" "$top/build" -DZELTRIX_BUILD_TESTS=OFF
wizard="$top/build/zeltrix-setup"

if [ -n "${DISPLAY:-}" ]; then
  exec "$wizard"
fi

shot="$top/build/screenshot.png"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  "$1" & pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "Install, uninstall ZELTRIX")
  sleep 1
  import -window "${window%%$'"'"'\n'"'"'*}" "$2"
  kill "$pid"; wait "$pid" 2>/dev/null || true
' _ "$wizard" "$shot"
echo "No display: the wizard ran on a virtual display. Screenshot: $shot"
