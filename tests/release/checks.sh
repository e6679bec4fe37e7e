# shellcheck shell=bash
# A tiny harness for the release tests: `expect NAME COMMAND...` runs one check and counts it;
# `finish` prints the count as "N passed, N failed" and returns non-zero if any failed.
passed=0
failed=0

expect() {
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok: $name"
    else
        failed=$((failed + 1))
        echo "FAILED: $name"
    fi
}

finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
