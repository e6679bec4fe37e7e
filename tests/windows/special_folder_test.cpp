// The desktop and Start-menu folders on Windows exist, and the Start menu is the user's own: the
// Start menu itself, not its Programs folder and not the all-users menu. What both systems share
// is in tests/platform_contract/.

#include "install/platform.h"

#include <string>

#include <knownfolders.h>

#include <gtest/gtest.h>

#include "windows_test_support.h"

namespace windows_test {
namespace {

TEST(SpecialFolderPath, BothFoldersExist) {
    for (const int csidl : {CSIDL_DESKTOP, CSIDL_STARTMENU}) {
        const std::wstring path = platform::SpecialFolderPath(csidl);
        ASSERT_FALSE(path.empty()) << "CSIDL " << csidl;
        EXPECT_TRUE(DirectoryExists(path)) << "CSIDL " << csidl;
    }
}

TEST(SpecialFolderPath, StartMenuHoldsProgramsRatherThanBeingIt) {
    const std::wstring startMenu = platform::SpecialFolderPath(CSIDL_STARTMENU);
    ASSERT_FALSE(startMenu.empty());
    EXPECT_NE(startMenu.substr(startMenu.find_last_of(L'\\') + 1), L"Programs");
    EXPECT_EQ(KnownFolder(FOLDERID_Programs), startMenu + L"\\Programs");
    EXPECT_NE(startMenu, KnownFolder(FOLDERID_CommonStartMenu));
}

}  // namespace
}  // namespace windows_test
