#!/usr/bin/env bash
# Runs atspi_test.py against the wizard program ($1) as a screen reader would reach it: on a
# private D-Bus session, whose accessibility bus the toolkit and the test find by themselves, in a
# private mount namespace with an empty /opt, and with a temporary home holding a desktop and a
# Start-menu folder. Needs the display in $DISPLAY.
set -euo pipefail
wizard=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${ZELTRIX_PRIVATE_OPT:-}" ]; then
  own=()
  [ "$(id -u)" -eq 0 ] || own=(--user --map-root-user)
  exec unshare "${own[@]}" --mount --propagation private \
    env ZELTRIX_PRIVATE_OPT=1 bash "$0" "$wizard"
fi
mount -t tmpfs -o size=64m,mode=0755 tmpfs /opt

home=$(mktemp -d /tmp/zeltrix-atspi-XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Desktop" "$home/.local/share/applications"
export HOME="$home"
unset XDG_CONFIG_HOME XDG_DATA_HOME NO_AT_BRIDGE
# GTK 3 loads its AT-SPI bridge by itself; the bus comes up on first use within this session.
dbus-run-session -- /usr/bin/python3 "$here/atspi_test.py" "$wizard"
