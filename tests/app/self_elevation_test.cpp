#include "app/self_elevation.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What pkexec runs: the program itself, which its dialog then names, and the helper's argument;
// no env and nothing of the environment.
TEST(HelperCommand, IsPkexecTheProgramAndTheHelperArgument) {
    EXPECT_EQ(HelperCommand("/usr/bin/pkexec", "/opt/tools/zeltrix-setup"),
              (std::vector<std::string>{"/usr/bin/pkexec", "/opt/tools/zeltrix-setup",
                                        "--root-helper"}));
    for (const char* program : {"", "zeltrix-setup", "bin/zeltrix-setup"}) {
        SCOPED_TRACE(program);
        EXPECT_TRUE(HelperCommand("/usr/bin/pkexec", program).empty());
    }
}

// The window's process takes the user's own environment: who they are from the password
// database, never from what root was given; the display and language as given; nothing else.
TEST(WindowEnvironment, IsTheUsersOwn) {
    const std::vector<std::string> given = {
        "DISPLAY=:7",
        "XAUTHORITY=/home/alice/.Xauthority",
        "LANG=nl_NL.UTF-8",
        "LANGUAGE=nl:en",
        "LC_MESSAGES=nl_NL.UTF-8",
        "HOME=/root",
        "USER=root",
        "LOGNAME=root",
        "SUDO_UID=1000",
        "PKEXEC_UID=1000",
        "PATH=/root/bin:/usr/sbin",
        "AT_SPI_BUS_ADDRESS=unixexec:path=/home/alice/x.sh",
        "DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/elsewhere",
        "XDG_RUNTIME_DIR=/tmp/elsewhere",
        "LD_PRELOAD=/home/alice/evil.so",
        "GTK_MODULES=evil",
        "LCX=1",
        "LC_lower=1",
    };
    acting::User user;
    // A user with no runtime folder: there is none of theirs to name.
    user.uid = 4000000001u;
    user.gid = 4000000001u;
    user.name = "alice";
    user.home = "/home/alice";
    EXPECT_EQ(WindowEnvironment(given, user),
              (std::vector<std::string>{"HOME=/home/alice", "USER=alice", "LOGNAME=alice",
                                        "PATH=/usr/local/bin:/usr/bin:/bin", "DISPLAY=:7",
                                        "XAUTHORITY=/home/alice/.Xauthority", "LANG=nl_NL.UTF-8",
                                        "LANGUAGE=nl:en", "LC_MESSAGES=nl_NL.UTF-8"}));
}

// pkexec(1): 126 dismissed, 127 not authorised or no authorisation to be had; its words say which.
TEST(PkexecEnd, ReadsTheExitCodeAndPkexecsWords) {
    const struct {
        int code;
        const char* errors;
        PkexecOutcome outcome;
    } cases[] = {
        {0, "", PkexecOutcome::kRan},
        {1, "", PkexecOutcome::kRan},
        {126, "Error executing command as another user: Request dismissed\n",
         PkexecOutcome::kRefused},
        {127,
         "Error executing command as another user: Not authorized\n\n"
         "This incident has been reported.\n",
         PkexecOutcome::kRefused},
        {127, "Error executing command as another user: No authentication agent found.\n",
         PkexecOutcome::kNobodyAsked},
        {127,
         "Error checking for authorization org.freedesktop.policykit.exec: "
         "GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown\n",
         PkexecOutcome::kNobodyAsked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errors);
        EXPECT_EQ(ReadPkexecEnd(c.code, c.errors), c.outcome);
    }
}

// The helper's argument is served only on the socket of the process that started it, which
// pkexec names in PKEXEC_UID: each case runs HelperStartedByWindow in a child (or a grandchild)
// of the process that made the socket pair, with the environment the case gives.
TEST(HelperStartedByWindow, OnlyForItsParentsSocketThroughPkexec) {
    const std::string me = std::to_string(getuid());
    const std::string other = std::to_string(getuid() + 1);
    const struct {
        const char* label;
        int type;
        const char* pkexecUid;  // null: unset
        const char* sudoUid;
        const char* doasUser;
        bool grandchild;  // the socket's peer is not the checking process's parent
        bool served;
    } cases[] = {
        {"pkexec for the parent", SOCK_SEQPACKET, me.c_str(), nullptr, nullptr, false, true},
        {"no PKEXEC_UID", SOCK_SEQPACKET, nullptr, nullptr, nullptr, false, false},
        {"PKEXEC_UID of another", SOCK_SEQPACKET, other.c_str(), nullptr, nullptr, false, false},
        {"PKEXEC_UID not a number", SOCK_SEQPACKET, "x", nullptr, nullptr, false, false},
        {"empty PKEXEC_UID", SOCK_SEQPACKET, "", nullptr, nullptr, false, false},
        {"through sudo", SOCK_SEQPACKET, me.c_str(), me.c_str(), nullptr, false, false},
        {"through doas", SOCK_SEQPACKET, me.c_str(), nullptr, "alice", false, false},
        {"a stream socket", SOCK_STREAM, me.c_str(), nullptr, nullptr, false, false},
        {"the peer not its parent", SOCK_SEQPACKET, me.c_str(), nullptr, nullptr, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, c.type, 0, ends), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ends[0]);
            if (c.grandchild) {
                const pid_t grandchild = fork();
                if (grandchild != 0) {
                    int status = 0;
                    waitpid(grandchild, &status, 0);
                    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
                }
            }
            clearenv();
            if (c.pkexecUid != nullptr) setenv("PKEXEC_UID", c.pkexecUid, 1);
            if (c.sudoUid != nullptr) setenv("SUDO_UID", c.sudoUid, 1);
            if (c.doasUser != nullptr) setenv("DOAS_USER", c.doasUser, 1);
            const std::optional<pid_t> window = HelperStartedByWindow(ends[1]);
            _exit(!window ? 1 : *window == getppid() ? 0 : 2);
        }
        close(ends[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(ends[0]);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.served ? 0 : 1);
    }
}

}  // namespace
