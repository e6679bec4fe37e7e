// Root acting for the user who started it (SUDO_UID, PKEXEC_UID): which user is believed.

#include "install/xdg_acting_user.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform_test
