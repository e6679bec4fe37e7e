# Sourced inside a private mount namespace run by root: desktop users that exist only there. The
# password, group and shadow files are copies with the users added, bound over the real ones, and
# each user gets a home with a desktop folder of another name, named in user-dirs.dirs.
# add_test_user NAME UID TOP: the user, with a home under TOP, whose path it leaves in
# $test_user_home (called in this shell, not in a subshell: the copies are made once).

test_users_folder=
add_test_user() {
  local name=$1 uid=$2 top=$3
  if [ -z "$test_users_folder" ]; then
    test_users_folder=$(mktemp -d "$top/etc-XXXXXX")
    cp /etc/passwd /etc/group /etc/shadow "$test_users_folder/"
    for file in passwd group shadow; do
      mount --bind "$test_users_folder/$file" "/etc/$file"
    done
  fi
  local home="$top/home/$name"
  echo "$name:x:$uid:$uid:zeltrix test user:$home:/bin/bash" >>/etc/passwd
  echo "$name:x:$uid:" >>/etc/group
  echo "$name:!:20000:0:99999:7:::" >>/etc/shadow
  mkdir -p "$home/Bureaublad" "$home/.local/share/applications" "$home/.config"
  echo 'XDG_DESKTOP_DIR="$HOME/Bureaublad"' >"$home/.config/user-dirs.dirs"
  chown -R "$uid:$uid" "$home"
  chmod 0755 "$top" "$top/home"
  test_user_home=$home
}
