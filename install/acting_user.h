#ifndef ZELTRIX_INSTALL_ACTING_USER_H
#define ZELTRIX_INSTALL_ACTING_USER_H

// The user on whose behalf root runs the wizard (started through sudo or pkexec), and taking on
// only that user's rights.

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace acting {

struct User {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;  // from the password database, as is the home
    std::string home;
    std::vector<gid_t> groups;
};

// Whom root acts for. The user named by SUDO_UID, else by PKEXEC_UID, else by DOAS_USER (a name),
// when the effective user is root. No user and no refusal for a plain user, a root login (none
// of them set) and a variable naming root: the process keeps its own folders. A refusal, saying
// why, when a variable is set but names no usable user (not a user id, no such user, no absolute
// home, the name service failing): root must then not go on for anyone.
struct ActingFor {
    std::optional<User> user;
    std::string refusal;
};
ActingFor UserActedFor();
// The same decision from given values (null: variable unset), for any effective user.
ActingFor UserActedFor(uid_t effectiveUid, const char* sudoUid, const char* pkexecUid,
                       const char* doasUser);

// In a child just forked: takes on the user's groups, gid and uid, in that order, and checks that
// root cannot be taken back. False when any of it failed; the child must then end at once.
bool DropToUser(const User& user);

}  // namespace acting

#endif  // ZELTRIX_INSTALL_ACTING_USER_H
