#!/usr/bin/env bash
# The wizard program ($1) started plainly by desktop users, asking for its root helper itself
# through the real pkexec and a real polkitd on a private system bus. Needs root: it makes users,
# and setuid pkexec must be the real one. Everything happens in private mount, process and network
# namespaces: /opt, /root, /run/dbus, the polkit rules, the X socket folder and the users are the
# test's own. A rule lets one user through without a password and refuses another. $2 picks what
# is tried:
# - all (the default):
#   - allowed user: the window stays the user's, pkexec starts the program itself as the root
#     helper, and an installation and a removal with both links are walked: the files in /opt,
#     root's, the links in that user's folders, theirs;
#   - refused user: pkexec starts once, and no wizard comes up;
#   - a user no rule names, so that an administrator's password is wanted, with no polkit agent
#     to ask for it: the wizard runs on as that user;
#   - a pkexec that does not make the program root: it is started once, and the wizard runs on;
#   - no pkexec on PATH: the wizard runs as the user;
# - umask-000: the allowed user's walk with umask 000, which pkexec passes on: the folder and the
#   program are 0755 and the database 0644 all the same;
# - dialog-names: what polkit is asked to allow, which its dialog shows: the program itself,
#   started as the helper, not /usr/bin/env;
# - limits: the allowed user's walk with ulimit -f 2000 and ulimit -c unlimited: the installation
#   completes, the program whole, and leaves no core file.
# In every walk the helper is read while it serves: no toolkit library mapped, its own limits, in
# /, no descriptor but its socket and the standard ones.
set -euo pipefail
wizard=$(realpath "$1")
try=${2:-all}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/common/program_files.sh
source "$here/../common/program_files.sh"
# shellcheck source=tests/common/root_side.sh
source "$here/../common/root_side.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: needs root: it makes test users and runs setuid pkexec against its own polkitd"
  exit 77
fi
for tool in pkexec dbus-daemon dbus-run-session Xvfb xauth setpriv python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
[ -x /usr/lib/polkit-1/polkitd ] || { echo "FAIL: polkitd is not installed" >&2; exit 1; }

if [ -z "${ZELTRIX_PRIVATE_OPT:-}" ]; then
  exec unshare --mount --propagation private --pid --fork --mount-proc --net \
    env ZELTRIX_PRIVATE_OPT=1 bash "$0" "$wizard" "$try"
fi

top=$(mktemp -d /tmp/zeltrix-pkexec-XXXXXX)
cleanup() {
  kill $(jobs -p) 2>/dev/null || true
  wait || true
  umount /etc/passwd /etc/group /etc/shadow 2>/dev/null || true
  rm -rf "$top"
}
trap cleanup EXIT
# The wizard, and the test's scripts from here on, where every user reads them and the private
# /root cannot hide them: the checkout may be in root's home.
mkdir -p "$top/bin" && copy_program "$wizard" "$top/bin" && chmod 0755 "$top" "$top/bin"
wizard=$top/bin/zeltrix-setup
mkdir -p "$top/tests"
cp -r "$here/../a11y" "$here/../elevate" "$top/tests/"
chmod -R a+rX "$top/tests"
here=$top/tests/elevate
for folder in /opt /root /run/dbus /tmp/.X11-unix; do
  mkdir -p "$folder"
  mount -t tmpfs -o size=64m,mode=0755 tmpfs "$folder"
done
chmod 1777 /tmp/.X11-unix

source "$here/test_users.sh"
add_test_user zeltrixpk 61011 "$top"
allowed_home=$test_user_home
add_test_user zeltrixno 61012 "$top"
refused_home=$test_user_home
add_test_user zeltrixna 61013 "$top"
unasked_home=$test_user_home

# The polkit rule of the test: one user through without a password, one refused.
mkdir -p "$top/rules"
cat >"$top/rules/10-zeltrix-test.rules" <<'RULES'
polkit.addRule(function(action, subject) {
    if (action.id == "org.freedesktop.policykit.exec") {
        polkit.log("zeltrix-test asked for " + subject.user + ": program " +
                   action.lookup("program") + ", command line " + action.lookup("command_line"));
        if (subject.user == "zeltrixpk") return polkit.Result.YES;
        if (subject.user == "zeltrixno") return polkit.Result.NO;
    }
});
RULES
chmod -R a+rX "$top/rules"
mount --bind "$top/rules" /etc/polkit-1/rules.d

# A system bus of the test's own where pkexec and polkitd look for it, with the system's policies.
cat >"$top/system-bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=/run/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <deny own="*"/>
    <deny send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
    <allow receive_type="signal"/>
    <allow send_destination="org.freedesktop.DBus"/>
  </policy>
  <includedir>/usr/share/dbus-1/system.d</includedir>
</busconfig>
CONF
dbus-daemon --config-file="$top/system-bus.conf" --nofork --nopidfile &
polkit_wait() {
  for _ in $(seq 100); do
    dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.PolicyKit1 2>/dev/null |
      grep -q 'boolean true' && return 0
    sleep 0.1
  done
  echo "FAIL: polkitd did not come up on the private system bus" >&2
  exit 1
}
for _ in $(seq 100); do [ -S /run/dbus/system_bus_socket ] && break; sleep 0.1; done
# With its debug output on: what the rules log goes there.
/usr/lib/polkit-1/polkitd >"$top/polkitd.log" 2>&1 &
polkit_wait

# The display, with its key in the allowed user's home, where Xlib looks without XAUTHORITY. It
# stays up when its last client leaves, as a desktop's does: each walk starts the accessibility
# bus, whose launcher comes and goes on the display just before the wizard opens it, and a reset
# then would cut off the wizard's connection.
touch "$allowed_home/.Xauthority" "$refused_home/.Xauthority"
xauth -q -f "$allowed_home/.Xauthority" add :0 . "$(mcookie)"
touch "$unasked_home/.Xauthority"
xauth -q -f "$allowed_home/.Xauthority" extract - :0 | xauth -q -f "$refused_home/.Xauthority" merge -
xauth -q -f "$allowed_home/.Xauthority" extract - :0 | xauth -q -f "$unasked_home/.Xauthority" merge -
chown 61011:61011 "$allowed_home/.Xauthority"
chown 61012:61012 "$refused_home/.Xauthority"
chown 61013:61013 "$unasked_home/.Xauthority"
Xvfb :0 -noreset -auth "$allowed_home/.Xauthority" -nolisten tcp -screen 0 1280x1024x24 \
  >"$top/xvfb.log" 2>&1 &
for _ in $(seq 100); do [ -S /tmp/.X11-unix/X0 ] && break; sleep 0.1; done

# Each user's session as a desktop would start it, with module variables planted in it that must
# not reach the program run as root.
planted=(LD_LIBRARY_PATH="$top/planted" LD_PRELOAD= GTK_MODULES=zeltrix-planted
         GTK3_MODULES=zeltrix-planted GTK_PATH="$top/planted" GIO_EXTRA_MODULES="$top/planted"
         GDK_PIXBUF_MODULE_FILE="$top/planted/loaders.cache" GCONV_PATH="$top/planted"
         XDG_DATA_DIRS="$top/planted:/usr/share")
user_umask=022
user_limits=:
as_user() {  # NAME UID HOME COMMAND...
  local name=$1 uid=$2 home=$3
  shift 3
  setpriv --reuid="$uid" --regid="$uid" --init-groups \
    sh -c 'umask "$0" && eval "$1" && shift && exec "$@"' "$user_umask" "$user_limits" env -i HOME="$home" USER="$name" LOGNAME="$name" SHELL=/bin/bash PATH=/usr/bin:/bin DISPLAY=:0 \
    LANG=C.UTF-8 LC_MESSAGES=C.UTF-8 LANGUAGE=en "${planted[@]}" "$@"
}
mkdir -p "$top/count" && chmod 0777 "$top/count"
# pkexec as the users find it first on PATH: each start counted, then the real one.
mkdir -p "$top/counting" "$top/fake" "$top/none"
cat >"$top/counting/pkexec" <<WRAP
#!/bin/sh
echo started >>"$top/count/pkexec"
exec /usr/bin/pkexec "\$@"
WRAP
# A pkexec that starts the command without making it root.
cat >"$top/fake/pkexec" <<WRAP
#!/bin/sh
echo started >>"$top/count/fake"
exec "\$@"
WRAP
chmod -R a+rX "$top/counting" "$top/fake" "$top/none"
chmod a+x "$top/counting/pkexec" "$top/fake/pkexec"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
starts() { [ -f "$top/count/$1" ] && wc -l <"$top/count/$1" || echo 0; }

# The allowed user's walk: the window the user's, the helper root's, started by pkexec as the
# program itself. The walk tells the wizard's process; its helper is read here, as root.
allowed_walk() {
  rm -f "$top/count/pkexec" "$top/count/wizard-pid" "$top/count/wizard-pids" "$top/count/helper" \
    "$top/count/root-side"
  ( for _ in $(seq 300); do
      if [ -s "$top/count/wizard-pid" ]; then
        for child in $(pgrep -P "$(cat "$top/count/wizard-pid")" || true); do
          { awk '/^Uid:/ { print $2, $3 }' "/proc/$child/status"
            tr '\0' ' ' <"/proc/$child/cmdline"; echo; } >"$top/count/helper.tmp" || continue
          record_root_side "$child" "$top/count/root-side" || continue
          mv "$top/count/helper.tmp" "$top/count/helper"
          exit 0
        done
      fi
      sleep 0.1
    done ) &
  as_user zeltrixpk 61011 "$allowed_home" dbus-run-session -- python3 "$here/elevated_walk.py" \
    "$wizard" --path "$top/counting:/usr/bin:/bin" --uid 61011 --walk --report "$top/count" \
    "$@" 2>&1 || fail "the walk as zeltrixpk through pkexec"
  # A walk that stopped short leaves the wizard to be ended here.
  for pid in $(cat "$top/count/wizard-pids" 2>/dev/null); do
    kill "$pid" 2>/dev/null && echo "   ended the wizard left running as process $pid" || true
  done
  [ "$(starts pkexec)" -eq 2 ] ||
    fail "pkexec was started $(starts pkexec) times for two starts of the wizard"
  if [ -f "$top/count/helper" ]; then
    echo "-- the wizard's helper, its real and effective uid and its command:"
    sed 's/^/   /' "$top/count/helper"
    [ "$(head -n1 "$top/count/helper")" = "0 0" ] || fail "the helper does not run as root"
    [ "$(sed -n 2p "$top/count/helper")" = "$wizard --root-helper " ] ||
      fail "the helper is not the program started with its helper argument"
    judge_root_side "$top/count/root-side" || fail "the helper is not clean"
  else
    fail "the wizard's helper could not be found"
  fi
  echo "-- /opt after the installation and removal:"; ls -laR /opt | sed 's/^/   /'
  echo "-- the user's folders:"; ls -la "$allowed_home/Bureaublad" "$allowed_home/.local/share/applications" | sed 's/^/   /'
  echo "-- root's home:"; (cd /root && find . | sed 's/^/   /')
  # Root's home is this namespace's own and empty at the start: the helper writes nothing there.
  [ -z "$(find /root -mindepth 1 -print -quit)" ] || fail "the wizard wrote into root's home"
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "$1"
  exit 0
}

case $try in
  limits)
    echo "== allowed user with ulimit -f 2000 and ulimit -c unlimited: the installation completes"
    user_limits=$(user_size_limit 2000)" && ulimit -c unlimited"
    cd "$top/count"
    allowed_walk
    cores=$(find / /root /opt "$top/count" "$allowed_home" -maxdepth 1 -name 'core*' 2>/dev/null || true)
    [ -z "$cores" ] || fail "core files were left: $cores"
    finish "with the user's limits the installation completed and left no core file"
    ;;
  umask-000)
    echo "== allowed user with umask 000: the installation's modes are fixed"
    user_umask=000
    allowed_walk --modes
    finish "with umask 000 the folder and program are 0755, the database 0644"
    ;;
  dialog-names)
    echo "== what polkit is asked, and its dialog names"
    rm -f "$top/count/pkexec"
    as_user zeltrixpk 61011 "$allowed_home" dbus-run-session -- python3 "$here/elevated_walk.py" \
      "$wizard" --path "$top/counting:/usr/bin:/bin" --uid 61011 2>&1 ||
      fail "the wizard did not come up as zeltrixpk"
    asked=$(grep -o 'zeltrix-test asked for .*' "$top/polkitd.log" || true)
    echo "   $asked"
    [ -n "$asked" ] || fail "polkit was asked nothing"
    [ "$asked" = "zeltrix-test asked for zeltrixpk: program $wizard, command line $wizard --root-helper" ] ||
      fail "polkit was asked for something other than the program as its helper"
    finish "the dialog names the program itself"
    ;;
  all) ;;
  *) echo "FAIL: nothing to try called $try"; exit 2 ;;
esac

echo "== allowed user: started plainly, the window the user's, the helper root through pkexec"
allowed_walk

echo "== refused user: pkexec says no once, and no wizard comes up"
rm -f "$top/count/pkexec"
set +e
as_user zeltrixno 61012 "$refused_home" \
  timeout 30 env PATH="$top/counting:/usr/bin:/bin" "$wizard" >"$top/refused.log" 2>&1
code=$?
set -e
sed 's/^/   /' "$top/refused.log"
echo "   exit code $code"
[ "$code" -ne 124 ] || fail "the refused wizard was still running after 30 s"
[ "$code" -ne 0 ] || fail "the refused wizard ended as if it had run"
[ "$(starts pkexec)" -eq 1 ] || fail "pkexec was started $(starts pkexec) times for the refused user"
[ ! -e /opt/ZELTRIX-100 ] || fail "something was installed for the refused user"

echo "== no rule for the user and no polkit agent to ask: pkexec once, the wizard runs on as the user"
rm -f "$top/count/pkexec"
as_user zeltrixna 61013 "$unasked_home" dbus-run-session -- python3 "$here/elevated_walk.py" \
  "$wizard" --path "$top/counting:/usr/bin:/bin" --uid 61013 2>&1 ||
  fail "the wizard did not run on as zeltrixna with no agent to ask"
[ "$(starts pkexec)" -eq 1 ] || fail "pkexec was started $(starts pkexec) times with no agent"

echo "== a pkexec that does not make the program root: started once, the wizard runs on as the user"
as_user zeltrixpk 61011 "$allowed_home" dbus-run-session -- python3 "$here/elevated_walk.py" \
  "$wizard" --path "$top/fake:/usr/bin:/bin" --uid 61011 2>&1 ||
  fail "the wizard did not come up as zeltrixpk behind a pkexec that gives no rights"
[ "$(starts fake)" -eq 1 ] || fail "the pkexec that gives no rights was started $(starts fake) times"

echo "== no pkexec on PATH: the wizard runs as the user"
as_user zeltrixpk 61011 "$allowed_home" dbus-run-session -- python3 "$here/elevated_walk.py" \
  "$wizard" --path "$top/none" --uid 61011 2>&1 ||
  fail "the wizard did not come up as zeltrixpk without pkexec"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the wizard asked pkexec once a start, got its root helper for the allowed user, and never looped"
