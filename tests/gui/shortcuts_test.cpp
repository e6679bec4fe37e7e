// The two link actions on the window: their log lines, the gauge, and the links they leave.

#include "wizard_fixture.h"

#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace {

// Calls the two link actions directly on a window, without walking through the wizard's steps, and
// checks the log, the gauge and the desktop entries written under the temporary home. SetUp puts
// the gauge at 2 of 4, the range of an installation with both shortcuts, so each link call has one
// step left to take. One failure case mounts a read-only file system over the desktop folder, and
// TearDown must unmount it before that folder can be deleted.
class ShortcutsTest : public WizardTest {
  protected:
    void SetUp() override {
        WizardTest::SetUp();
        NewFrameInstallingToTemp();
        probe->gauge()->SetRange(4);
        probe->gauge()->SetValue(2);
    }
    void TearDown() override {
        if (!mounted.empty()) {
            umount(mounted.c_str());
            // An empty path marks that nothing is mounted, so a further TearDown does not unmount
            // twice.
            mounted.clear();
        }
        WizardTest::TearDown();
    }
    std::string LogText() const { return Utf8(probe->log()->GetValue()); }
    std::string mounted;
};

TEST_F(ShortcutsTest, BothLinksPointAtTheInstalledProgram) {
    frame->CreateDesktopLink();
    EXPECT_EQ(probe->gauge()->GetValue(), 3);
    frame->CreateStartMenuLink();
    EXPECT_EQ(probe->gauge()->GetValue(), 4);
    EXPECT_EQ(LogText(),
              "Desktop shortcut created (0) !!\r\n"
              "Startmenu shortcut created (0) !!\r\n");

    const std::string installDir = *parent / "ZELTRIX-100";
    for (const std::string& folder : {desktop, startMenu}) {
        const std::string entry = ReadFile(folder + "/ZELTRIX(100).desktop");
        // Only the Exec value is in quotes; Path and Icon carry the bare path.
        EXPECT_NE(entry.find("Exec=\"" + installDir + "/ZELTRIX-100.exe\"\n"), std::string::npos)
            << entry;
        EXPECT_NE(entry.find("Path=" + installDir + "\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("Icon=" + installDir + "/ZELTRIX-100.exe\n"), std::string::npos);
        EXPECT_NE(entry.find("Comment=J. Dravik Hardware/Software Engineering\n"),
                  std::string::npos);
    }
}

TEST_F(ShortcutsTest, FolderTextIsNotTrimmedForTheLink) {
    // The folder text is joined as it stands: a parent ending in "/" followed by "/ZELTRIX-100"
    // gives the double slash expected below.
    probe->dirText()->SetValue(parent->path() + "/");
    frame->CreateDesktopLink();
    const std::string entry = ReadFile(desktop + "/ZELTRIX(100).desktop");
    EXPECT_NE(entry.find("Exec=\"" + parent->path() + "//ZELTRIX-100/ZELTRIX-100.exe\""),
              std::string::npos)
        << entry;
}

TEST_F(ShortcutsTest, FailedLinksAreReportedAndTheGaugeStillMoves) {
    const struct {
        const char* what;
        std::function<bool()> prepare;  // false: this case cannot be made here
        const char* lines;
    } cases[] = {
        {"no home folder to find the shortcuts in", [] { return unsetenv("HOME") == 0; },
         "Desktop shortcut not created (-2147024893) !!\r\n"
         "Startmenu shortcut not created (-2147024893) !!\r\n"},
        // The applications folder is made where it is missing, as on a fresh account; the
        // desktop folder is not.
        {"shortcut folders missing",
         [this] {
             // remove_all returns how many entries it deleted, so a count above 0 proves the
             // folder was there to lose.
             return std::filesystem::remove_all(desktop) > 0 &&
                    std::filesystem::remove_all(startMenu) > 0;
         },
         "Desktop shortcut not created (-2147024893) !!\r\n"
         "Startmenu shortcut created (0) !!\r\n"},
        {"desktop refuses the write",
         [this] {
             // Mounting needs root, and root is not held back by permission bits, so the refusal
             // comes from a read-only mount.
             if (geteuid() != 0 ||
                 mount("tmpfs", desktop.c_str(), "tmpfs", MS_RDONLY, "size=1m") != 0) {
                 return false;
             }
             // Set only after the mount succeeded, so TearDown never unmounts a plain folder.
             mounted = desktop;
             return true;
         },
         "Desktop shortcut not created (-2147024891) !!\r\n"
         "Startmenu shortcut created (0) !!\r\n"},
    };
    for (const auto& c : cases) {
        if (&c != &cases[0]) {
            Restart();
        }
        if (c.prepare()) {
            frame->CreateDesktopLink();
            frame->CreateStartMenuLink();
            EXPECT_EQ(LogText(), c.lines) << c.what;
            // A failed link counts like a made one: 2 from SetUp plus one for each call gives 4.
            EXPECT_EQ(probe->gauge()->GetValue(), 4) << c.what;
            EXPECT_TRUE(probe->errorText()->IsEmpty()) << c.what << ": a link is no failed install";
            // With HOME unset, an empty folder name joined to the file name would put the link in
            // the root directory.
            EXPECT_FALSE(Exists("/ZELTRIX(100).desktop")) << c.what;
        }
    }
}

}  // namespace
