# Sourced by the tests that make a real user with useradd.

# delete_real_user USER: ends the user's processes and removes the user. userdel refuses while
# one of them still runs or is not yet reaped, and a killed process takes a moment to go: it
# tries again for five seconds, then once more to say why it could not.
delete_real_user() {
  local user=$1
  getent passwd "$user" >/dev/null || return 0
  for _ in $(seq 50); do
    pkill -KILL -u "$user" 2>/dev/null || true
    userdel "$user" 2>/dev/null && return 0
    sleep 0.1
  done
  userdel "$user"
}
