// The desktop and the Start menu are the user's own folders, as the system names them; a folder
// without a place in the file system has no path.

#include "install/platform.h"

#include <string>

#include <gtest/gtest.h>

#include "contract_fixture.h"

namespace contract {
namespace {

class UserFolderTest : public testing::TestWithParam<UserFolderCase> {
  protected:
    UserFolders user_;
};

TEST_P(UserFolderTest, IsTheUsersOwnFolder) {
    const std::wstring expected = user_.Expected(GetParam().csidl);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(platform::SpecialFolderPath(GetParam().csidl), expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, UserFolderTest, testing::ValuesIn(kUserFolderCases), CaseName());

TEST(SpecialFolderPath, FolderWithoutFileSystemPathIsEmpty) {
    const UserFolders user;
    // The Control Panel (CSIDL_CONTROLS) has an item list but no path; 0x7f0 names no folder.
    EXPECT_EQ(platform::SpecialFolderPath(0x0003), L"");
    EXPECT_EQ(platform::SpecialFolderPath(0x7f0), L"");
}

}  // namespace
}  // namespace contract
