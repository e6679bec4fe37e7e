#!/usr/bin/env bash
# Installs the Debian packages this project needs to build, run and test; only what is missing.
# Non-interactive and safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libwxgtk3.2-dev libgtk-3-dev
  libsqlite3-dev sqlite3
  libgtest-dev googletest
  xvfb xauth xdotool imagemagick fonts-dejavu-core
  g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev
  hyperfine time xxd libx11-dev jq
  osslsigncode openssl icoutils strace
  python3-pyatspi at-spi2-core dbus-x11
  nsis fonts-wine orca speech-dispatcher speech-dispatcher-espeak-ng
  pkexec polkitd sudo dbus desktop-file-utils
  mmdebstrap  # scripts/debian13.sh makes its Debian 13 with it
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
