#!/usr/bin/env bash
# Builds and runs every test: the wizard on a virtual display (plainly and under the
# sanitizers), then the Windows platform layer, the Windows wizard and the finished installer
# under Wine, and the release checks of the installer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install_deps.sh" --all
"$top/scripts/build.sh" "$top/build" -DZELTRIX_BUILD_TESTS=ON

# Started through sudo, the tests would otherwise act for the user who ran it.
unset SUDO_UID PKEXEC_UID

run=()
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24")
"${run[@]}" ctest --test-dir "$top/build" --output-on-failure -j2

# The tests that need a private /opt, and both sweeps, once more as a plain user: they make a
# user namespace of their own, so the whole suite runs for anyone, not only for root.
if [ "$(id -u)" -eq 0 ]; then
  "$top/tests/run/plain_user_tests.sh" "$top/build"
fi

# The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
"$top/scripts/build.sh" "$top/build-sanitize" -DZELTRIX_BUILD_TESTS=ON -DZELTRIX_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS="suppressions=$top/tests/sanitizer.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "${run[@]}" ctest --test-dir "$top/build-sanitize" --output-on-failure -j2

"$top/tests/run/windows_tests.sh" "$top/build/windows"

# The real Windows wizard: static wxMSW (built once and cached), the wizard and its tests under
# Wine.
"$top/tests/run/windows_wizard_tests.sh" "$top/build-windows-tests"

# The finished installer from the same build as customers get it: what Windows reads from it,
# signing it, the signed program driven from outside its process through an installation and
# its removal, and two more builds in two other folders that must give the same bytes.
"$top/tests/run/release_tests.sh" "$top/build-windows-tests"
