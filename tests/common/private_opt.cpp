/*
 * Gives the calling process an empty tmpfs on /opt that the rest of the machine does not see. Root
 * needs just a new mount namespace; any other user first becomes root in a new user namespace.
 * Mount propagation is cut before the tmpfs is mounted, as the mount could otherwise spread to the
 * machine's own /opt.
 */
#include "tests/common/private_opt.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

std::string Failed(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool WriteProcFile(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    // The kernel can refuse the text only once it is written, so the buffer is flushed before the
    // stream's state is read.
    out.flush();
    return static_cast<bool>(out);
}

// Becomes root of a new user namespace, mapped to the caller's own user and group, which may
// then mount in a mount namespace of its own.
std::string EnterUserNamespace() {
    // Read before unshare, because the new namespace reports an overflow ID until the maps are
    // written.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return Failed("no user namespace for a plain user (unshare)");
    }
    // An unprivileged process may write gid_map only after setgroups is denied. "0 1000 1" maps ID
    // 0 inside to 1000 outside, for a range of one.
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        return "cannot map the user into its namespace";
    }
    return std::string();
}

}  // namespace

std::string MakePrivateOpt() {
    if (geteuid() == 0) {
        if (unshare(CLONE_NEWNS) != 0) {
            return Failed("no mount namespace (unshare)");
        }
    } else {
        const std::string failure = EnterUserNamespace();
        if (!failure.empty()) {
            return failure;
        }
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return Failed("cannot make the mounts private");
    }
    if (mount("tmpfs", "/opt", "tmpfs", 0, "size=64m,mode=0755") != 0) {
        return Failed("cannot mount an empty /opt");
    }
    return std::string();
}
