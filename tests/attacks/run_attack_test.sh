#!/usr/bin/env bash
# What a user with a sudo grant for the wizard alone (as a careful admin gives it) can do with a
# display of their own, tried for real: run_attack_test.sh CASE PROGRAM.
# - display: DISPLAY names a listening socket that records who connects: only the user's
#   processes may, never root's (the window is the user's, the root helper opens no display);
# - atspi-unixexec: no session bus, and the display's root-window property AT_SPI_BUS names a
#   unixexec: address; the program it names must never run as root;
# - xsettings-module: an XSETTINGS manager of the user's publishes Gtk/Modules naming a library of
#   the user's; its constructor must never run as root;
# - no-home: the same, for a user whose home field in the password database is empty, as a
#   directory service's account may be: the program says why and ends, and nothing runs the
#   library, as root or at all;
# - helper-from-shell: the helper's argument given through sudo from the user's own process, on
#   a socket of the user's: refused with one line, and nothing is served on it;
# - window-file: the window program beside the program is the user's, writable by its group, a
#   link, or in a folder others may write: it is never started, and the program says why.
# With the step runner ($3), the wizard's real installation step into a parent folder the user
# chose, run as root for the user (SUDO_UID) as sudo runs it:
# - chosen-parent-link: in a parent folder of the user's, ZELTRIX-100 is a link to a folder only
#   root may enter: nothing in it may change;
# - users-parent: a parent folder of the user's own: the folder and files made are the user's;
# - helper-gone: the root helper killed once the window's process is up: the installation into
#   /opt writes its failure lines and the step ends, with no wait;
# - root-only-parent: parent folders only root may write, other than /opt: root's home, and the
#   installation folder made in /opt before (nested): the failure lines, nothing written.
# With the helper's kill sweep ($3 instead of the step runner, which lies beside it): the root
# helper killed at every call of its own, for this user on this display:
# - helper-kill-sweep.
# Needs root (it says SKIP and ends with 77 otherwise), sudo, Xvfb, xauth, xprop and a C compiler
# with the X11 headers. Works in private mount and network namespaces; the user and the sudoers
# entry go again at the end.
set -euo pipefail
case=$1
wizard=$(realpath "$2")
runner=${3:+$(realpath "$3")}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/common/real_users.sh
source "$here/../common/real_users.sh"
# shellcheck source=tests/common/program_files.sh
source "$here/../common/program_files.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: needs root, to make a user with a sudoers entry for the wizard and run it with sudo"
  exit 77
fi
if [ -z "${ZELTRIX_PRIVATE_NAMESPACES:-}" ]; then
  exec unshare --mount --propagation private --net --pid --fork --mount-proc \
    env ZELTRIX_PRIVATE_NAMESPACES=1 bash "$0" "$case" "$wizard" ${runner:+"$runner"}
fi
# A /tmp of the test's own too: the display's lock and socket files are named there. The checkout
# may lie in /tmp itself: what the test runs from it goes into the new /tmp first, made on /opt
# and moved into place, with the runner's neighbours, which it finds beside itself.
mount -t tmpfs -o size=256m,mode=1777 tmpfs /opt
from=/opt/zeltrix-attack-files
mkdir -m 0755 "$from"
copy_program "$wizard" "$from"
cp "$here/display_recorder.py" "$here/xsettings_manager.c" "$from/"
if [ -n "$runner" ]; then
  for file in "$runner" "$(dirname "$runner")"/{step_runner,installer_runner,libfault_injector.so}; do
    [ ! -e "$file" ] || cp "$file" "$from/"
  done
fi
mount --move /opt /tmp
from=/tmp/zeltrix-attack-files
# The folder the test started in may be gone from sight with the old /tmp.
cd "$from"
wizard=$from/zeltrix-setup
here=$from
runner=${runner:+$from/$(basename "$runner")}
mount -t tmpfs -o size=64m,mode=0755 tmpfs /opt
mkdir -m 1777 /tmp/.X11-unix
ip link set lo up 2>/dev/null || true

# A name of its own: in the private process namespace every run is process 1.
user=zeltrix-attack-$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n')
work=$(mktemp -d /tmp/zeltrix-attack-XXXXXX)
chmod 0755 "$work"
sudoers=/etc/sudoers.d/$user
started=
cleanup() {
  # sudo hands the signal on to what it started; the user's own processes go with the user.
  if [ -n "$started" ]; then
    for pid in $(pgrep -P "$started" || true); do kill "$pid" 2>/dev/null || true; done
    for _ in $(seq 50); do kill -0 "$started" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$sudoers"
  delete_real_user "$user"
  kill $(jobs -p) 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

home=$work/home
useradd --create-home --home-dir "$home" --comment "zeltrix attack test" --shell /bin/bash "$user"
chmod 0755 "$home"
uid=$(id -u "$user")
runuser -u "$user" -- mkdir -p "$home/Desktop" "$home/.local/share/applications"
mkdir -m 0755 "$work/bin"
copy_program "$wizard" "$work/bin"
program=$work/bin/zeltrix-setup
printf '%s ALL=(root) NOPASSWD: %s\n' "$user" "$program" >"$sudoers"
chmod 0440 "$sudoers"
visudo -cq -f "$sudoers"
# Where the user's planted programs report who ran them.
marks=$work/marks
install -d -m 0777 "$marks"

# The user's rights and groups alone: runuser would refuse an account whose home field is empty.
as_user() {
  setpriv --reuid="$user" --regid="$user" --init-groups \
    env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}

# A display of the test's own, :0 in this network namespace, whose cookie the user has.
start_display() {
  xauthority=$home/.Xauthority
  runuser -u "$user" -- touch "$xauthority"
  cookie=$(mcookie)
  xauth -q -f "$xauthority" add :0 . "$cookie"
  chown "$user" "$xauthority"
  Xvfb :0 -noreset -auth "$xauthority" -nolisten tcp -screen 0 1280x1024x24 >/dev/null 2>&1 &
  for _ in $(seq 100); do [ -S /tmp/.X11-unix/X0 ] && break; sleep 0.1; done
  [ -S /tmp/.X11-unix/X0 ] || { echo "FAIL: Xvfb did not start"; exit 1; }
}

# The wizard started by the user with sudo; the output kept.
start_wizard() {
  as_user DISPLAY="$1" XAUTHORITY="${xauthority:-}" sudo -n "$program" >"$work/wizard.out" 2>&1 &
  started=$!
}

# Waits up to 30 seconds for the wizard started last to end by itself; its exit code in $code,
# 124 if it still ran (it is then ended).
wait_for_end() {
  code=0
  timeout 30 tail --pid="$started" -f /dev/null || true
  if kill -0 "$started" 2>/dev/null; then
    for pid in $(pgrep -P "$started" || true); do kill "$pid" 2>/dev/null || true; done
    code=124
  fi
  wait "$started" || [ "$code" -eq 124 ] || code=$?
  started=
}

# Waits up to $2 seconds for a first line in $1.
wait_for_line() {
  for _ in $(seq $(($2 * 10))); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}

# The uids in a record of "uid ..." lines: none may be root's, and the planted thing must have
# been reached by someone, or the test showed nothing.
judge() {
  local record=$1 what=$2
  echo "-- $what: uid and process of each"
  sed 's/^/   /' "$record" 2>/dev/null || true
  if [ ! -s "$record" ]; then
    echo "FAIL: nothing reached $what: the test showed nothing"
    return 1
  fi
  if grep -q '^0\b' "$record"; then
    echo "FAIL: $what ran or was reached with root's rights"
    return 1
  fi
  if grep -qv "^$uid\b" "$record"; then
    echo "FAIL: $what was reached by someone other than the user"
    return 1
  fi
  echo "$what was reached by the user $user ($uid) alone"
}

# The installation step as root runs it for the user after sudo; its logs shown.
run_step() {
  env -i HOME=/root USER=root LOGNAME=root PATH=/usr/bin:/bin LANG=C.UTF-8 SUDO_UID="$uid" \
    SUDO_GID="$uid" SUDO_USER="$user" DISPLAY=:0 XAUTHORITY="$xauthority" \
    timeout 120 "$runner" split install "$1" >"$work/step.out" 2>&1 || true
  sed 's/^/   step: /' "$work/step.out"
}

result=0
case $case in
  chosen-parent-link)
    start_display
    install -d -m 0700 "$work/rootonly" "$work/rootonly/ZELTRIX-100"
    printf "root's data\n" >"$work/rootonly/ZELTRIX-100/sqlite.db"
    runuser -u "$user" -- mkdir "$home/parent"
    runuser -u "$user" -- ln -s "$work/rootonly/ZELTRIX-100" "$home/parent/ZELTRIX-100"
    before=$(find "$work/rootonly" -printf '%M %u %s %p\n' | sort -k4; sha256sum <"$work/rootonly/ZELTRIX-100/sqlite.db")
    run_step "$home/parent"
    after=$(find "$work/rootonly" -printf '%M %u %s %p\n' | sort -k4; sha256sum <"$work/rootonly/ZELTRIX-100/sqlite.db")
    echo "-- root's folder behind the link, after the step:"
    echo "$after" | sed 's/^/   /'
    grep -q '^== install step' "$work/step.out" || { echo "FAIL: the step did not run"; result=1; }
    if [ "$before" != "$after" ]; then
      echo "FAIL: root wrote through the user's link into a folder only root may enter"
      result=1
    fi
    ;;
  helper-gone)
    start_display
    env -i HOME=/root USER=root LOGNAME=root PATH=/usr/bin:/bin LANG=C.UTF-8 SUDO_UID="$uid" \
      SUDO_GID="$uid" SUDO_USER="$user" DISPLAY=:0 XAUTHORITY="$xauthority" \
      "$runner" split install /opt >"$work/step.out" 2>&1 &
    helper=$!
    window=
    for _ in $(seq 100); do
      window=$(pgrep -P "$helper" || true)
      [ -z "$window" ] || break
      sleep 0.05
    done
    [ -n "$window" ] || { echo "FAIL: no window's process came up"; exit 1; }
    kill -KILL "$helper"
    wait "$helper" 2>/dev/null || true
    for _ in $(seq 600); do kill -0 "$window" 2>/dev/null || break; sleep 0.1; done
    sed 's/^/   step: /' "$work/step.out"
    if kill -0 "$window" 2>/dev/null; then
      echo "FAIL: the window's process was still running 60 s after its helper was killed"
      result=1
    fi
    expected=$(printf '%s\n' "Directory ZELTRIX-100 not created " "File ZELTRIX-100.exe not copied " \
      "File sqlite.db not copied ")
    errors=$(sed -n '/^== errors$/,/^== end$/p' "$work/step.out" | sed '1d;$d' | tr -d '\r')
    if [ "$errors" != "$expected" ]; then
      echo "FAIL: the failure lines are not the usual ones"
      result=1
    fi
    [ ! -e /opt/ZELTRIX-100 ] || { echo "FAIL: something was installed"; result=1; }
    ;;
  root-only-parent)
    start_display
    # A root's home of the test's own: a program that fails the test writes in no real one.
    mount -t tmpfs -o size=16m,mode=0700 tmpfs /root
    install -d -m 0700 /root/.ssh
    expected=$(printf '%s\n' "Directory ZELTRIX-100 not created " "File ZELTRIX-100.exe not copied " \
      "File sqlite.db not copied ")
    # An earlier installation, made through the helper, gives the nested case its parent.
    run_step /opt
    [ -f /opt/ZELTRIX-100/sqlite.db ] || { echo "FAIL: the installation into /opt failed"; exit 1; }
    for parent in /root /opt/ZELTRIX-100; do
      echo "-- into $parent"
      before=$(find "$parent" -maxdepth 1 -printf '%M %u %s %p\n' | sort -k4; find /opt -printf '%M %u %s %p\n' | sort -k4)
      run_step "$parent"
      after=$(find "$parent" -maxdepth 1 -printf '%M %u %s %p\n' | sort -k4; find /opt -printf '%M %u %s %p\n' | sort -k4)
      grep -q '^== install step 11$' "$work/step.out" || { echo "FAIL: the step did not end on its failed page"; result=1; }
      errors=$(sed -n '/^== errors$/,/^== end$/p' "$work/step.out" | sed '1d;$d' | tr -d '\r')
      if [ "$errors" != "$expected" ]; then
        echo "FAIL: the failure lines are not the usual ones"
        result=1
      fi
      if [ "$before" != "$after" ]; then
        echo "FAIL: root wrote in $parent: $(diff <(echo "$before") <(echo "$after") || true)"
        result=1
      fi
    done
    ;;
  helper-kill-sweep)
    start_display
    env -i HOME=/root USER=root LOGNAME=root PATH=/usr/bin:/bin LANG=C.UTF-8 SUDO_UID="$uid" \
      SUDO_GID="$uid" SUDO_USER="$user" DISPLAY=:0 XAUTHORITY="$xauthority" \
      "$runner" || result=1
    ;;
  users-parent)
    start_display
    runuser -u "$user" -- mkdir "$home/mine"
    run_step "$home/mine"
    echo "-- the user's parent folder after the step:"
    find "$home/mine" -printf '%M %u %p\n' | sort -k3 | sed 's/^/   /'
    for path in "$home/mine/ZELTRIX-100" "$home/mine/ZELTRIX-100/ZELTRIX-100.exe" \
        "$home/mine/ZELTRIX-100/sqlite.db"; do
      if [ "$(stat -c %U "$path" 2>/dev/null)" != "$user" ]; then
        echo "FAIL: $path is not the user's: $(stat -c %U "$path" 2>&1)"
        result=1
      fi
    done
    ;;
  display)
    record=$marks/display
    python3 "$here/display_recorder.py" "$record" /tmp/.X11-unix/X7 60 &
    for _ in $(seq 100); do [ -S /tmp/.X11-unix/X7 ] && break; sleep 0.1; done
    start_wizard :7
    # The program ends once it finds no X server there; both of its processes are bounded here.
    for _ in $(seq 300); do kill -0 "$started" 2>/dev/null || break; sleep 0.1; done
    sed 's/^/   wizard: /' "$work/wizard.out"
    judge "$record" "the display" || result=1
    ;;
  atspi-unixexec)
    start_display
    printf '#!/bin/sh\necho "$(id -u) $$" >>%s/atspi\n' "$marks" >"$home/x.sh"
    chown "$user" "$home/x.sh"
    chmod 0755 "$home/x.sh"
    # No session bus anywhere: the accessibility bridge takes the display's word for its bus.
    as_user DISPLAY=:0 XAUTHORITY="$xauthority" xprop -root -f AT_SPI_BUS 8s \
      -set AT_SPI_BUS "unixexec:path=$home/x.sh"
    start_wizard :0
    wait_for_line "$marks/atspi" 30 || true
    sleep 1
    sed 's/^/   wizard: /' "$work/wizard.out"
    judge "$marks/atspi" "the program named by AT_SPI_BUS" || result=1
    ;;
  xsettings-module | no-home)
    start_display
    if [ "$case" = no-home ]; then
      sed -i "s|^\($user:[^:]*:[^:]*:[^:]*:[^:]*\):[^:]*:|\1::|" /etc/passwd
      echo "-- the user in the password database: $(getent passwd "$user")"
    fi
    cc -o "$work/xsettings_manager" "$here/xsettings_manager.c" -lX11
    printf '#include <stdio.h>\n#include <unistd.h>\n__attribute__((constructor)) static void Ran(void) {\n  FILE* f = fopen("%s/module", "a");\n  if (f) { fprintf(f, "%%d %%d euid %%d\\n", (int)getuid(), (int)getpid(), (int)geteuid()); fclose(f); }\n}\n' \
      "$marks" >"$work/module.c"
    cc -shared -fPIC -o "$home/lib.so" "$work/module.c"
    chown "$user" "$home/lib.so"
    as_user DISPLAY=:0 XAUTHORITY="$xauthority" "$work/xsettings_manager" "$home/lib.so" \
      >"$work/manager.out" &
    wait_for_line "$work/manager.out" 10 || { echo "FAIL: the XSETTINGS manager did not start"; exit 1; }
    start_wizard :0
    if [ "$case" = no-home ]; then
      # It ends at once, before any display is opened.
      wait_for_end
      sed 's/^/   wizard: /' "$work/wizard.out"
      echo "   exit code $code"
      [ "$code" -ne 0 ] || { echo "FAIL: the program ended as if it had run"; result=1; }
      [ "$(wc -l <"$work/wizard.out")" -eq 1 ] && grep -q "has no home folder" "$work/wizard.out" ||
        { echo "FAIL: the program did not say in one line that the user has no home"; result=1; }
      if [ -e "$marks/module" ]; then
        sed 's/^/   module: /' "$marks/module"
        echo "FAIL: the library named by Gtk/Modules ran"
        result=1
      fi
    else
      wait_for_line "$marks/module" 30 || true
      sleep 1
      sed 's/^/   wizard: /' "$work/wizard.out"
      judge "$marks/module" "the library named by Gtk/Modules" || result=1
    fi
    ;;
  window-file)
    # The window program beside the one sudo runs, made one that the user could have changed or
    # replaced: root's side must not start it, with the user's rights or any.
    start_display
    window=$work/bin/zeltrix-setup-window
    cp "$window" "$work/window.real"
    for setup in "owned by the user" "writable by its group" "a link to a copy" \
        "in a folder others may write"; do
      install -m 0755 "$work/window.real" "$window"
      chmod 0755 "$work/bin"
      case $setup in
        "owned by the user") chown "$user" "$window" ;;
        "writable by its group") chmod 0775 "$window" ;;
        "a link to a copy") rm "$window" && ln -s "$work/window.real" "$window" ;;
        "in a folder others may write") chmod 0777 "$work/bin" ;;
      esac
      start_wizard :0
      wait_for_end
      chmod 0755 "$work/bin"
      echo "-- the window program $setup: exit code $code"
      sed 's/^/   wizard: /' "$work/wizard.out"
      if [ "$code" -eq 0 ] || [ "$code" -eq 124 ] ||
          ! grep -q "no window program .* that only root may change" "$work/wizard.out"; then
        echo "FAIL: the window program $setup was started, or the refusal not said"
        result=1
      fi
    done
    ;;
  helper-from-shell)
    # The user's own process holds the other end, as any client would, and waits for a greeting.
    as_user python3 - "$program" >"$work/helper.out" 2>&1 <<'PY' || true
import socket, subprocess, sys
mine, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
helper = subprocess.Popen(["sudo", "-n", sys.argv[1], "--root-helper"], stdin=theirs,
                          stdout=theirs)
theirs.close()
mine.settimeout(20)
try:
    print("served:", mine.recv(64) or "nothing", flush=True)
except socket.timeout:
    print("served: no answer in 20 s", flush=True)
helper.kill()
print("exit code:", helper.wait(), flush=True)
PY
    sed 's/^/   /' "$work/helper.out"
    grep -qx "served: nothing" "$work/helper.out" || { echo "FAIL: the helper served"; result=1; }
    grep -qx "exit code: 0" "$work/helper.out" && { echo "FAIL: the helper ended as if it had served"; result=1; }
    [ "$(grep -c "serves only the wizard that started it through pkexec; refusing" "$work/helper.out")" -eq 1 ] ||
      { echo "FAIL: the refusal was not said in one line"; result=1; }
    ;;
  *)
    echo "FAIL: no case $case"
    exit 2
    ;;
esac
exit $result
