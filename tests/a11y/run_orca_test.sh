#!/usr/bin/env bash
# Runs orca_test.py against the wizard program ($1) with a real screen reader: Orca, headless, on a
# private D-Bus session and accessibility bus, in private mount and process namespaces with an
# empty /opt (Orca refuses to start beside another Orca of the same user, so it must see none),
# and with a temporary home that holds Orca's, speech-dispatcher's and libao's settings. Speech
# goes to libao's null driver: without a sound device speech-dispatcher would stop after the
# first utterance. Needs the display in $DISPLAY.
# With --desktop-user (needs root) the same runs as a desktop user would meet it: a test user of
# the namespace's own runs the session, its accessibility bus, Orca and the test, and starts the
# wizard with sudo; the wizard, root, must still be heard. One walk, the English installation by
# accessibility actions: what is judged is that root's wizard reaches the user's bus at all, the
# same for every page.
set -euo pipefail
wizard=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/common/program_files.sh
source "$here/../common/program_files.sh"
desktop_user=
if [ "${1:-}" = --desktop-user ]; then
  desktop_user=1
  shift
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: needs root: it makes a desktop user who starts the wizard with the real sudo"
    exit 77
  fi
fi

if [ -z "${ZELTRIX_PRIVATE_OPT:-}" ]; then
  own=()
  [ "$(id -u)" -eq 0 ] || own=(--user --map-root-user)
  [ -z "$desktop_user" ] || set -- --desktop-user "$@"
  exec unshare "${own[@]}" --mount --propagation private --pid --fork --mount-proc \
    env ZELTRIX_PRIVATE_OPT=1 bash "$0" "$wizard" "$@"
fi
mount -t tmpfs -o size=64m,mode=0755 tmpfs /opt

for tool in orca speech-dispatcher xdotool dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
[ -e /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
  { echo "FAIL: speech-dispatcher's espeak-ng module is not installed" >&2; exit 1; }

if [ -n "$desktop_user" ]; then
  top=$(mktemp -d /tmp/zeltrix-orca-user-XXXXXX)
  trap 'umount /etc/passwd /etc/group /etc/shadow /etc/sudoers.d 2>/dev/null; rm -rf "$top" || true' EXIT
  # The wizard and the test's scripts in a folder the user can read, copied before the private
  # /root hides a checkout in root's home; and a sudoers entry for the wizard alone.
  mkdir -p "$top/bin" "$top/sudoers.d" "$top/tests"
  copy_program "$wizard" "$top/bin"
  chmod 0755 "$top/bin"
  wizard=$top/bin/zeltrix-setup
  cp -r "$here/../a11y" "$here/../elevate" "$top/tests/"
  chmod -R a+rX "$top/tests"
  here=$top/tests/a11y
  mount -t tmpfs -o size=16m,mode=0700 tmpfs /root
  source "$here/../elevate/test_users.sh"
  add_test_user zeltrixor 61021 "$top"
  home=$test_user_home
  echo "zeltrixor ALL=(root) NOPASSWD: $wizard" >"$top/sudoers.d/zeltrix-test"
  chmod 0440 "$top/sudoers.d/zeltrix-test"
  mount --bind "$top/sudoers.d" /etc/sudoers.d
  # The display's key, where the user's X clients look for it.
  if [ -n "${XAUTHORITY:-}" ]; then
    xauth -q -f "$XAUTHORITY" extract - "$DISPLAY" | xauth -q -f "$home/.Xauthority" merge -
    export XAUTHORITY="$home/.Xauthority"
  fi
else
  home=$(mktemp -d /tmp/zeltrix-orca-XXXXXX)
  trap 'rm -rf "$home"' EXIT
  mkdir -p "$home/Desktop"
fi
mkdir -p "$home/.local/share/applications" "$home/.config/speech-dispatcher" "$home/run"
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
if [ -n "$desktop_user" ]; then
  chown -R 61021:61021 "$home"
  # The user's session bus where a desktop login has it, in the user's runtime folder.
  mkdir -p /run/user
  # Room for what a session keeps there: with 1 MiB, on Debian 13, dconf found no room for its
  # file, and Orca, reading the screen reader as switched off, ended at once.
  mount -t tmpfs -o size=16m,mode=0755 tmpfs /run/user
  install -d -o 61021 -g 61021 -m 0700 /run/user/61021
  sed 's|<listen>.*</listen>|<listen>unix:path=/run/user/61021/bus</listen>|' \
    /usr/share/dbus-1/session.conf >"$top/session.conf"
  setpriv --reuid=61021 --regid=61021 --init-groups \
    env -i HOME="$home" USER=zeltrixor LOGNAME=zeltrixor SHELL=/bin/bash PATH=/usr/bin:/bin \
    DISPLAY="$DISPLAY" ${XAUTHORITY:+XAUTHORITY="$XAUTHORITY"} LANG=C.UTF-8 \
    XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR=/run/user/61021 \
    dbus-run-session --config-file="$top/session.conf" -- \
    /usr/bin/python3 "$here/orca_test.py" "$wizard" --sudo --only install-en-atspi "$@"
  exit 0
fi
dbus-run-session -- /usr/bin/python3 "$here/orca_test.py" "$wizard" "$@"
