# Sourced by the tests that start the wizard through sudo or pkexec: what its root side is like
# while it serves, read from /proc as root.

# user_size_limit BLOCKS: the shell command that limits a user's file size to BLOCKS, soft and hard,
# as `ulimit -f` does. Where root itself cannot raise a hard limit (no CAP_SYS_RESOURCE, as in
# some containers) nothing can lift it again, and only the soft limit is set: it says so.
user_size_limit() {
  if bash -c "ulimit -f $1 && ulimit -f unlimited" 2>/dev/null; then
    echo "ulimit -f $1"
  else
    echo "   (root here cannot raise a hard limit: the user's soft file-size limit alone is set)" >&2
    echo "ulimit -S -f $1"
  fi
}

# record_root_side PID FILE: the process's maps, limits, folder and open descriptors, in FILE.
record_root_side() {
  local pid=$1 file=$2
  {
    echo "== cwd"; readlink "/proc/$pid/cwd"
    echo "== limits"; grep -E '^Max (core file size|file size|open files) ' "/proc/$pid/limits"
    echo "== descriptors"
    for fd in /proc/"$pid"/fd/*; do echo "${fd##*/} $(readlink "$fd")"; done
    echo "== maps"; awk '$6 != "" { print $6 }' "/proc/$pid/maps" | sort -u
  } >"$file.tmp" && mv "$file.tmp" "$file"
}

# root_side_section FILE NAME: one section of a record.
root_side_section() {
  sed -n "/^== $2\$/,/^== /p" "$1" | sed '1d;/^== /d'
}

# judge_root_side FILE: says what in a record is not as the root side must be, a FAIL line each,
# and returns 1 if anything was: a toolkit library mapped, a folder other than /, limits other
# than its own (no file-size limit, no core files, 64 descriptors), a descriptor open but 0, 1, 2,
# its one socket and the pidfd that tells it when its window ends.
judge_root_side() {
  local file=$1 result=0 toolkit folder limits
  echo "-- the root side while it served:"
  sed 's/^/   /' "$file"
  toolkit=$(root_side_section "$file" maps | grep -E \
    '/lib(wx_|gtk|gdk|glib|gobject|gio-|gmodule|X11|xcb|Xext|Xi\.|Xrender|atk|atspi|pango|cairo|harfbuzz)' |
    tr '\n' ' ' || true)
  [ -z "$toolkit" ] || { echo "FAIL: the root side maps toolkit libraries: $toolkit"; result=1; }
  folder=$(root_side_section "$file" cwd)
  [ "$folder" = / ] || { echo "FAIL: the root side works in $folder, not /"; result=1; }
  # In the order /proc lists them: file size, core file size, open files; soft and hard each.
  limits=$(root_side_section "$file" limits | awk '{ print $(NF-2), $(NF-1) }' | tr '\n' ' ')
  [ "$limits" = "unlimited unlimited 0 0 64 64 " ] ||
    { echo "FAIL: the root side's limits are not its own: $limits"; result=1; }
  root_side_section "$file" descriptors | awk '$1 <= 2 { next }
    $2 ~ /^socket:/ { sockets++; next } $2 ~ /pidfd/ { pidfds++; next } { bad = 1 }
    END { exit (sockets > 1 || pidfds > 1 || bad) }' ||
    { echo "FAIL: the root side holds more than its socket, its window's pidfd and 0 to 2"; result=1; }
  return $result
}
