#include "app/self_elevation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// What pkexec runs: env, the variables a window needs, and the program.
TEST(ElevatedCommand, PassesOnlyDisplayLanguageAndAPlainBus) {
    const std::vector<std::string> environment = {
        "DISPLAY=:7",
        "XAUTHORITY=/home/alice/.Xauthority",
        "LANG=nl_NL.UTF-8",
        "LANGUAGE=nl:en",
        "LC_MESSAGES=nl_NL.UTF-8",
        "LC_ALL=nl_NL.UTF-8",
        "AT_SPI_BUS_ADDRESS=unix:path=/run/user/1000/at-spi/bus_0,guid=0123abcd",
        "LD_PRELOAD=/home/alice/evil.so",
        "LD_LIBRARY_PATH=/home/alice/lib",
        "GTK_MODULES=evil",
        "GTK3_MODULES=evil",
        "GTK_PATH=/home/alice/gtk",
        "GIO_EXTRA_MODULES=/home/alice/gio",
        "GCONV_PATH=/home/alice/gconv",
        "GDK_PIXBUF_MODULE_FILE=/home/alice/loaders.cache",
        "XDG_DATA_DIRS=/home/alice/share",
        "HOME=/home/alice",
        "LCX=1",
        "LC_=1",
        "LC_lower=1",
        "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus",
    };
    const std::vector<std::string> expected = {
        "/usr/bin/env",
        "DISPLAY=:7",
        "XAUTHORITY=/home/alice/.Xauthority",
        "LANG=nl_NL.UTF-8",
        "LANGUAGE=nl:en",
        "LC_MESSAGES=nl_NL.UTF-8",
        "LC_ALL=nl_NL.UTF-8",
        "AT_SPI_BUS_ADDRESS=unix:path=/run/user/1000/at-spi/bus_0,guid=0123abcd",
        "ZELTRIX_ELEVATED=1",
        "/opt/tools/zeltrix-setup",
    };
    EXPECT_EQ(ElevatedCommand(environment, "/opt/tools/zeltrix-setup", "/home/alice"), expected);
}

// Without XAUTHORITY, Xlib reads ~/.Xauthority; root's home has none of the user's, so the file is
// named when it is there, and nothing is named when it is not.
TEST(ElevatedCommand, NamesTheUsualDisplayKeyOnlyWhereItIs) {
    char folder[] = "/tmp/zeltrix-elevation-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string home = folder;
    const std::vector<std::string> environment = {"DISPLAY=:3", "LANG=C.UTF-8"};

    EXPECT_EQ(ElevatedCommand(environment, "/usr/bin/zeltrix-setup", home),
              (std::vector<std::string>{"/usr/bin/env", "DISPLAY=:3", "LANG=C.UTF-8",
                                        "ZELTRIX_ELEVATED=1", "/usr/bin/zeltrix-setup"}));
    std::ofstream(home + "/.Xauthority") << "key";
    EXPECT_EQ(ElevatedCommand(environment, "/usr/bin/zeltrix-setup", home),
              (std::vector<std::string>{"/usr/bin/env", "DISPLAY=:3",
                                        "XAUTHORITY=" + home + "/.Xauthority", "LANG=C.UTF-8",
                                        "ZELTRIX_ELEVATED=1", "/usr/bin/zeltrix-setup"}));
    std::remove((home + "/.Xauthority").c_str());
    rmdir(folder);
}

// A path env would take for a variable, or a relative one, cannot be handed on.
TEST(ElevatedCommand, RefusesAProgramEnvCannotRun) {
    const std::vector<std::string> environment = {"DISPLAY=:1"};
    for (const char* program : {"", "zeltrix-setup", "/home/a=b/zeltrix-setup"}) {
        SCOPED_TRACE(program);
        EXPECT_TRUE(ElevatedCommand(environment, program, "").empty());
    }
}

TEST(PlainUnixSocketAddress, TakesOneUnixSocketAndNothingElse) {
    const struct {
        const char* address;
        bool taken;
    } cases[] = {
        {"unix:path=/run/user/1000/at-spi/bus_0", true},
        {"unix:abstract=/tmp/dbus-Xq3Y,guid=4f1e2d3c", true},
        {"unix:path=/tmp/with%20space", true},
        {"unix:path=/tmp/a,abstract=/tmp/b", false},
        {"unix:path=/tmp/bus;unixexec:path=/bin/sh,argv1=-c", false},
        {"unixexec:path=/bin/sh,argv1=-c,argv2=touch%20/root/owned", false},
        {"tcp:host=127.0.0.1,port=4000", false},
        {"autolaunch:", false},
        {"unix:tmpdir=/tmp", false},
        {"unix:dir=/tmp", false},
        {"unix:", false},
        {"unix:path=", false},
        {"unix:path=/tmp/bad%2", false},
        {"unix:path=/tmp/new\nline", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsPlainUnixSocketAddress(c.address), c.taken);
    }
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
