#!/usr/bin/env bash
# Runs the wizard tests (those that need a private /opt among them) and both sweeps as the
# unprivileged user nobody, from copies in a folder that user can read, whoever owns the build
# folder ($1).
set -euo pipefail
build=$1
plain=$(mktemp -d /tmp/zeltrix-plain-user-XXXXXX)
trap 'rm -rf "$plain"' EXIT
cp "$build/tests/gui/wizard_test" "$build/tests/faults/fault_sweeps" \
   "$build/tests/faults/step_runner" "$build/tests/faults/libfault_injector.so" "$plain/"
chmod -R a+rX "$plain"

as_plain_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$plain" TMPDIR=/tmp)
virtual_display=(xvfb-run -a -s "-screen 0 1280x1024x24")

echo "== As the plain user $(setpriv --reuid=65534 id -un): the wizard tests"
"${as_plain_user[@]}" "${virtual_display[@]}" "$plain/wizard_test"

echo "== As the plain user: the kill and fault sweeps"
"${as_plain_user[@]}" "${virtual_display[@]}" "$plain/fault_sweeps"
