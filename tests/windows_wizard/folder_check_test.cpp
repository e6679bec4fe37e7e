// The check of the parent folder and of the user's desktop folder before an installation.

#include <optional>

#include <windows.h>

#include "windows_files.h"
#include "wizard_test.h"

namespace {

using FolderCheckTest = WizardTest;

enum class DesktopState {
    kPresent,
    kMissing,      // moved aside: the shell then has no path for it
    kFileInPlace,  // the shell's path names a plain file
};

TEST_F(FolderCheckTest, NamesEveryMissingFolder) {
    ScratchFolder parent;
    WriteBytes(parent / L"plain-file", "x");
    const std::wstring desktop = Desktop();
    ASSERT_TRUE(DirectoryExists(desktop));
    const std::wstring missing = parent / L"missing";
    const std::wstring missingLine = L"Directory not exists : " + missing + L"\r\n";
    const std::wstring desktopLine = L"Directory not exists : " + desktop + L"\r\n";
    const struct {
        std::wstring folderText;
        DesktopState desktop;
        bool result;
        std::wstring errors;  // for a missing desktop: the line before the desktop's
    } cases[] = {
        {parent.path(), DesktopState::kPresent, true, L""},
        {parent.path() + L"\\", DesktopState::kPresent, true, L""},
        {L"c:\\Program Files", DesktopState::kPresent, true, L""},
        {L"C:\\", DesktopState::kPresent, true, L""},
        {missing, DesktopState::kPresent, false, missingLine},
        {parent / L"plain-file", DesktopState::kPresent, false,
         L"Directory not exists : " + parent / L"plain-file" + L"\r\n"},
        {L"", DesktopState::kPresent, false, L"Directory not exists : \r\n"},
        {parent.path(), DesktopState::kFileInPlace, false, desktopLine},
        {missing, DesktopState::kFileInPlace, false, missingLine + desktopLine},
        {parent.path(), DesktopState::kMissing, false, L""},
        {missing, DesktopState::kMissing, false, missingLine},
    };
    NewFrame();
    for (const auto& c : cases) {
        std::optional<FolderMovedAside> aside;
        std::wstring errors = c.errors;
        if (c.desktop != DesktopState::kPresent) {
            ASSERT_TRUE(aside.emplace(desktop).moved());
        }
        if (c.desktop == DesktopState::kFileInPlace) {
            WriteBytes(desktop, "not a folder");
        }
        if (c.desktop == DesktopState::kMissing) {
            // Whatever the shell answers for a desktop that is gone, it is named as missing.
            errors += L"Directory not exists : " + Desktop() + L"\r\n";
        }
        probe->errorText()->SetValue("left from before\r\n");
        probe->dirText()->SetValue(c.folderText);
        EXPECT_EQ(frame->CheckInstallDir(), c.result) << c.folderText;
        EXPECT_EQ(NativeText(probe->errorText()), errors) << c.folderText;
        DeleteFileW(desktop.c_str());
    }
    EXPECT_TRUE(DirectoryExists(desktop)) << "the desktop folder is back";
}

}  // namespace
