// Removal from the fixed folder /opt/ZELTRIX-100 (a private, empty /opt in every test process).

#include "wizard_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/common/expected_logs.h"

namespace {

// Runs the wizard's removal on prepared contents of the application folder and compares the log
// text, the files left behind and the shortcut folders with what is expected. The helpers lay out
// files and links first; RunRemoval then opens a window, sends Next from the confirmation page and
// hands back the log. The application folder is shared by the whole process, so OptFolderTest
// clears it around each test, while the shortcuts lie under the test's own temporary home.
const std::string kFolder = "/opt/ZELTRIX-100";

class RemovalActionsTest : public OptFolderTest {
  protected:
    // The removal step as the driver runs it: from the confirmation page, Next.
    std::string RunRemoval() {
        NewFrame();
        probe->SetStep(kStepRemoveConfirm);
        wxCommandEvent next(wxEVT_BUTTON, ID_NEXT);
        next.SetEventObject(probe->nextButton());
        // ProcessWindowEvent returns only after the handler has run, so the removal is over when
        // the checks below read the gauge and the log.
        probe->nextButton()->ProcessWindowEvent(next);
        EXPECT_EQ(probe->step(), kStepRemoving);
        // The gauge ends full at 4 in every scenario, even when nothing is installed.
        EXPECT_EQ(probe->removeGauge()->GetRange(), 4);
        EXPECT_EQ(probe->removeGauge()->GetValue(), 4);
        return Utf8(probe->removeLog()->GetValue());
    }
    // The folder is made even for an empty list, and each file gets its own name as content.
    void InstallFiles(std::initializer_list<const char*> names) {
        std::filesystem::create_directories(kFolder);
        for (const char* name : names) {
            WriteFile(kFolder + "/" + name, name);
        }
    }
    void InstallLinks() {
        WriteFile(desktop + "/ZELTRIX(100).desktop", "[Desktop Entry]\n");
        WriteFile(startMenu + "/ZELTRIX(100).desktop", "[Desktop Entry]\n");
    }
    // The outcome must bring its own line end, as the two lines are joined with nothing between
    // them. The desktop link comes first, as in the log.
    std::string LinkLines(const char* outcome) const {
        return "File " + desktop + "/ZELTRIX(100).desktop" + outcome + "File " + startMenu +
               "/ZELTRIX(100).desktop" + outcome;
    }
};

constexpr const char* kCompleted = expected_log::kRemovalCompleted;

TEST_F(RemovalActionsTest, CompleteInstallationIsRemovedWhole) {
    InstallFiles({"ZELTRIX-100.exe", "sqlite.db"});
    InstallLinks();
    EXPECT_EQ(RunRemoval(), expected_log::kFilesRemoved + LinkLines(" removed !\r\n") + kCompleted);
    EXPECT_FALSE(Exists(kFolder));
    EXPECT_TRUE(ListDir(desktop).empty());
    EXPECT_TRUE(ListDir(startMenu).empty());
    EXPECT_TRUE(log->errors.empty());
}

TEST_F(RemovalActionsTest, RemovesOnlyWhatTheWizardNames) {
    const std::string outside = *home / "outside.db";
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::string lines;
        std::vector<std::string> left;  // what stays in the folder
    } cases[] = {
        {"the application's own text file too",
         [this] {
             InstallFiles({"ZELTRIX-100.exe", "ZELTRIX-100.txt", "sqlite.db"});
         },
         "File ZELTRIX-100.exe removed \r\nFile ZELTRIX-100.txt removed \r\n"
         "File sqlite.db removed \r\nDirectory ZELTRIX-100 removed \r\n",
         {}},
        {"extra files survive",
         [this] {
             // my-notes.txt is not among the three names the removal tries, so it stays, and the
             // folder that still holds it is logged as not removed.
             InstallFiles({"ZELTRIX-100.exe", "sqlite.db", "my-notes.txt"});
         },
         "File ZELTRIX-100.exe removed \r\nFile ZELTRIX-100.txt not existing \r\n"
         "File sqlite.db removed \r\nDirectory ZELTRIX-100 not removed \r\n",
         {"my-notes.txt"}},
        {"a folder named like the application",
         [this] {
             InstallFiles({"sqlite.db"});
             // A directory under the program's name is logged as not existing and left alone,
             // which in turn keeps the parent folder.
             std::filesystem::create_directories(kFolder + "/ZELTRIX-100.exe");
         },
         "File ZELTRIX-100.exe not existing \r\nFile ZELTRIX-100.txt not existing \r\n"
         "File sqlite.db removed \r\nDirectory ZELTRIX-100 not removed \r\n",
         {"ZELTRIX-100.exe"}},
        {"a database that links elsewhere goes as a link",
         [this, outside] {
             InstallFiles({"ZELTRIX-100.exe"});
             WriteFile(outside, "the user's own data");
             // The removal must delete the link without following it; the check after the loop
             // reads the target.
             std::filesystem::create_symlink(outside, kFolder + "/sqlite.db");
         },
         "File ZELTRIX-100.exe removed \r\nFile ZELTRIX-100.txt not existing \r\n"
         "File sqlite.db removed \r\nDirectory ZELTRIX-100 removed \r\n",
         {}},
        {"nothing installed", [] {}, "Directory ZELTRIX-100 not existing \r\n", {}},
    };
    for (const auto& c : cases) {
        // What one case leaves in the folder would otherwise leak into the next.
        std::filesystem::remove_all(kFolder);
        c.prepare();
        const std::string removalLog = RunRemoval();
        EXPECT_EQ(removalLog, c.lines + LinkLines(" not existing !\r\n") + kCompleted) << c.what;
        // ListDir gives an empty list for a missing folder too, so only the directory line in the
        // log tells a removed folder from an emptied one.
        EXPECT_EQ(ListDir(kFolder), c.left) << c.what;
        frame->Destroy();
    }
    EXPECT_EQ(ReadFile(outside), "the user's own data");
}

TEST_F(RemovalActionsTest, SecondRemovalFindsNothing) {
    InstallFiles({"ZELTRIX-100.exe", "sqlite.db"});
    InstallLinks();
    RunRemoval();
    // RunRemoval points frame at a new window, and TearDown destroys only the one it finds there,
    // so the first window has to go here.
    frame->Destroy();
    EXPECT_EQ(RunRemoval(), "Directory ZELTRIX-100 not existing \r\n" +
                                LinkLines(" not existing !\r\n") + kCompleted);
}

TEST_F(RemovalActionsTest, ShortcutProblemsGiveTheirOwnLines) {
    const struct {
        const char* what;
        std::function<void()> prepare;
        // A function, so that LinkLines reads the shortcut paths when the case runs, after any
        // Restart.
        std::function<std::string()> lines;
    } cases[] = {
        {"shortcut folders missing: no line for them",
         [this] {
             std::filesystem::remove_all(desktop);
             std::filesystem::remove_all(startMenu);
         },
         [] { return std::string(); }},
        {"no home folder: no line for them", [] { unsetenv("HOME"); },
         [] { return std::string(); }},
        {"a folder where a shortcut should be",
         [this] { std::filesystem::create_directories(desktop + "/ZELTRIX(100).desktop"); },
         [this] { return LinkLines(" not existing !\r\n"); }},
    };
    for (const auto& c : cases) {
        // The first case runs on what SetUp made; the later ones follow a case that deleted the
        // shortcut folders or unset HOME.
        if (&c != &cases[0]) {
            Restart();
        }
        c.prepare();
        EXPECT_EQ(RunRemoval(), "Directory ZELTRIX-100 not existing \r\n" + c.lines() + kCompleted)
            << c.what;
    }
}

}  // namespace
