#!/usr/bin/env bash
# Runs orca_test.py against the wizard program ($1) with a real screen reader: Orca, headless, on a
# private D-Bus session and accessibility bus, in private mount and process namespaces with an
# empty /opt (Orca refuses to start beside another Orca of the same user, so it must see none),
# and with a temporary home that holds Orca's, speech-dispatcher's and libao's settings. Speech
# goes to libao's null driver: without a sound device speech-dispatcher would stop after the
# first utterance. Needs the display in $DISPLAY.
set -euo pipefail
wizard=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${ZELTRIX_PRIVATE_OPT:-}" ]; then
  own=()
  [ "$(id -u)" -eq 0 ] || own=(--user --map-root-user)
  exec unshare "${own[@]}" --mount --propagation private --pid --fork --mount-proc \
    env ZELTRIX_PRIVATE_OPT=1 bash "$0" "$wizard" "$@"
fi
mount -t tmpfs -o size=64m,mode=0755 tmpfs /opt

for tool in orca speech-dispatcher xdotool dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
[ -e /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
  { echo "FAIL: speech-dispatcher's espeak-ng module is not installed" >&2; exit 1; }

home=$(mktemp -d /tmp/zeltrix-orca-XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Desktop" "$home/.local/share/applications" "$home/.config/speech-dispatcher" \
  "$home/run"
chmod 0700 "$home/run"
cat >"$home/.config/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
CONF
echo "default_driver=null" >"$home/.libao"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" LANG=C.UTF-8 LANGUAGE=
unset NO_AT_BRIDGE SPEECHD_ADDRESS
dbus-run-session -- /usr/bin/python3 "$here/orca_test.py" "$wizard" "$@"
