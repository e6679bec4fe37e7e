#!/usr/bin/env bash
# Runs the wizard tests (those that need a private /opt among them), the installer's tests and
# both sweeps as the
# unprivileged user nobody, from copies in a folder that user can read, whoever owns the build
# folder ($1). Exits 0 when everything ran and passed, 77 when nothing failed but tests skipped
# (each test program lists its skips at its end), otherwise 1.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/run/bounded.sh
source "$here/bounded.sh"
plain=$(mktemp -d /tmp/zeltrix-plain-user-XXXXXX)
trap 'rm -rf "$plain"' EXIT
cp "$build/tests/gui/wizard_test" "$build/tests/install/installer_tests" \
   "$build/tests/faults/fault_sweeps" "$build/tests/faults/installer_runner" \
   "$build/tests/faults/libfault_injector.so" "$plain/"
chmod -R a+rX "$plain"

as_plain_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$plain" TMPDIR=/tmp)
virtual_display=(xvfb-run -a -s "-screen 0 1280x1024x24")

status=0
# run WHAT SECONDS PROGRAM [DISPLAY...]: one test program as the plain user, within a time limit,
# on the display given, if any.
run() {
  local code=0
  echo "== As the plain user $(setpriv --reuid=65534 id -un): $1"
  bounded "$2" "$1 as the plain user" "${as_plain_user[@]}" "${@:4}" "$3" || code=$?
  case $code in
    0) ;;
    77) [ "$status" -ne 0 ] || status=77 ;;
    *) status=1 ;;
  esac
}
run "the wizard tests" 1800 "$plain/wizard_test" "${virtual_display[@]}"
run "the installer's tests" 600 "$plain/installer_tests"
run "the kill and fault sweeps" 2700 "$plain/fault_sweeps"
exit "$status"
