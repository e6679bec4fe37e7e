#!/usr/bin/env bash
# Builds and runs every test: the wizard on a virtual display (plainly and under the
# sanitizers), then the Windows platform layer, the Windows wizard and the finished installer
# under Wine, and the release checks of the installer.
# Usage: scripts/test.sh [--strict]
# Each stage says how long it took as it ends; skipped tests, and skipped cases of tests, are
# listed at the end with their reasons. With --strict (or ZELTRIX_STRICT_TESTS=1), as in CI, a
# skip fails the run at the end of its stage instead, naming the test and the reason.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tests/run/bounded.sh
source "$top/tests/run/bounded.sh"
strict=${ZELTRIX_STRICT_TESTS:-0}
if [ "${1:-}" = --strict ]; then
  strict=1
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--strict]" >&2
  exit 2
fi
# The test programs read it too: in the strict run a skipped case fails its test.
export ZELTRIX_STRICT_TESTS=$strict
skips=$(mktemp)
trap 'rm -f "$skips"' EXIT

# stage NAME COMMAND...: one stage of the run, timed.
stage() {
  local name=$1 started=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  case $status in
    0) echo "== $name: $((SECONDS - started)) s" ;;
    77) echo "== $name: $((SECONDS - started)) s, some tests skipped" ;;
    *) echo "== $name: $((SECONDS - started)) s, FAILED (exit code $status)" ;;
  esac
  return "$status"
}

# Takes skips as "NAME: REASON" lines; in the strict run they end it.
note_skips() {
  local found
  found=$(cat)
  [ -n "$found" ] || return 0
  echo "$found" >>"$skips"
  if [ "$strict" = 1 ]; then
    echo "FAILED: in the strict run no test may skip; skipped:"
    sed 's/^/  /' <<<"$found"
    exit 1
  fi
}

stage "dependencies" "$top/scripts/install_deps.sh" --all
stage "build" "$top/scripts/build.sh" "$top/build" -DZELTRIX_BUILD_TESTS=ON

# Started through sudo, the tests would otherwise act for the user who ran it.
unset SUDO_UID PKEXEC_UID

run=()
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24")
# Every test has a time limit of its own; ctest's default holds for any that sets none.
ctest_run() {
  local build=$1
  bounded 10800 "ctest in $build" "${run[@]}" ctest --test-dir "$build" --output-on-failure -j2 \
    --timeout 600 --output-junit "$build/ctest-results.xml"
}
stage "wizard tests" ctest_run "$top/build"
note_skips < <(python3 "$top/tests/run/skipped_tests.py" "$top/build/ctest-results.xml")

# The tests that need a private /opt, and both sweeps, once more as a plain user: they make a
# user namespace of their own, so the whole suite runs for anyone, not only for root.
if [ "$(id -u)" -eq 0 ]; then
  plain_log=$(mktemp)
  plain=0
  stage "as a plain user" "$top/tests/run/plain_user_tests.sh" "$top/build" 2>&1 | tee "$plain_log" ||
    plain=$?
  # 77: nothing failed, something skipped.
  [ "$plain" -eq 0 ] || [ "$plain" -eq 77 ] || exit "$plain"
  note_skips < <(python3 "$top/tests/run/skipped_tests.py" --from "as a plain user" "$plain_log")
  rm -f "$plain_log"
else
  echo "the run as a plain user: needs root, to become that user" | note_skips
fi

# The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
stage "sanitizer build" "$top/scripts/build.sh" "$top/build-sanitize" -DZELTRIX_BUILD_TESTS=ON \
  -DZELTRIX_SANITIZE=ON
# The leak suppressions name functions of the toolkit's libraries, which have no frame pointers:
# only the exact unwinder sees them on a leak's stack.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0 \
  LSAN_OPTIONS="suppressions=$top/tests/sanitizer.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
stage "wizard tests under the sanitizers" ctest_run "$top/build-sanitize"
note_skips < <(python3 "$top/tests/run/skipped_tests.py" --from "under the sanitizers" \
  "$top/build-sanitize/ctest-results.xml")
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

stage "Windows platform tests" "$top/tests/run/windows_tests.sh" "$top/build/windows"

# The real Windows wizard: static wxMSW (built once and cached), the wizard and its tests under
# Wine.
stage "Windows wizard tests" "$top/tests/run/windows_wizard_tests.sh" "$top/build-windows-tests"

# The finished installer from the same build as customers get it: what Windows reads from it,
# signing it, the signed program driven from outside its process through an installation and
# its removal, and two more builds in two other folders that must give the same bytes.
stage "release tests" "$top/tests/run/release_tests.sh" "$top/build-windows-tests"

if [ -s "$skips" ]; then
  echo "Skipped (a strict run, scripts/test.sh --strict, fails on these):"
  sed 's/^/  /' "$skips"
else
  echo "No test skipped."
fi
