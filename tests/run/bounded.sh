# shellcheck shell=bash
# Sourced by the test scripts. `bounded SECONDS WHAT COMMAND...` runs COMMAND with a time limit:
# past it COMMAND and everything it started are ended, one line says that WHAT hung, and the
# status is 124. Otherwise the status is COMMAND's.
bounded() {
    local limit=$1 what=$2 status=0 started=$SECONDS
    shift 2
    timeout --kill-after=20 "$limit" "$@" || status=$?
    # 124: ended by the limit, 137: killed when it did not end on the signal either; but either
    # may be COMMAND's own status (a bounded command within it that hung has said so already).
    if { [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; } && [ $((SECONDS - started)) -ge "$limit" ]; then
        echo "HUNG: $what did not end within $limit s" >&2
        return 124
    fi
    return "$status"
}
