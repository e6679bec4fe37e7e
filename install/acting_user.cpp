// Root acting for the user who started it: who that is, from the password database alone, and
// the drop to that user's rights for good, which the window's process takes before any toolkit
// code runs.

#include "install/acting_user.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// A decimal user id, digits only and in range; anything else names nobody.
std::optional<uid_t> ParseUid(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        return std::nullopt;
    }
    unsigned long long value = 0;
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at < '0' || *at > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(*at - '0');
        // (uid_t)-1 means "no change" to the set*id calls: never a user.
        if (value >= static_cast<uid_t>(-1)) {
            return std::nullopt;
        }
    }
    return static_cast<uid_t>(value);
}

// The password database's entry for a uid (name null) or a name; a refusal saying why there is
// none that can be used.
acting::ActingFor LookUpUser(uid_t uid, const char* name) {
    const std::string who = name != nullptr ? "user " + std::string(name)
                                            : "user with id " + std::to_string(uid);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry;
    passwd* found = nullptr;
    int error;
    for (;;) {
        error = name != nullptr
                    ? getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found)
                    : getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
        if (error != ERANGE) {
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    acting::ActingFor acting;
    if (error != 0) {
        acting.refusal = "the password database could not be read for " + who + " (" +
                         std::strerror(error) + ")";
        return acting;
    }
    if (found == nullptr) {
        acting.refusal = "no " + who + " in the password database";
        return acting;
    }
    if (entry.pw_uid == 0) {
        return acting;  // root for root: its own window
    }
    if (entry.pw_dir == nullptr || entry.pw_dir[0] != '/') {
        acting.refusal = "the " + who + " has no home folder in the password database";
        return acting;
    }
    acting::User user;
    user.uid = entry.pw_uid;
    user.gid = entry.pw_gid;
    user.name = entry.pw_name;
    user.home = entry.pw_dir;
    // The supplementary groups now, in the parent: the child may not ask NSS.
    int count = 16;
    for (;;) {
        user.groups.resize(static_cast<std::size_t>(count));
        const int previous = count;
        if (getgrouplist(entry.pw_name, entry.pw_gid, user.groups.data(), &count) >= 0) {
            user.groups.resize(static_cast<std::size_t>(count));
            break;
        }
        if (count <= previous) {
            count = previous * 2;
        }
    }
    acting.user = user;
    return acting;
}

}  // namespace

namespace acting {

bool DropToUser(const User& user) {
    if (setgroups(user.groups.size(), user.groups.data()) != 0 || setgid(user.gid) != 0 ||
        setuid(user.uid) != 0) {
        return false;
    }
    uid_t real, effective, saved;
    gid_t realGroup, effectiveGroup, savedGroup;
    if (getresuid(&real, &effective, &saved) != 0 ||
        getresgid(&realGroup, &effectiveGroup, &savedGroup) != 0) {
        return false;
    }
    if (real != user.uid || effective != user.uid || saved != user.uid || realGroup != user.gid ||
        effectiveGroup != user.gid || savedGroup != user.gid) {
        return false;
    }
    return setuid(0) != 0 && setgid(0) != 0;
}

ActingFor UserActedFor(uid_t effectiveUid, const char* sudoUid, const char* pkexecUid,
                       const char* doasUser) {
    if (effectiveUid != 0) {
        return {};
    }
    // sudo sets SUDO_UID itself, over any value the caller had; PKEXEC_UID passes unchanged
    // through `sudo -E`, so it counts only where sudo was not used. doas names the user instead.
    const char* variable = sudoUid != nullptr ? "SUDO_UID" : "PKEXEC_UID";
    const char* value = sudoUid != nullptr ? sudoUid : pkexecUid;
    if (value == nullptr) {
        if (doasUser == nullptr) {
            return {};
        }
        if (doasUser[0] == '\0') {
            ActingFor acting;
            acting.refusal = "DOAS_USER names no user";
            return acting;
        }
        return LookUpUser(0, doasUser);
    }
    const std::optional<uid_t> uid = ParseUid(value);
    if (!uid) {
        ActingFor acting;
        acting.refusal = std::string(variable) + " is not a user id";
        return acting;
    }
    if (*uid == 0) {
        return {};
    }
    return LookUpUser(*uid, nullptr);
}

ActingFor UserActedFor() {
    return UserActedFor(geteuid(), std::getenv("SUDO_UID"), std::getenv("PKEXEC_UID"),
                        std::getenv("DOAS_USER"));
}

}  // namespace acting
