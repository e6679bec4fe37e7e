#ifndef ZELTRIX_INSTALL_XDG_ACTING_USER_H
#define ZELTRIX_INSTALL_XDG_ACTING_USER_H

// The user on whose behalf root runs the wizard (started through sudo or pkexec), and taking on
// only that user's rights.

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace xdg {

struct User {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;  // from the password database, as is the home
    std::string home;
    std::vector<gid_t> groups;
};

// The user named by SUDO_UID, or by PKEXEC_UID where SUDO_UID is unset, when the effective user is
// root and that user exists, is not root and has an absolute home. Nothing otherwise, so a root
// login, a plain user, and a variable naming root or nobody known keep the process's own folders.
std::optional<User> UserActedFor();
// The same decision from given values (null: variable unset), for any effective user.
std::optional<User> UserActedFor(uid_t effectiveUid, const char* sudoUid, const char* pkexecUid);

// In a child just forked: takes on the user's groups, gid and uid, in that order, and checks that
// root cannot be taken back. False when any of it failed; the child must then end at once.
bool DropToUser(const User& user);

}  // namespace xdg

#endif  // ZELTRIX_INSTALL_XDG_ACTING_USER_H
