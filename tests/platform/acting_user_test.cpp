// Root acting for the user who started it (SUDO_UID, PKEXEC_UID): which user is believed, that
// user's folders whatever root's environment says, and the child with the user's rights that
// makes, checks and removes the links.

#include "install/platform.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/xdg_acting_user.h"
#include "test_support.h"

namespace platform_test {
namespace {

constexpr uid_t kNobody = 65534;  // in every Debian password database, home /nonexistent
constexpr uid_t kDaemon = 1;      // home /usr/sbin
constexpr long kNone = -1;

struct UserCase {
    const char* label;
    uid_t effectiveUid;
    const char* sudoUid;    // null: unset
    const char* pkexecUid;  // null: unset
    long expectedUid;       // kNone: no user acted for
};

const UserCase kUserCases[] = {
    {"RootLogin", 0, nullptr, nullptr, kNone},
    {"Sudo", 0, "65534", nullptr, kNobody},
    {"Pkexec", 0, nullptr, "65534", kNobody},
    {"SudoNamedFirst", 0, "1", "65534", kDaemon},
    {"PlainUserIgnoresVariables", 1000, "65534", "1", kNone},
    {"SudoUidRootNotBelieved", 0, "0", nullptr, kNone},
    {"UnknownUserNotBelieved", 0, "3999999999", nullptr, kNone},
    // sudo -E passes the caller's PKEXEC_UID; it never stands in for sudo's own SUDO_UID.
    {"UnbelievedSudoNotReplacedByPkexec", 0, "0", "1", kNone},
    {"UnknownSudoNotReplacedByPkexec", 0, "3999999999", "65534", kNone},
    {"EmptySudoNotReplacedByPkexec", 0, "", "65534", kNone},
    {"EmptyPkexec", 0, nullptr, "", kNone},
    {"NotDigits", 0, "65534x", " 1", kNone},
    {"Signed", 0, "+65534", "-1", kNone},
    {"NoChangeValue", 0, "4294967295", nullptr, kNone},
    {"Overflow", 0, "18446744073709617150", nullptr, kNone},
};

void PrintTo(const UserCase& userCase, std::ostream* out) {
    *out << userCase.label;
}

class UserActedForTest : public testing::TestWithParam<UserCase> {};

TEST_P(UserActedForTest, BelievesOnlyAnExistingUserOtherThanRoot) {
    const UserCase& c = GetParam();
    const auto user = xdg::UserActedFor(c.effectiveUid, c.sudoUid, c.pkexecUid);
    if (c.expectedUid == kNone) {
        EXPECT_FALSE(user) << "believed uid " << user->uid;
        return;
    }
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid, static_cast<uid_t>(c.expectedUid));
    EXPECT_EQ(user->home, c.expectedUid == kNobody ? "/nonexistent" : "/usr/sbin");
}

INSTANTIATE_TEST_SUITE_P(Cases, UserActedForTest, testing::ValuesIn(kUserCases),
                         [](const testing::TestParamInfo<UserCase>& info) {
                             return std::string(info.param.label);
                         });

// Root's environment, however it was set, does not say where the user's folders are.
TEST(ActingUserFolders, HomeFromPasswordDatabaseNotEnvironment) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root: the user's folders are taken only when root acts for one";
    }
    ScratchFolder scratch;
    EnvironmentGuard environment;
    WriteWholeFile(scratch / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Planted\"\n");
    EnvironmentGuard::Set("HOME", scratch.path().c_str());
    EnvironmentGuard::Set("XDG_CONFIG_HOME", scratch.path().c_str());
    EnvironmentGuard::Set("XDG_DATA_HOME", scratch.path().c_str());
    EnvironmentGuard::Set("PKEXEC_UID", nullptr);

    EnvironmentGuard::Set("SUDO_UID", "65534");
    EXPECT_EQ(platform::SpecialFolderPath(CSIDL_DESKTOP), L"/nonexistent/Desktop");
    EXPECT_EQ(platform::SpecialFolderPath(CSIDL_STARTMENU),
              L"/nonexistent/.local/share/applications");

    // Not believed: root's own folders, from its environment as for a root login.
    for (const char* unbelieved : {"0", "3999999999"}) {
        EnvironmentGuard::Set("SUDO_UID", unbelieved);
        EXPECT_EQ(platform::SpecialFolderPath(CSIDL_DESKTOP), Wide(scratch / "Planted"))
            << "SUDO_UID=" << unbelieved;
        EXPECT_EQ(platform::SpecialFolderPath(CSIDL_STARTMENU), Wide(scratch / "applications"))
            << "SUDO_UID=" << unbelieved;
    }
}

uid_t OwnerOf(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

// As root acting for nobody, the links are made, looked for and removed with nobody's rights:
// what nobody cannot do, the wizard does not do either, and what it makes belongs to nobody.
class ActingUserRightsTest : public testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) {
            GTEST_SKIP() << "needs root: only root can act for another user";
        }
        chmod(scratch_.path().c_str(), 0755);
        mkdir(Nobodys().c_str(), 0755);
        ASSERT_EQ(chown(Nobodys().c_str(), kNobody, kNobody), 0);
        mkdir(Roots().c_str(), 0755);
        mkdir((scratch_ / "closed").c_str(), 0700);
        mkdir((scratch_ / "closed/inner").c_str(), 0755);
        WriteWholeFile(Roots() + "/decoy.desktop", "root's own\n", 0644);
        EnvironmentGuard::Set("PKEXEC_UID", nullptr);
        EnvironmentGuard::Set("SUDO_UID", "65534");
    }
    std::string Nobodys() const { return scratch_ / "nobodys"; }
    std::string Roots() const { return scratch_ / "roots"; }
    static HRESULT Link(const std::string& path) {
        return CreateShellLink(L"/opt/ZELTRIX-100/ZELTRIX-100.exe", L"/opt/ZELTRIX-100", L"d",
                               L"/opt/ZELTRIX-100/ZELTRIX-100.exe", Wide(path).c_str());
    }

    ScratchFolder scratch_;
    EnvironmentGuard environment_;
};

TEST_F(ActingUserRightsTest, LinkIsTheUsersAndOnlyWhereTheUserMayWrite) {
    EXPECT_EQ(Link(Roots() + "/link.desktop"), static_cast<HRESULT>(0x80070005))
        << "made in a folder only root may write";
    EXPECT_EQ(FolderEntries(Roots()), std::set<std::string>{"decoy.desktop"});

    const std::string own = Nobodys() + "/link.desktop";
    ASSERT_EQ(Link(own), 0);
    EXPECT_EQ(OwnerOf(own), kNobody);
    EXPECT_EQ(PermissionBits(own), 0755u);

    // A name the user planted as a link to root's file is replaced, root's file never written.
    const std::string planted = Nobodys() + "/planted.desktop";
    ASSERT_EQ(symlink((Roots() + "/decoy.desktop").c_str(), planted.c_str()), 0);
    ASSERT_EQ(Link(planted), 0);
    EXPECT_EQ(OwnerOf(planted), kNobody);
    EXPECT_EQ(ReadWholeFile(Roots() + "/decoy.desktop"), "root's own\n");
    EXPECT_EQ(OwnerOf(Roots() + "/decoy.desktop"), 0u);
}

TEST_F(ActingUserRightsTest, FolderSeenAndLinkRemovedWithTheUsersRights) {
    const std::string hidden = scratch_ / "closed/inner";
    EXPECT_FALSE(platform::FolderExists(Wide(hidden).c_str())) << "behind a folder only root reads";
    EXPECT_TRUE(platform::FolderExists(Wide(Nobodys()).c_str()));

    EXPECT_EQ(platform::RemoveShellLink(Wide(Roots() + "/decoy.desktop").c_str()),
              platform::LinkRemoval::kNotRemoved);
    EXPECT_EQ(ReadWholeFile(Roots() + "/decoy.desktop"), "root's own\n");

    const std::string own = Nobodys() + "/link.desktop";
    ASSERT_EQ(Link(own), 0);
    EXPECT_EQ(platform::RemoveShellLink(Wide(own).c_str()), platform::LinkRemoval::kRemoved);
    EXPECT_EQ(platform::RemoveShellLink(Wide(own).c_str()), platform::LinkRemoval::kNotExisting);

    // Root itself (a root login) sees and removes as before.
    EnvironmentGuard::Set("SUDO_UID", nullptr);
    EXPECT_TRUE(platform::FolderExists(Wide(hidden).c_str()));
    EXPECT_EQ(platform::RemoveShellLink(Wide(Roots() + "/decoy.desktop").c_str()),
              platform::LinkRemoval::kRemoved);
}

}  // namespace
}  // namespace platform_test
