// Folder chooser, folder check, folder creation and the two carried files.

#include "wizard_fixture.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <wx/dirdlg.h>
#include <wx/testing.h>

#include "payload/payload.h"
#include "tests/common/carried_files.h"

// The folder chooser answered by the test as a user would: a folder picked, then a button.
template <>
class wxExpectModal<wxDirDialog> : public wxExpectModalBase<wxDirDialog> {
  public:
    // The id settles both the answer given and whether the path is used: with wxID_CANCEL the path
    // is held but never put into the dialog.
    explicit wxExpectModal(const wxString& path, int id = wxID_OK) : m_path(path), m_id(id) {}

  protected:
    // What the native dialog does when the user accepts a folder.
    // (The chosen path is protected; a member pointer taken through a derived class reaches it.)
    struct Chooser : wxDirDialog {
        static void Pick(wxDirDialog* dialog, const wxString& path) {
            // Naming m_path through Chooser satisfies the protected access rule, while the pointer
            // itself belongs to wxDirDialogBase. It therefore works on a plain wxDirDialog, which
            // is not a Chooser.
            wxString wxDirDialogBase::*const chosen = &Chooser::m_path;
            dialog->*chosen = path;
        }
    };
    // Runs in place of the real modal loop, and its return value becomes the result of ShowModal.
    // The message and style are recorded for either button, so the test can check them after a
    // cancel too.
    int OnInvoked(wxDirDialog* dialog) const override {
        m_seenMessage = dialog->GetMessage();
        m_seenStyle = dialog->GetWindowStyleFlag();
        if (m_id == wxID_OK) {
            Chooser::Pick(dialog, m_path);
        }
        return m_id;
    }

  public:
    wxString m_path;
    int m_id;
    // Mutable because OnInvoked is const; the test reads both records from its own expectation
    // object once the dialog has been answered.
    mutable wxString m_seenMessage;
    mutable long m_seenStyle = 0;
};

namespace {

// The sizes are written out as literal byte counts, so a carried file of another size needs a new
// text here.
const std::string kFreshLog =
    "Directory ZELTRIX-100 created \r\n"
    "File copied : ZELTRIX-100.exe (666560)\r\n"
    "File copied : sqlite.db (16384)\r\n";

// A folder nobody may write to, root included: a read-only file system when we may mount one.
bool MakeReadOnlyFolder(const std::string& path) {
    // The folder must exist first, as it serves either as the mount point or as the target of
    // chmod.
    std::filesystem::create_directories(path);
    // Root passes over permission bits, so mode 0555 would not stop it; a read-only mount does.
    // The result is false when the mount or chmod is refused, and after a successful mount the
    // caller has to unmount.
    if (geteuid() == 0) {
        return mount("tmpfs", path.c_str(), "tmpfs", MS_RDONLY, "size=1m") == 0;
    }
    return chmod(path.c_str(), 0555) == 0;
}

class InstallActionsTest : public WizardTest {
  protected:
    void SetUp() override {
        WizardTest::SetUp();
        NewFrameInstallingToTemp();
    }
    // Unmounting comes before the base TearDown because a folder that is still a mount point
    // cannot be removed.
    void TearDown() override {
        for (const std::string& mountPoint : mounts) {
            umount(mountPoint.c_str());
        }
        WizardTest::TearDown();
    }
    // The three actions as the installation step runs them, with its gauge range.
    std::vector<int> RunInstallActions() {
        // Log and gauge start afresh, so a test can call this several times. The error text is
        // left alone: a test that compares it must see that it is empty beforehand.
        probe->log()->Clear();
        probe->gauge()->SetRange(2);
        probe->gauge()->SetValue(0);
        std::vector<int> gauge;
        // The folder has to come first, as both files go into it. The later actions run even if an
        // earlier one failed, which lets a test see how each behaves on its own.
        frame->CreateInstallDir();
        gauge.push_back(probe->gauge()->GetValue());
        frame->WriteApplication();
        gauge.push_back(probe->gauge()->GetValue());
        frame->WriteDatabase();
        gauge.push_back(probe->gauge()->GetValue());
        return gauge;
    }
    // Built from the temporary parent, not from the folder text, so it does not fit a test that
    // installs elsewhere, such as into a mounted folder.
    std::string Installed(const std::string& name) const {
        return *parent / ("ZELTRIX-100/" + name);
    }
    std::string LogText() const { return Utf8(probe->log()->GetValue()); }
    std::string ErrorText() const { return Utf8(probe->errorText()->GetValue()); }

    // Holds only folders whose mount succeeded. TearDown goes through the list even when an
    // assertion has ended the test early.
    std::vector<std::string> mounts;
};

// The cases build on each other: the cancelled one expects "/" because the case before it left
// that in the field, not because the cancel put it there.
TEST_F(InstallActionsTest, BrowseTakesTheChosenFolderOnlyOnOk) {
    const struct {
        const char* chosen;
        int button;
        const char* expected;
    } cases[] = {
        {"/srv/some folder", wxID_OK, "/srv/some folder"},
        {"/", wxID_OK, "/"},
        {"/srv/ignored", wxID_CANCEL, "/"},
    };
    frame->ShowStep(kStepOptions);
    Settle();
    for (const auto& c : cases) {
        probe->log()->AppendText("kept");
        const wxExpectModal<wxDirDialog> expectation(c.chosen, c.button);
        {
            // The hook answers dialogs only while it lives, so the inner block confines it to this
            // one click.
            wxTestingModalHook hook;
            hook.AddExpectation(expectation);
            Click(probe->browseButton());
            // Fails the case if the click opened no folder dialog, which an unchanged field alone
            // would not reveal.
            hook.CheckUnmetExpectations();
        }
        EXPECT_EQ(probe->dirText()->GetValue(), c.expected);
        EXPECT_EQ(expectation.m_seenMessage, "Choose a directory");
        // Masked, so that further style bits may be set as long as the default ones are all there.
        EXPECT_EQ(expectation.m_seenStyle & wxDD_DEFAULT_STYLE, wxDD_DEFAULT_STYLE);
        EXPECT_TRUE(probe->errorText()->IsEmpty());
        EXPECT_EQ(probe->log()->GetValue(), "kept");
        probe->log()->Clear();
    }
}

TEST_F(InstallActionsTest, FolderCheckNamesEveryMissingFolder) {
    // A path that exists but is not a folder must be reported just like one that is absent.
    WriteFile(*parent / "plain-file", "x");
    const struct {
        std::string folderText;
        bool desktopPresent;
        bool result;
        std::string errors;
    } cases[] = {
        {parent->path(), true, true, ""},
        {parent->path() + "/", true, true, ""},
        {*parent / "missing", true, false,
         "Directory not exists : " + *parent / "missing" + "\r\n"},
        {*parent / "plain-file", true, false,
         "Directory not exists : " + *parent / "plain-file" + "\r\n"},
        {"", true, false, "Directory not exists : \r\n"},
        {parent->path(), false, false, "Directory not exists : " + desktop + "\r\n"},
        {*parent / "missing", false, false,
         "Directory not exists : " + *parent / "missing" + "\r\nDirectory not exists : " + desktop +
             "\r\n"},
    };
    // The desktop folder is made or removed for each case, so no case depends on the one before.
    // When both folders are missing, the chosen one is named first and the desktop second.
    for (const auto& c : cases) {
        if (c.desktopPresent) {
            std::filesystem::create_directories(desktop);
        } else {
            std::filesystem::remove_all(desktop);
        }
        // Stale text shows that the check replaces the error text instead of adding to it, and
        // empties it when both folders are found.
        probe->errorText()->SetValue("left from before\r\n");
        probe->dirText()->SetValue(wxString::FromUTF8(c.folderText));
        EXPECT_EQ(frame->CheckInstallDir(), c.result) << c.folderText;
        EXPECT_EQ(ErrorText(), c.errors) << c.folderText;
    }
}

TEST_F(InstallActionsTest, FreshInstallWritesBothCarriedFilesWhole) {
    // The gauge reads 1 after the folder and 2 after the program, then stays at 2, the end of its
    // range, after the database.
    EXPECT_EQ(RunInstallActions(), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(LogText(), kFreshLog);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary files.
    EXPECT_TRUE(ReadFile(Installed("ZELTRIX-100.exe")) == CarriedAppImage());
    EXPECT_TRUE(ReadFile(Installed("sqlite.db")) == CarriedDatabase());
    EXPECT_EQ(ListDir(*parent / "ZELTRIX-100"),
              (std::vector<std::string>{"ZELTRIX-100.exe", "sqlite.db"}))
        << "no temporary file is left";
    // The program keeps its run bits, so the link to it can start it; the database has none.
    const mode_t mask = umask(0);
    // The mask can only be read by setting another, so it is put back at once. With a mask of 022
    // the program is expected at 0755 and the database at 0644.
    umask(mask);
    const struct { const char* name; mode_t mode; } files[] = {
        {"ZELTRIX-100.exe", 0777 & ~mask},
        {"sqlite.db", 0666 & ~mask},
    };
    for (const auto& f : files) {
        struct stat info;
        ASSERT_EQ(stat(Installed(f.name).c_str(), &info), 0) << f.name;
        EXPECT_EQ(info.st_mode & 0777, f.mode) << f.name;
    }
    EXPECT_TRUE(probe->errorText()->IsEmpty());
    EXPECT_TRUE(log->errors.empty());
}

TEST_F(InstallActionsTest, ReinstallReplacesLongerOldFilesWhole) {
    std::filesystem::create_directories(*parent / "ZELTRIX-100");
    // Both old files are longer than the new ones, so overwriting without truncation would show:
    // the database would keep 40000 - 16384 = 23616 old bytes at its end.
    WriteFile(Installed("ZELTRIX-100.exe"), std::string(kAppImageSize + 5000, 'o'));
    WriteFile(Installed("sqlite.db"), std::string(40000, 'o'));

    EXPECT_EQ(RunInstallActions(), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(LogText(),
              "Directory ZELTRIX-100 already exists \r\n"
              "File copied : ZELTRIX-100.exe (666560)\r\n"
              "File copied : sqlite.db (16384)\r\n");
    EXPECT_TRUE(ReadFile(Installed("ZELTRIX-100.exe")) == CarriedAppImage());
    EXPECT_TRUE(ReadFile(Installed("sqlite.db")) == CarriedDatabase());
}

TEST_F(InstallActionsTest, TrailingSeparatorsOfTheFolderText) {
    const struct { std::string suffix; } cases[] = {{"/"}, {"//"}};
    for (const auto& c : cases) {
        probe->dirText()->SetValue(wxString::FromUTF8(parent->path() + c.suffix));
        EXPECT_EQ(RunInstallActions(), (std::vector<int>{1, 2, 2})) << c.suffix;
        EXPECT_EQ(LogText(), kFreshLog) << c.suffix;
        EXPECT_TRUE(ReadFile(Installed("sqlite.db")) == CarriedDatabase()) << c.suffix;
        // Without this the next case would log "already exists" instead of the fresh text.
        std::filesystem::remove_all(*parent / "ZELTRIX-100");
    }
}

// Faults the wizard must report as such: nothing half-written, no success claimed.
TEST_F(InstallActionsTest, FailuresAreReportedAndLeaveNothingHalfWritten) {
    const std::string readOnly = *parent / "read-only";
    const bool canMakeReadOnly = MakeReadOnlyFolder(readOnly);
    // Only root's folder is a mount; the one made with chmod needs no unmounting.
    if (geteuid() == 0 && canMakeReadOnly) {
        mounts.push_back(readOnly);
    }
    const struct {
        const char* what;
        std::string folderText;
        // Sets the obstacle in place after the previous case's leftovers are gone.
        std::function<void()> prepare;
        std::string log;
        std::vector<int> gauge;
        // True demands at least one error from the library; false leaves the matter unchecked.
        bool libraryReports;
    } cases[] = {
        {"read-only parent",
         readOnly,
         [] {},
         "Directory ZELTRIX-100 not created \r\n"
         "File ZELTRIX-100.exe not copied \r\n"
         "File sqlite.db not copied \r\n",
         {1, 1, 1},
         true},
        {"a file where the folder should be",
         parent->path(),
         [this] { WriteFile(*parent / "ZELTRIX-100", "plain file"); },
         "Directory ZELTRIX-100 not created \r\n"
         "File ZELTRIX-100.exe not copied \r\n"
         "File sqlite.db not copied \r\n",
         {1, 1, 1},
         true},
        {"a folder where the application should be",
         parent->path(),
         [this] { std::filesystem::create_directories(Installed("ZELTRIX-100.exe")); },
         "Directory ZELTRIX-100 already exists \r\n"
         "File ZELTRIX-100.exe not copied \r\n"
         "File copied : sqlite.db (16384)\r\n",
         {1, 1, 2},
         false},
    };
    for (const auto& c : cases) {
        if (c.folderText == readOnly && !canMakeReadOnly) {
            NoteCaseSkipped(c.what, "no read-only folder can be made here");
            continue;
        }
        // Clears a file as well as a folder of this name, since the cases leave either behind.
        std::filesystem::remove_all(*parent / "ZELTRIX-100");
        c.prepare();
        log->errors.clear();
        probe->dirText()->SetValue(wxString::FromUTF8(c.folderText));
        // The chosen parent itself is present in every case, so the check passes and the fault is
        // met by the actions. The call also empties the error text, keeping the previous case's
        // failures out of the comparison below.
        ASSERT_TRUE(frame->CheckInstallDir()) << c.what;
        EXPECT_EQ(RunInstallActions(), c.gauge) << c.what;
        EXPECT_EQ(LogText(), c.log) << c.what;
        // Every failure line also stands on the failed page.
        std::string failures;
        for (const std::string& line : {std::string("Directory ZELTRIX-100 not created \r\n"),
                                        std::string("File ZELTRIX-100.exe not copied \r\n"),
                                        std::string("File sqlite.db not copied \r\n")}) {
            // The expected error text is drawn from the expected log. In the last case only the
            // program's line is a failure, so that single line must stand on the failed page.
            if (c.log.find(line) != std::string::npos) {
                failures += line;
            }
        }
        EXPECT_EQ(ErrorText(), failures) << c.what;
        if (c.libraryReports) {
            EXPECT_FALSE(log->errors.empty()) << c.what << ": the file layer reports its failure";
        }
        // The name may belong to a plain file or to nothing at all, and then there is no folder to
        // list.
        if (IsDir(*parent / "ZELTRIX-100")) {
            for (const std::string& name : ListDir(*parent / "ZELTRIX-100")) {
                EXPECT_EQ(name.find(".tmp"), std::string::npos) << c.what << ": " << name;
            }
        }
    }
    // Counts the skipped cases against the whole table, so a run that tried none of them is not
    // taken for a pass.
    SKIP_IF_EVERY_CASE_SKIPPED(std::size(cases));
}

// A full disk in the middle of the application: the old file stays as it was.
TEST_F(InstallActionsTest, FullDiskKeepsTheOlderInstalledFile) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs a small private file system: " << PrivateOptFailure();
    }
    const std::string small = *parent / "small";
    std::filesystem::create_directories(small);
    ASSERT_EQ(mount("tmpfs", small.c_str(), "tmpfs", 0, "size=4m"), 0);
    // Recorded straight after the mount, so a later failure still gets it unmounted.
    mounts.push_back(small);
    std::filesystem::create_directories(small + "/ZELTRIX-100");
    WriteFile(small + "/ZELTRIX-100/ZELTRIX-100.exe", "older installed version");

    // The folder check is not run here; the actions take the folder from this field themselves.
    probe->dirText()->SetValue(small);
    EXPECT_EQ(RunInstallActions(), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(LogText(),
              "Directory ZELTRIX-100 already exists \r\n"
              "File ZELTRIX-100.exe not copied \r\n"
              "File copied : sqlite.db (16384)\r\n");
    EXPECT_EQ(ReadFile(small + "/ZELTRIX-100/ZELTRIX-100.exe"), "older installed version");
    EXPECT_TRUE(ReadFile(small + "/ZELTRIX-100/sqlite.db") == CarriedDatabase());
    // The exact listing also rules out a leftover temporary file under whatever name.
    EXPECT_EQ(ListDir(small + "/ZELTRIX-100"),
              (std::vector<std::string>{"ZELTRIX-100.exe", "sqlite.db"}));
    EXPECT_EQ(ErrorText(), "File ZELTRIX-100.exe not copied \r\n");
}

}  // namespace
