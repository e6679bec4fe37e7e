// Root acting for the user who started it (SUDO_UID, PKEXEC_UID, DOAS_USER): which user is
// believed, and when root must refuse to go on at all.

#include "install/acting_user.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace platform_test {
namespace {

constexpr uid_t kNobody = 65534;  // in every Debian password database, home /nonexistent
constexpr uid_t kDaemon = 1;      // home /usr/sbin
constexpr long kNone = -1;     // root's own: no user acted for, nothing refused
constexpr long kRefused = -2;  // a user named who cannot be used

struct UserCase {
    const char* label;
    uid_t effectiveUid;
    const char* sudoUid;    // null: unset
    const char* pkexecUid;  // null: unset
    const char* doasUser;   // null: unset
    long expectedUid;       // kNone, kRefused or the uid believed
};

const UserCase kUserCases[] = {
    {"RootLogin", 0, nullptr, nullptr, nullptr, kNone},
    {"Sudo", 0, "65534", nullptr, nullptr, kNobody},
    {"Pkexec", 0, nullptr, "65534", nullptr, kNobody},
    {"Doas", 0, nullptr, nullptr, "daemon", kDaemon},
    {"SudoNamedFirst", 0, "1", "65534", "nobody", kDaemon},
    {"PkexecBeforeDoas", 0, nullptr, "1", "nobody", kDaemon},
    {"PlainUserIgnoresVariables", 1000, "65534", "1", "nobody", kNone},
    {"SudoUidRootIsRootsOwn", 0, "0", nullptr, nullptr, kNone},
    {"DoasRootIsRootsOwn", 0, nullptr, nullptr, "root", kNone},
    {"UnknownUserRefused", 0, "3999999999", nullptr, nullptr, kRefused},
    {"UnknownDoasUserRefused", 0, nullptr, nullptr, "zeltrix-no-such-user", kRefused},
    {"EmptyDoasUserRefused", 0, nullptr, nullptr, "", kRefused},
    // sudo -E passes the caller's PKEXEC_UID; it never stands in for sudo's own SUDO_UID.
    {"RootsSudoNotReplacedByPkexec", 0, "0", "1", nullptr, kNone},
    {"UnknownSudoNotReplacedByPkexec", 0, "3999999999", "65534", nullptr, kRefused},
    {"EmptySudoNotReplacedByPkexec", 0, "", "65534", nullptr, kRefused},
    {"EmptyPkexec", 0, nullptr, "", nullptr, kRefused},
    {"NotDigits", 0, "65534x", " 1", nullptr, kRefused},
    {"Signed", 0, "+65534", "-1", nullptr, kRefused},
    {"NoChangeValue", 0, "4294967295", nullptr, nullptr, kRefused},
    {"Overflow", 0, "18446744073709617150", nullptr, nullptr, kRefused},
};

void PrintTo(const UserCase& userCase, std::ostream* out) {
    *out << userCase.label;
}

class UserActedForTest : public testing::TestWithParam<UserCase> {};

TEST_P(UserActedForTest, BelievesOnlyAnExistingUserAndRefusesOneThatCannotBeUsed) {
    const UserCase& c = GetParam();
    const acting::ActingFor acting =
        acting::UserActedFor(c.effectiveUid, c.sudoUid, c.pkexecUid, c.doasUser);
    if (c.expectedUid == kRefused) {
        EXPECT_FALSE(acting.user) << "believed uid " << acting.user->uid;
        EXPECT_FALSE(acting.refusal.empty());
        return;
    }
    EXPECT_EQ(acting.refusal, "");
    if (c.expectedUid == kNone) {
        EXPECT_FALSE(acting.user) << "believed uid " << acting.user->uid;
        return;
    }
    ASSERT_TRUE(acting.user);
    EXPECT_EQ(acting.user->uid, static_cast<uid_t>(c.expectedUid));
    EXPECT_EQ(acting.user->home, c.expectedUid == kNobody ? "/nonexistent" : "/usr/sbin");
}

INSTANTIATE_TEST_SUITE_P(Cases, UserActedForTest, testing::ValuesIn(kUserCases),
                         [](const testing::TestParamInfo<UserCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
}  // namespace platform_test
