#include "app/self_elevation.h"

#include <gtest/gtest.h>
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
    xdg::User user;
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

}  // namespace
