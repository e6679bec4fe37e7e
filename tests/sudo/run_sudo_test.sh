#!/usr/bin/env bash
# The wizard ($1) as a desktop user meets it: a real user whose desktop folder is named in their
# user-dirs.dirs (Bureaublad), who starts the wizard with real sudo and walks an installation with
# both links and a removal, driven over the accessibility bus by sudo_walk.py. Once with the
# user's folders as they come, once with links the user planted to root's files. The user, their
# sudoers entry and everything made go again at the end; /opt is a tmpfs of this test's own mount
# namespace. The user has a desktop session as a login gives one: a session bus in the user's
# runtime folder and the accessibility bus it starts, which the driver, like the user's screen
# reader, walks the wizard on. Needs root, sudo, desktop-file-validate, Xvfb, python3-pyatspi and
# at-spi2-core. $2 picks what is walked: all (the default: the two above); umask-000 (the user's
# umask 000: the installation's modes are 0755, 0755 and 0644 all the same); fresh-account (no
# applications folder yet: it is made, the user's, with mode 0700, and the link goes in it);
# limits (the user's `ulimit -f 2000` and `ulimit -c unlimited`: the installation completes and
# leaves no core file). In every walk the root side is read while it serves: no toolkit library
# mapped, its own limits, in /, no descriptor but its socket and the standard ones.
set -euo pipefail
wizard=$(realpath "$1")
try=${2:-all}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/common/real_users.sh
source "$here/../common/real_users.sh"
# shellcheck source=tests/common/program_files.sh
source "$here/../common/program_files.sh"
# shellcheck source=tests/common/root_side.sh
source "$here/../common/root_side.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: needs root, to make a user with a sudoers entry and to mount a private /opt"
  exit 77
fi
if [ -z "${ZELTRIX_PRIVATE_OPT:-}" ]; then
  exec unshare --mount --propagation private env ZELTRIX_PRIVATE_OPT=1 bash "$0" "$wizard" "$try"
fi
mount -t tmpfs -o size=64m,mode=0755 tmpfs /opt

user=zeltrix-sudo-$$
work=$(mktemp -d /tmp/zeltrix-sudo-XXXXXX)
chmod 0755 "$work"
sudoers=/etc/sudoers.d/zeltrix-sudo-test-$$
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb"; wait "$xvfb" || true; fi
  rm -f "$sudoers"
  delete_real_user "$user"
  rm -rf "$work"
}
trap cleanup EXIT

# The walk where the user can read it: the checkout may be in a home only its owner reaches.
mkdir -p "$work/tests"
cp -r "$here/../a11y" "$here/../sudo" "$work/tests/"
chmod -R a+rX "$work/tests"
walk_script=$work/tests/sudo/sudo_walk.py
# The leak checker's suppressions, under the sanitizers, where the window's process, the user's,
# can read them at its end.
if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
  install -m 0644 "${BASH_REMATCH[1]}" "$work/sanitizer.supp"
  LSAN_OPTIONS=${LSAN_OPTIONS/"${BASH_REMATCH[1]}"/$work/sanitizer.supp}
fi

home=$work/home
useradd --create-home --home-dir "$home" --comment "zeltrix sudo test" --shell /bin/bash "$user"
desktop=$home/Bureaublad
menu=$home/.local/share/applications
runuser -u "$user" -- mkdir -p "$desktop" "$menu" "$home/.config"
runuser -u "$user" -- sh -c 'printf "%s\n" "XDG_DESKTOP_DIR=\"\$HOME/Bureaublad\"" \
  "XDG_DOWNLOAD_DIR=\"\$HOME/Downloads\"" >"$1"' - "$home/.config/user-dirs.dirs"

# The program where only root can change it, allowed to the user without a password.
mkdir -m 0755 "$work/bin"
copy_program "$wizard" "$work/bin"
program=$work/bin/zeltrix-setup
# Root's home of this test's own, empty, now that nothing more is read from a checkout there:
# what lands in it is the wizard's doing, not another program's on the machine.
mount -t tmpfs -o size=16m,mode=0700 tmpfs /root
# The sanitizer build's settings pass too, as they do to every other test of that build.
sanitizers=(ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS)
{
  printf '%s ALL=(root) NOPASSWD: %s\n' "$user" "$program"
  printf 'Defaults:%s env_keep += "%s"\n' "$user" "${sanitizers[*]}"
} >"$sudoers"
chmod 0440 "$sudoers"
visudo -cq -f "$sudoers"

link=ZELTRIX\(100\).desktop
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

root_listing() {
  find /root -xdev -printf '%P\n' | sort
}

# The root side of this start, once its window's process runs the window program: its record.
record_this_root_side() {
  local record=$1 pid child
  for _ in $(seq 600); do
    for pid in $(pgrep -u 0 -x zeltrix-setup || true); do
      [ "$(readlink "/proc/$pid/exe")" = "$program" ] || continue
      for child in $(pgrep -P "$pid" || true); do
        [ "$(readlink "/proc/$child/exe")" = "$work/bin/zeltrix-setup-window" ] || continue
        record_root_side "$pid" "$record" && return 0
      done
    done
    sleep 0.1
  done
}

# One walk of the wizard started by the user with sudo, as from their terminal in their folder,
# with this umask and these limits.
user_umask=022
user_limits=:
walk() {
  local kind=$1
  local passed=()
  for name in "${sanitizers[@]}"; do
    [ -z "${!name:-}" ] || passed+=("$name=${!name}")
  done
  rm -f "$out/$kind.root"
  record_this_root_side "$out/$kind.root" &
  local recorder=$!
  (cd "$out" && runuser -u "$user" -- sh -c 'umask "$0" && eval "$1" && shift && exec "$@"' \
    "$user_umask" "$user_limits" "${session[@]}" "${passed[@]}" sudo -n "$program") &
  local started=$!
  runuser -u "$user" -- "${session[@]}" AT_SPI_BUS_ADDRESS="$a11y" /usr/bin/python3 \
    "$walk_script" "$kind" "$out/$kind.log" "$out/$kind.end" ||
    fail "the $kind walk did not get through"
  wait "$started" || fail "sudo and the wizard ended with $?"
  kill "$recorder" 2>/dev/null || true
  wait "$recorder" 2>/dev/null || true
  echo "-- $kind log:"
  cat "$out/$kind.log"
  echo "-- $kind ended: $(cat "$out/$kind.end")"
  if [ -s "$out/$kind.root" ]; then
    judge_root_side "$out/$kind.root" || fail "the root side of the $kind walk is not clean"
  else
    fail "the root side of the $kind walk was not found"
  fi
}

expect_log() {
  local kind=$1 expected=$2
  [ "$(cat "$out/$kind.log")" = "$(printf '%b' "$expected")" ] ||
    fail "the $kind log is not the expected one"
}

listing() {
  echo "-- $1:"
  (cd "$home" && find . -path ./.config -prune -o -type l -printf '%M %u %p -> %l\n' \
    -o -printf '%M %u %p\n' | sort -k3)
  find /opt -printf '%M %u %p\n' | sort -k3
}

user_owned_entry() {
  local file=$1
  [ -f "$file" ] && [ ! -L "$file" ] || { fail "no link file at $file"; return; }
  [ "$(stat -c %U "$file")" = "$user" ] || fail "$file belongs to $(stat -c %U "$file")"
  desktop-file-validate "$file" || fail "$file does not validate"
}

install_log="Directory ZELTRIX-100 created \r\nFile copied : ZELTRIX-100.exe (666560)\r\n\
File copied : sqlite.db (16384)\r\nDesktop shortcut created (0) !!\r\n"
finished="\r\n Installation finished !\r\n"
remove_files="File ZELTRIX-100.exe removed \r\nFile ZELTRIX-100.txt not existing \r\n\
File sqlite.db removed \r\nDirectory ZELTRIX-100 removed \r\n"
removed="\r\n Removal completed !\r\n"

# A display of the test's own, whose cookie the user is given. The server takes any cookie in its
# file; the clients look for their display's number, known once the server has one. It stays up
# as a desktop's does: by default Xvfb resets when its last client leaves, as the accessibility
# bus's launcher does just after it is started below, and a reset cuts off every client still
# connecting (the window's process, slow under load) and clears the root window's properties.
xauthority=$work/xauthority
: >"$xauthority"
cookie=$(mcookie)
xauth -q -f "$xauthority" add :0 . "$cookie"
Xvfb -displayfd 3 -noreset -auth "$xauthority" -nolisten tcp -screen 0 1280x1024x24 \
  3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
export XAUTHORITY=$xauthority
xauth -q -f "$xauthority" add "$DISPLAY" . "$cookie"
chown "$user" "$xauthority"
echo "== On display $DISPLAY"

# The user's session, as a desktop login has it: the session bus in the user's runtime folder,
# and the accessibility bus that it starts on request.
uid=$(id -u "$user")
mkdir -p /run/user
mount -t tmpfs -o size=1m,mode=0755 tmpfs /run/user
install -d -o "$user" -g "$user" -m 0700 "/run/user/$uid"
sed "s|<listen>.*</listen>|<listen>unix:path=/run/user/$uid/bus</listen>|" \
  /usr/share/dbus-1/session.conf >"$work/session.conf"
session=(env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin LANG=C.UTF-8
  DISPLAY="$DISPLAY" XAUTHORITY="$xauthority" XDG_RUNTIME_DIR="/run/user/$uid"
  DBUS_SESSION_BUS_ADDRESS="unix:path=/run/user/$uid/bus")
runuser -u "$user" -- "${session[@]}" dbus-daemon --config-file="$work/session.conf" --fork
a11y=$(runuser -u "$user" -- "${session[@]}" dbus-send --session --print-reply=literal \
  --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | tr -d ' ')
[ -n "$a11y" ] || { echo "FAIL: the user's session has no accessibility bus"; exit 1; }
echo "== The user's accessibility bus: $a11y"
# What the walks write, where the user may write and outside the listed home.
out=$work/out
install -d -o "$user" -m 0755 "$out"

fixed_modes() {
  local path mode
  for path in /opt/ZELTRIX-100:755 /opt/ZELTRIX-100/ZELTRIX-100.exe:755 /opt/ZELTRIX-100/sqlite.db:644; do
    mode=${path##*:}
    path=${path%:*}
    [ "$(stat -c '%a %U' "$path")" = "$mode root" ] ||
      fail "$path is $(stat -c '%a %U' "$path"), not $mode root"
  done
}

case $try in
  limits)
    echo "== The user's limits: 2000 blocks a file, core files of any size"
    user_limits=$(user_size_limit 2000)" && ulimit -c unlimited"
    walk install
    listing "after the installation"
    expect_log install "${install_log}Startmenu shortcut created (0) !!\r\n$finished"
    fixed_modes
    [ "$(stat -c %s /opt/ZELTRIX-100/ZELTRIX-100.exe)" -eq 9666560 ] ||
      fail "the installed program is not whole: $(stat -c %s /opt/ZELTRIX-100/ZELTRIX-100.exe) bytes"
    walk remove
    expect_log remove "${remove_files}File $desktop/$link removed !\r\nFile $menu/$link removed !\r\n$removed"
    cores=$(find / /root /opt "$out" "$home" -maxdepth 1 -name 'core*' 2>/dev/null || true)
    [ -z "$cores" ] || fail "core files were left: $cores"
    ;;
  umask-000)
    echo "== The user's umask 000"
    user_umask=000
    walk install
    listing "after the installation"
    expect_log install "${install_log}Startmenu shortcut created (0) !!\r\n$finished"
    fixed_modes
    walk remove
    expect_log remove "${remove_files}File $desktop/$link removed !\r\nFile $menu/$link removed !\r\n$removed"
    ;;
  fresh-account)
    echo "== A fresh account: no applications folder, nor the folders above it"
    runuser -u "$user" -- rm -r "$home/.local"
    walk install
    listing "after the installation"
    expect_log install "${install_log}Startmenu shortcut created (0) !!\r\n$finished"
    for folder in "$home/.local" "$home/.local/share" "$menu"; do
      [ "$(stat -c '%a %U' "$folder" 2>/dev/null)" = "700 $user" ] ||
        fail "$folder is $(stat -c '%a %U' "$folder" 2>&1), not 700 $user"
    done
    user_owned_entry "$menu/$link"
    walk remove
    expect_log remove "${remove_files}File $desktop/$link removed !\r\nFile $menu/$link removed !\r\n$removed"
    ;;
  all) ;;
  *) echo "FAIL: nothing to walk called $try"; exit 2 ;;
esac

[ "$try" != all ] || {
  echo "== The user's own folders"
  root_before=$(root_listing)
  walk install
  listing "after the installation"
  expect_log install "${install_log}Startmenu shortcut created (0) !!\r\n$finished"
  [ "$(cat "$out/install.end")" = installed ] || fail "the installation ended $(cat "$out/install.end")"
  for file in /opt/ZELTRIX-100/ZELTRIX-100.exe /opt/ZELTRIX-100/sqlite.db; do
    [ -f "$file" ] || fail "no $file"
  done
  fixed_modes
  user_owned_entry "$desktop/$link"
  user_owned_entry "$menu/$link"
  walk remove
  listing "after the removal"
  expect_log remove "${remove_files}File $desktop/$link removed !\r\nFile $menu/$link removed !\r\n$removed"
  for file in "$desktop/$link" "$menu/$link" /opt/ZELTRIX-100; do
    [ ! -e "$file" ] && [ ! -L "$file" ] || fail "the removal left $file"
  done
  [ "$(root_listing)" = "$root_before" ] ||
    fail "root's home changed: $(diff <(echo "$root_before") <(root_listing) || true)"

  echo "== Links the user planted to root's file and folder"
  rootside=$work/rootside
  mkdir -m 0755 "$rootside" "$rootside/menu"
  printf 'root secret\n' >"$rootside/secret"
  chmod 0640 "$rootside/secret"
  printf 'root menu entry\n' >"$rootside/menu/$link"
  chmod 0644 "$rootside/menu/$link"
  runuser -u "$user" -- ln -s "$rootside/secret" "$desktop/$link"
  runuser -u "$user" -- rm -r "$menu"
  runuser -u "$user" -- ln -s "$rootside/menu" "$menu"
  root_files_before=$(find "$rootside" -printf '%M %u %g %s %p\n' | sort -k5; cat "$rootside/secret" "$rootside/menu/$link")
  root_before=$(root_listing)
  walk install
  listing "after the installation"
  expect_log install "${install_log}Startmenu shortcut not created (-2147024891) !!\r\n$finished"
  user_owned_entry "$desktop/$link"
  walk remove
  listing "after the removal"
  expect_log remove "${remove_files}File $desktop/$link removed !\r\nFile $menu/$link not removed !\r\n$removed"
  root_files_after=$(find "$rootside" -printf '%M %u %g %s %p\n' | sort -k5; cat "$rootside/secret" "$rootside/menu/$link")
  [ "$root_files_after" = "$root_files_before" ] ||
    fail "root's files changed: $(diff <(echo "$root_files_before") <(echo "$root_files_after") || true)"
  [ "$(root_listing)" = "$root_before" ] ||
    fail "root's home changed: $(diff <(echo "$root_before") <(root_listing) || true)"

}
if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the user's installation and removal through sudo: links theirs, root's files untouched"
