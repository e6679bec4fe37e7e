// The desktop and Start-menu folders come from the shell, are real folders, and are the user's
// own: the Start menu itself, not its Programs folder and not the all-users menu.

#include "install/platform.h"

#include <string>

#include <knownfolders.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include "windows_test_support.h"

namespace windows_test {
namespace {

// The same folder asked for through the newer known-folder API.
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) {
        result = path;
    }
    CoTaskMemFree(path);
    return result;
}

struct FolderCase {
    const char* label;
    int csidl;
    const KNOWNFOLDERID* known;
};

void PrintTo(const FolderCase& folder, std::ostream* out) {
    *out << folder.label;
}

const FolderCase kFolders[] = {
    {"Desktop", CSIDL_DESKTOP, &FOLDERID_Desktop},
    {"StartMenu", CSIDL_STARTMENU, &FOLDERID_StartMenu},
};

class SpecialFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(SpecialFolderTest, IsTheUsersExistingFolder) {
    const std::wstring path = platform::SpecialFolderPath(GetParam().csidl);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(DirectoryExists(path));
    EXPECT_EQ(path, KnownFolder(*GetParam().known));
}

INSTANTIATE_TEST_SUITE_P(Folders, SpecialFolderTest, testing::ValuesIn(kFolders),
                         [](const testing::TestParamInfo<FolderCase>& info) {
                             return std::string(info.param.label);
                         });

TEST(SpecialFolderPath, StartMenuHoldsProgramsRatherThanBeingIt) {
    const std::wstring startMenu = platform::SpecialFolderPath(CSIDL_STARTMENU);
    ASSERT_FALSE(startMenu.empty());
    EXPECT_NE(startMenu.substr(startMenu.find_last_of(L'\\') + 1), L"Programs");
    EXPECT_EQ(KnownFolder(FOLDERID_Programs), startMenu + L"\\Programs");
    EXPECT_NE(startMenu, KnownFolder(FOLDERID_CommonStartMenu));
}

TEST(SpecialFolderPath, FolderWithoutFileSystemPathIsEmpty) {
    // The Control Panel has an item list but no path; 0x7f0 names no folder at all.
    EXPECT_EQ(platform::SpecialFolderPath(CSIDL_CONTROLS), L"");
    EXPECT_EQ(platform::SpecialFolderPath(0x7f0), L"");
}

}  // namespace
}  // namespace windows_test
