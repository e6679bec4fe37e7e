#!/usr/bin/env bash
# Installs the Debian packages this project needs; only what is missing. Non-interactive and safe
# to run again. Plainly: what building and starting the wizard needs. With --all: also the tools
# of the tests, the Windows build, the release and the benchmarks.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libwxgtk3.2-dev libgtk-3-dev sqlite3
  xvfb xauth xdotool imagemagick fonts-dejavu-core
)
if [ "${1:-}" = --all ]; then
  packages+=(
    libsqlite3-dev libgtest-dev googletest
    g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev
    hyperfine time xxd libx11-dev jq x11-utils
    osslsigncode openssl icoutils strace softhsm2 libengine-pkcs11-openssl opensc
    python3-pyatspi at-spi2-core dbus-x11
    nsis fonts-wine orca speech-dispatcher speech-dispatcher-espeak-ng
    pkexec polkitd sudo dbus desktop-file-utils
    mmdebstrap  # scripts/debian13.sh makes its Debian 13 with it
  )
fi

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
