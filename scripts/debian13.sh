#!/usr/bin/env bash
# Runs the test command on Debian 13 ("trixie") made on this machine from Debian's archive, as a
# newcomer's fresh Debian 13 would run it. The system is made once with mmdebstrap into a cache
# folder outside the clone and kept, with what the test command installs into it and its own
# wxMSW cache, so that a second run starts at once.
# The system is entered as the root of a private mount namespace with pivot_root, not chroot:
# the kernel refuses a user namespace to a process whose root is not its mount namespace's root,
# and the tests make user namespaces (unshare) as they do on a real machine. It has its own
# process tree, /tmp and /run, and the command its own network with only the loopback device; it
# shares /dev and the kernel with this machine, and the network while packages are installed.
# The checkout is a fresh clone of this checkout's commit (what is not committed is not there).
# Usage: scripts/debian13.sh [--in-root] [COMMAND...]
#   COMMAND runs in the clone, by default the test command, bash scripts/test.sh.
#   --in-root: the clone is /root/zeltrix, in root's home; otherwise /srv/zeltrix.
# ZELTRIX_DEBIAN13_CACHE (default /var/cache/zeltrix-debian13) holds the system.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"

clone=/srv/zeltrix
if [ "${1:-}" = --in-root ]; then
  clone=/root/zeltrix
  shift
fi
[ $# -gt 0 ] || set -- bash scripts/test.sh

"$top/scripts/install_deps.sh" --all
cache=${ZELTRIX_DEBIAN13_CACHE:-/var/cache/zeltrix-debian13}
tree=$cache/trixie
mkdir -p "$cache"
# One run at a time: each replaces the clone and installs into the one system.
exec 9>"$cache/lock"
flock --nonblock 9 || { echo "another run of $0 uses $tree" >&2; exit 1; }
if [ ! -f "$cache/.complete" ]; then
  rm -rf "$tree" "$tree.new"
  # What a Debian 13 installation has with its standard packages (variant "important"), and git
  # to hold a clone.
  mmdebstrap --variant=important --include=ca-certificates,git trixie "$tree.new" \
    "deb http://deb.debian.org/debian trixie trixie-updates main" \
    "deb http://deb.debian.org/debian-security trixie-security main" >&2
  mv "$tree.new" "$tree"
  touch "$cache/.complete"
fi
echo "Debian $(cat "$tree/etc/debian_version") in $tree" >&2

# A fresh clone of this commit.
commit=$(git -C "$top" rev-parse HEAD)
rm -rf "$tree$clone"
git clone --quiet --no-checkout "$top" "$tree$clone"
git -C "$tree$clone" checkout --quiet --detach "$commit"
echo "clone of $commit in $clone" >&2
cp /etc/resolv.conf "$tree/etc/resolv.conf"
# A name of its own that resolves, as the installer sets one up: sudo looks its host up.
echo zeltrix-debian13 >"$tree/etc/hostname"
grep -q zeltrix-debian13 "$tree/etc/hosts" 2>/dev/null ||
  printf '127.0.1.1\tzeltrix-debian13\n' >>"$tree/etc/hosts"

# Runs in the new namespaces, as their process 1: makes the tree the root and runs the command as
# its child. Not the command itself as process 1: Xvfb tells its parent that it is ready only when
# that parent is not process 1, and xvfb-run would wait for ever.
enter() {
  local tree=$1 clone=$2
  shift 2
  hostname "$(cat "$tree/etc/hostname")"
  mount --bind "$tree" "$tree"
  mount -t proc proc "$tree/proc"
  mount -t sysfs sysfs "$tree/sys"
  mount --rbind /dev "$tree/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$tree/tmp"
  mount -t tmpfs -o mode=0755 tmpfs "$tree/run"
  mkdir -p "$tree/run/lock" "$tree/.host"
  cd "$tree"
  pivot_root . .host
  cd /
  umount --lazy /.host
  rmdir /.host
  cd "$clone"
  env -i HOME=/root USER=root LOGNAME=root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
# in_tree NETWORK COMMAND...: the command in the system, on this machine's network ("shared") or
# on one of its own with only the loopback device ("own").
in_tree() {
  local network=()
  [ "$1" = shared ] || network=(--net)
  shift
  unshare --mount --propagation private --pid --fork --uts --ipc "${network[@]}" -- \
    bash -c "$(declare -f enter); enter \"\$@\"" enter "$tree" "$clone" "$@"
}
# What the test command fetches first, on this machine's network: the packages, and the source of
# wxMSW, built once into the system's own cache.
in_tree shared bash -c 'scripts/install_deps.sh --all && scripts/build_wxmsw.sh >/dev/null'
# Then the command on a network of its own: X displays and buses that listen on abstract sockets
# (whose names belong to the network namespace) never meet this machine's.
in_tree own bash -c 'ip link set lo up && exec "$@"' - "$@"
