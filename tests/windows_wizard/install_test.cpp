// The installation step on Windows: the carried files, real shell links in the shell's folders,
// the drive root as parent folder, and failures that end on the failed page.

#include <functional>
#include <optional>

#include "install/platform.h"
#include "tests/common/expected_logs.h"
#include "windows_files.h"
#include "wizard_test.h"

namespace {

const std::wstring kFilesWritten = expected_log::Line<std::wstring>(expected_log::kAppCopied) +
                                   expected_log::Line<std::wstring>(expected_log::kDatabaseCopied);
const std::wstring kFinished = expected_log::Line<std::wstring>(expected_log::kInstallFinished);
const std::vector<std::wstring> kInstalledFiles = {L"ZELTRIX-100.exe", L"sqlite.db"};

class InstallTest : public WizardTest {
  protected:
    // From the options page, Next: the folder check, then the installation step. `beforeNext`
    // runs just before.
    void Install(const std::optional<std::wstring>& folderText, bool desktop, bool startMenu,
                 const std::function<void()>& beforeNext = nullptr) {
        NewFrame();
        if (folderText) {
            probe->dirText()->SetValue(*folderText);
        }
        probe->desktopCheck()->SetValue(desktop);
        probe->startMenuCheck()->SetValue(startMenu);
        probe->SetStep(kStepOptions);
        if (beforeNext) {
            beforeNext();
        }
        PressNext();
        ASSERT_EQ(probe->step(), kStepInstalling) << probe->errorText()->GetValue();
    }
    std::wstring LogText() const { return NativeText(probe->log()); }
    std::wstring ErrorText() const { return NativeText(probe->errorText()); }
    void ExpectCarriedFilesIn(const std::wstring& folder) {
        EXPECT_EQ(FolderEntries(folder), kInstalledFiles) << "nothing else, no temporary file";
        EXPECT_TRUE(ReadBytes(folder + L"\\ZELTRIX-100.exe") == CarriedAppImage());
        EXPECT_TRUE(ReadBytes(folder + L"\\sqlite.db") == CarriedDatabase());
    }
};

TEST_F(InstallTest, DefaultFolderWithBothShortcuts) {
    Install(std::nullopt, true, true);
    EXPECT_EQ(LogText(), L"Directory ZELTRIX-100 created \r\n" + kFilesWritten +
                             L"Desktop shortcut created (0) !!\r\n"
                             L"Startmenu shortcut created (0) !!\r\n" +
                             kFinished);
    EXPECT_EQ(probe->gauge()->GetValue(), 4);
    EXPECT_EQ(probe->gauge()->GetRange(), 4);
    const std::wstring folder = L"c:\\Program Files\\ZELTRIX-100";
    ExpectCarriedFilesIn(folder);

    for (const std::wstring& link : {DesktopLink(), StartMenuLink()}) {
        LinkFields stored;
        ASSERT_EQ(ReadLink(link, stored), S_OK) << link;
        EXPECT_EQ(stored.path, folder + L"\\ZELTRIX-100.exe") << link;
        // The shell resolves the target to its item list, drive letter and all.
        EXPECT_EQ(stored.target, L"C:\\Program Files\\ZELTRIX-100\\ZELTRIX-100.exe") << link;
        EXPECT_EQ(stored.workingDir, folder) << link;
        EXPECT_EQ(stored.description, L"J. Dravik Hardware/Software Engineering") << link;
        EXPECT_EQ(stored.iconPath, folder + L"\\ZELTRIX-100.exe") << link;
        EXPECT_EQ(stored.iconIndex, 0) << link;
    }
    EXPECT_TRUE(ErrorText().empty());
    EXPECT_TRUE(log->errors.empty());
    PressNext();
    EXPECT_EQ(probe->step(), kStepInstalled);
}

// What an interrupted run left goes with the next installation; a file of another name stays.
TEST_F(InstallTest, StaleTemporariesOfAnInterruptedRunAreGone) {
    const std::wstring folder = L"c:\\Program Files\\ZELTRIX-100";
    CreateDirectoryW(folder.c_str(), nullptr);
    WriteBytes(folder + L"\\ZELTRIX-100.exe.4242-0.tmp", "left by a killed run");
    WriteBytes(folder + L"\\sqlite.db.4242-1.tmp", "left by a killed run");
    WriteBytes(folder + L"\\ZELTRIX-100.exe.tmp", "not ours");
    Install(std::nullopt, false, false);
    EXPECT_EQ(LogText(), L"Directory ZELTRIX-100 already exists \r\n" + kFilesWritten + kFinished);
    EXPECT_EQ(
        FolderEntries(folder),
        (std::vector<std::wstring>{L"ZELTRIX-100.exe", L"ZELTRIX-100.exe.tmp", L"sqlite.db"}));
    EXPECT_EQ(ReadBytes(folder + L"\\ZELTRIX-100.exe.tmp"), "not ours");
}

// "C:\" is what the folder chooser gives for a drive root.
TEST_F(InstallTest, DriveRootAsParentFolder) {
    Install(L"C:\\", true, false);
    EXPECT_EQ(LogText(), L"Directory ZELTRIX-100 created \r\n" + kFilesWritten +
                             L"Desktop shortcut created (0) !!\r\n" + kFinished);
    ExpectCarriedFilesIn(L"C:\\ZELTRIX-100");

    // The wizard passes the folder text untrimmed: two backslashes after the drive. The icon
    // location and the working folder are stored as given; the shell's SetPath stores the
    // target in its full-path form, with one backslash, and that is where the link leads.
    LinkFields stored;
    ASSERT_EQ(ReadLink(DesktopLink(), stored), S_OK);
    EXPECT_EQ(stored.iconPath, L"C:\\\\ZELTRIX-100\\ZELTRIX-100.exe");
    EXPECT_EQ(stored.workingDir, L"C:\\\\ZELTRIX-100");
    EXPECT_EQ(stored.path, L"C:\\ZELTRIX-100\\ZELTRIX-100.exe");
    // Wine keeps no item list for a path with a doubled separator; Windows would resolve it.
    if (!stored.target.empty()) {
        EXPECT_EQ(stored.target, L"C:\\ZELTRIX-100\\ZELTRIX-100.exe");
    }
    EXPECT_TRUE(log->errors.empty());
}

// With no Start-menu folder the link is reported as not made, never saved at the drive root.
TEST_F(InstallTest, MissingStartMenuFolderIsReported) {
    ScratchFolder parent;
    const std::wstring startMenu = StartMenu();
    FolderMovedAside aside(startMenu);
    ASSERT_TRUE(aside.moved());
    Install(parent.path(), false, true);
    EXPECT_EQ(LogText(), L"Directory ZELTRIX-100 created \r\n" + kFilesWritten +
                             L"Startmenu shortcut not created (-2147024893) !!\r\n" + kFinished);
    EXPECT_EQ(probe->gauge()->GetValue(), 3);
    EXPECT_FALSE(FileExists(L"C:\\ZELTRIX(100).lnk"));
    EXPECT_FALSE(FileExists(startMenu + L".aside\\ZELTRIX(100).lnk"));
    EXPECT_FALSE(DirectoryExists(startMenu)) << "the link action makes no folder";
}

// A link holds a target of fewer than MAX_PATH characters. Past that, no link is saved and each is
// reported with the shell's "file name too long". Wine writes the files at such a path; Windows,
// for a program that does not declare itself long-path aware, refuses them as well.
TEST_F(InstallTest, TargetPastTheLinkLimitGivesNoLinks) {
    ScratchFolder scratch;
    std::wstring parent = scratch.path();
    for (int level = 0; level < 3; ++level) {
        parent += L"\\" + std::wstring(90, L'p');
        ASSERT_TRUE(CreateDirectoryW(parent.c_str(), nullptr));
    }
    ASSERT_GE(parent.size() + std::wstring(L"\\ZELTRIX-100\\ZELTRIX-100.exe").size(),
              size_t{MAX_PATH});
    Install(parent, true, true);
    const std::wstring logText = LogText();
    EXPECT_NE(logText.find(L"Desktop shortcut not created (-2147024690) !!\r\n"
                           L"Startmenu shortcut not created (-2147024690) !!\r\n" +
                           kFinished),
              std::wstring::npos)
        << logText;
    EXPECT_EQ(probe->gauge()->GetValue(), 4);
    EXPECT_FALSE(FileExists(DesktopLink()));
    EXPECT_FALSE(FileExists(StartMenuLink()));
}

// A file the running application holds open cannot be replaced on Windows.
class HeldOpen {
  public:
    void Open(const std::wstring& path) {
        m_handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    ~HeldOpen() {
        if (IsOpen()) {
            CloseHandle(m_handle);
        }
    }

  private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

TEST_F(InstallTest, FailedActionsEndOnTheFailedPage) {
    const std::wstring notCreated = L"Directory ZELTRIX-100 not created \r\n";
    const std::wstring appFailed = L"File ZELTRIX-100.exe not copied \r\n";
    const std::wstring dbFailed = L"File sqlite.db not copied \r\n";
    const struct {
        const char* what;
        std::function<void(const std::wstring& folder, HeldOpen& held)> prepare;
        std::wstring log;
        std::wstring errors;
        int gauge;
        std::vector<std::wstring> left;  // in the installation folder afterwards
        const char* application;         // what the application file holds; null: no file
    } cases[] = {
        {"a file where the folder should be",
         [](const std::wstring& folder, HeldOpen&) { WriteBytes(folder, "plain file"); },
         notCreated + appFailed + dbFailed,
         notCreated + appFailed + dbFailed,
         1,
         {},
         nullptr},
        {"a folder where the application should be",
         [](const std::wstring& folder, HeldOpen&) {
             CreateDirectoryW(folder.c_str(), nullptr);
             CreateDirectoryW((folder + L"\\ZELTRIX-100.exe").c_str(), nullptr);
         },
         L"Directory ZELTRIX-100 already exists \r\n" + appFailed +
             L"File copied : sqlite.db (16384)\r\n",
         appFailed, 2, kInstalledFiles, nullptr},
        {"the application still running",
         [](const std::wstring& folder, HeldOpen& held) {
             CreateDirectoryW(folder.c_str(), nullptr);
             WriteBytes(folder + L"\\ZELTRIX-100.exe", "older version");
             held.Open(folder + L"\\ZELTRIX-100.exe");
             ASSERT_TRUE(held.IsOpen());
         },
         L"Directory ZELTRIX-100 already exists \r\n" + appFailed +
             L"File copied : sqlite.db (16384)\r\n",
         appFailed, 2, kInstalledFiles, "older version"},
    };
    for (const auto& c : cases) {
        ScratchFolder parent;
        const std::wstring folder = parent / L"ZELTRIX-100";
        {
            HeldOpen held;
            c.prepare(folder, held);
            Install(parent.path(), false, false);
            EXPECT_EQ(LogText(), c.log + kFinished) << c.what;
            EXPECT_EQ(ErrorText(), c.errors) << c.what;
            EXPECT_EQ(probe->gauge()->GetValue(), c.gauge) << c.what;
            EXPECT_EQ(FolderEntries(folder), c.left) << c.what;
        }
        if (c.application) {
            EXPECT_EQ(ReadBytes(folder + L"\\ZELTRIX-100.exe"), c.application) << c.what;
        }
        if (!c.left.empty()) {
            EXPECT_TRUE(ReadBytes(folder + L"\\sqlite.db") == CarriedDatabase()) << c.what;
        }
        PressNext();
        EXPECT_EQ(probe->step(), kStepInstallFailed) << c.what;
        EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->installFailedPanel()})
            << c.what;
        EXPECT_EQ(probe->nextButton()->GetLabel(), "Finish") << c.what;
        CloseFrame();
    }
}

// A reinstallation while a virus scanner or the indexer holds the old application from another
// process: a moment is waited out; a file held on is reported as any other failure, the old file
// whole and no temporary left.
TEST_F(InstallTest, ReinstallOverAFileHeldElsewhere) {
    const std::wstring appFailed = L"File ZELTRIX-100.exe not copied \r\n";
    const struct {
        unsigned holdMilliseconds;
        std::wstring log;
        std::wstring errors;
        const char* application;  // what the application file holds afterwards; null: carried
    } cases[] = {
        {300, L"Directory ZELTRIX-100 already exists \r\n" + kFilesWritten, L"", nullptr},
        {10000,
         L"Directory ZELTRIX-100 already exists \r\n" + appFailed +
             L"File copied : sqlite.db (16384)\r\n",
         appFailed, "older version"},
    };
    for (const auto& c : cases) {
        ScratchFolder parent;
        const std::wstring folder = parent / L"ZELTRIX-100";
        CreateDirectoryW(folder.c_str(), nullptr);
        WriteBytes(folder + L"\\ZELTRIX-100.exe", "older version");
        {
            // Held from just before Next; a moment counted from when the new file is begun.
            std::optional<HeldFile> held;
            Install(parent.path(), false, false, [&] {
                held.emplace(folder + L"\\ZELTRIX-100.exe", c.holdMilliseconds,
                             folder + L"\\ZELTRIX-100.exe.*.tmp");
            });
        }
        const std::string what = std::to_string(c.holdMilliseconds) + " ms";
        EXPECT_EQ(LogText(), c.log + kFinished) << what;
        EXPECT_EQ(ErrorText(), c.errors) << what;
        EXPECT_EQ(FolderEntries(folder), kInstalledFiles) << what << ": no temporary left";
        if (c.application) {
            EXPECT_EQ(ReadBytes(folder + L"\\ZELTRIX-100.exe"), c.application) << what;
        } else {
            EXPECT_TRUE(ReadBytes(folder + L"\\ZELTRIX-100.exe") == CarriedAppImage()) << what;
        }
        CloseFrame();
    }
}

}  // namespace
