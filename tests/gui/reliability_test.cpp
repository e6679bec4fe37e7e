// Faults and awkward input on the real wizard: nothing lost, no success claimed that did not
// happen, nothing deleted that the wizard does not name.

#include "wizard_fixture.h"

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>

#include <wx/app.h>
#include <wx/strconv.h>

#include "payload/payload.h"
#include "tests/platform/desktop_entry_reader.h"

namespace {

// Drives the real frame through installs and removals in folders that are full, read-only,
// vanished, oddly named or linked, then compares the log, the step reached and the files on disk.
// InstallFrom makes a frame, jumps to the options page and presses Next up to twice. A test that
// needs another frame destroys the old one and processes idle events first. Mounts are recorded in
// the fixture and undone in TearDown before /opt is cleared. DbImage passes the length explicitly,
// so zero bytes in the embedded database do not cut the copy short.
std::string DbImage() {
    return std::string(reinterpret_cast<const char*>(kProfileDbImage), kProfileDbImageSize);
}

class ReliabilityTest : public WizardTest {
  protected:
    // Starts each test without an earlier installation, and touches /opt only when it is the
    // private one.
    void SetUp() override {
        WizardTest::SetUp();
        if (PrivateOptAvailable()) {
            std::filesystem::remove_all("/opt/ZELTRIX-100");  // a link goes, not what it names
        }
    }
    void TearDown() override {
        // Unmounts in reverse order, since a later mount may lie on top of or inside an earlier
        // one. This has to come before remove_all, which could neither empty a read-only mount nor
        // delete a folder that is still a mount point.
        for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
            umount2(it->c_str(), MNT_DETACH);
        }
        if (PrivateOptAvailable()) {
            std::filesystem::remove_all("/opt/ZELTRIX-100");
        }
        WizardTest::TearDown();
    }
    // Returns false when the test does not run as root or the system refuses the mount, so the
    // caller can skip its case. Only a mount that succeeded is recorded, so TearDown undoes
    // nothing the test did not do itself.
    bool Mount(const std::string& where, unsigned long flags, const char* options) {
        std::filesystem::create_directories(where);
        if (geteuid() != 0 || mount("tmpfs", where.c_str(), "tmpfs", flags, options) != 0) {
            return false;
        }
        mounts.push_back(where);
        return true;
    }
    // Hands the event straight to the button's handlers, which have run by the time this returns;
    // the step can be read at once.
    void Press(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    // From the options page: Install, then Next; returns the step the wizard ends on.
    int InstallFrom(const std::string& folder, bool links) {
        // The frame stays open for the caller to inspect, and the caller has to destroy it before
        // the next call.
        NewFrame();
        probe->dirText()->SetValue(wxString::FromUTF8(folder));
        probe->desktopCheck()->SetValue(links);
        probe->startMenuCheck()->SetValue(links);
        probe->SetStep(kStepOptions);
        Press(probe->nextButton());
        // A refused folder keeps the wizard from the installing step; returning here avoids a
        // second Next on the wrong page.
        if (probe->step() != kStepInstalling) {
            return probe->step();
        }
        Press(probe->nextButton());
        // The tests expect 8 after a good install and 11 after a failed one.
        return probe->step();
    }
    std::string LogText() const { return Utf8(probe->log()->GetValue()); }

    // Mount points in the order they were made; TearDown depends on that order.
    std::vector<std::string> mounts;
};

// The log lines of two good copies; tests put the directory line before them and the shortcut and
// closing lines after.
const std::string kGoodFiles =
    "File copied : ZELTRIX-100.exe (666560)\r\n"
    "File copied : sqlite.db (16384)\r\n";

TEST_F(ReliabilityTest, FailedInstallEndsOnTheNotCompletedPage) {
    const struct {
        const char* what;
        // A function rather than a string, so each file system is mounted only when its case has
        // its turn.
        std::function<std::string()> folder;  // empty: this case cannot be made here
        std::string log;
    } cases[] = {
        {"disk full in the middle of the application",
         [this] {
             const std::string small = *parent / "small";
             if (!Mount(small, 0, "size=4m")) {
                 return std::string();
             }
             // With the folder and an older program already there, the log must open with "already
             // exists", and the failing copy meets an existing file of the same name.
             std::filesystem::create_directories(small + "/ZELTRIX-100");
             WriteFile(small + "/ZELTRIX-100/ZELTRIX-100.exe", "older version");
             return small;
         },
         "Directory ZELTRIX-100 already exists \r\nFile ZELTRIX-100.exe not copied \r\n"
         "File copied : sqlite.db (16384)\r\n"},
        {"read-only parent",
         [this] {
             // Mounting takes root, and root is not stopped by permission bits; a read-only file
             // system refuses root as well.
             const std::string readOnly = *parent / "read-only";
             return Mount(readOnly, MS_RDONLY, "size=1m") ? readOnly : std::string();
         },
         "Directory ZELTRIX-100 not created \r\nFile ZELTRIX-100.exe not copied \r\n"
         "File sqlite.db not copied \r\n"},
    };
    for (const auto& c : cases) {
        const std::string folder = c.folder();
        // One case that cannot be set up does not keep the others from running.
        if (folder.empty()) {
            NoteCaseSkipped(c.what, "cannot mount a file system here: " + PrivateOptFailure());
            continue;
        }
        EXPECT_EQ(InstallFrom(folder, false), 11) << c.what;
        // The log closes with "Installation finished !" even after failed copies, so the failure
        // has to be read from the step, the page and the error text.
        EXPECT_EQ(LogText(), c.log + "\r\n Installation finished !\r\n") << c.what;
        EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->installFailedPanel()});
        EXPECT_EQ(probe->nextButton()->GetLabel(), "Finish");
        EXPECT_FALSE(probe->errorText()->IsEmpty()) << c.what;
        // Finds temporary or partly written files under other names. The read-only case never gets
        // the folder, hence the condition.
        if (IsDir(folder + "/ZELTRIX-100")) {
            for (const std::string& name : ListDir(folder + "/ZELTRIX-100")) {
                EXPECT_TRUE(name == "ZELTRIX-100.exe" || name == "sqlite.db") << name;
            }
        }
        // Destroy only schedules a top-level window for deletion; idle processing carries it out,
        // so the old frame is gone before the next one is made.
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    SKIP_IF_EVERY_CASE_SKIPPED(std::size(cases));
}

TEST_F(ReliabilityTest, ParentRemovedAfterTheCheck) {
    const std::string gone = *parent / "gone";
    std::filesystem::create_directories(gone);
    NewFrame();
    probe->dirText()->SetValue(gone);
    // The check has to pass while the folder still exists; only then is it removed, which leaves
    // the copying itself to meet the missing parent.
    ASSERT_TRUE(frame->CheckInstallDir());
    std::filesystem::remove(gone);
    // Goes straight to the installing step, so the folder is not checked again by way of the
    // options page.
    probe->SetStep(kStepInstalling);
    frame->ShowStep(kStepInstalling);
    // The shortcut boxes are left as the frame set them, and the log shows a desktop shortcut but
    // none for the start menu. The desktop line appears although no file was copied.
    EXPECT_EQ(LogText(),
              "Directory ZELTRIX-100 not created \r\nFile ZELTRIX-100.exe not copied \r\n"
              "File sqlite.db not copied \r\n"
              "Desktop shortcut created (0) !!\r\n"
              "\r\n Installation finished !\r\n");
    Press(probe->nextButton());
    EXPECT_EQ(probe->step(), kStepInstallFailed);
    // The wizard may create ZELTRIX-100, but must not bring back a parent that is gone.
    EXPECT_FALSE(Exists(gone));
}

TEST_F(ReliabilityTest, AwkwardFolderNamesInstallLikeAnyOther) {
    // Each name stays below the usual limit of 255 bytes for one name, while three of them nested
    // give a path of more than 600 characters.
    const std::string longName(200, 'n');
    const struct {
        const char* what;
        std::string folder;     // parent as shown in the folder text
        std::string installed;  // where the files land
    } cases[] = {
        {"spaces", *parent / "with some spaces", *parent / "with some spaces/ZELTRIX-100"},
        {"non-ASCII", *parent / "Ünïcode ñ 日本", *parent / "Ünïcode ñ 日本/ZELTRIX-100"},
        {"doubled trailing separator", parent->path() + "//", parent->path() + "/ZELTRIX-100"},
        {"deep path", *parent / (longName + "/" + longName + "/" + longName),
         *parent / (longName + "/" + longName + "/" + longName + "/ZELTRIX-100")},
    };
    for (const auto& c : cases) {
        std::filesystem::create_directories(c.folder);
        EXPECT_EQ(InstallFrom(c.folder, true), 8) << c.what;
        EXPECT_EQ(LogText(), "Directory ZELTRIX-100 created \r\n" + kGoodFiles +
                                 "Desktop shortcut created (0) !!\r\n"
                                 "Startmenu shortcut created (0) !!\r\n"
                                 "\r\n Installation finished !\r\n")
            << c.what;
        EXPECT_EQ(ReadFile(c.installed + "/sqlite.db"), DbImage()) << c.what;
        frame->Destroy();
        wxTheApp->ProcessIdle();
        std::filesystem::remove_all(c.installed);
    }
}

TEST_F(ReliabilityTest, PathBeyondTheSystemLimitIsReportedNotCrashed) {
    // Folders of 250 characters, nested until the files' names no longer fit in PATH_MAX.
    std::string folder = parent->path();
    // Each turn adds 251 characters, a slash and 250 letters. The last piece then brings the
    // folder to 4083, so that with the 12 of "/ZELTRIX-100" it is 4095, the longest path that fits
    // PATH_MAX with its closing zero. From a parent of 20 characters, 16 turns give 4036, and the
    // last piece is a slash and 46 letters.
    while (folder.size() + 251 + std::string("/ZELTRIX-100").size() < 4095) {
        folder += "/" + std::string(250, 'd');
    }
    folder += "/" + std::string(4095 - folder.size() - std::string("/ZELTRIX-100").size() - 1, 'e');
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    EXPECT_EQ(InstallFrom(folder, false), 11);
    EXPECT_EQ(LogText(),
              "Directory ZELTRIX-100 created \r\nFile ZELTRIX-100.exe not copied \r\n"
              "File sqlite.db not copied \r\n\r\n Installation finished !\r\n");
    // The directory itself still fits and is created, but no part of a file may appear in it.
    EXPECT_TRUE(ListDir(folder + "/ZELTRIX-100").empty());
}

TEST_F(ReliabilityTest, NonAsciiHomeFindsItsShortcutFolders) {
    const std::string unicodeHome = *parent / "Ünïcode ñ 日本 home";
    std::filesystem::create_directories(unicodeHome + "/Desktop");
    std::filesystem::create_directories(unicodeHome + "/.local/share/applications");
    // HOME has to be changed before InstallFrom makes its frame and creates the shortcuts.
    setenv("HOME", unicodeHome.c_str(), 1);
    std::filesystem::create_directories(*parent / "p");
    EXPECT_EQ(InstallFrom(*parent / "p", true), 8);
    EXPECT_TRUE(Exists(unicodeHome + "/Desktop/ZELTRIX(100).desktop"));
    EXPECT_TRUE(Exists(unicodeHome + "/.local/share/applications/ZELTRIX(100).desktop"));
}

// Folder names whose bytes are not UTF-8, from HOME, from user-dirs.dirs or from the chooser:
// the folder check and the links see the folders that wx's file functions see.
TEST_F(ReliabilityTest, FolderNamesThatAreNotUtf8AreTheSameFolderEverywhere) {
    // None of these names is valid UTF-8: \xe9 and \xff are stray bytes, \xc3 needs a continuation
    // byte and gets "(", and \xed\xa0\x80 would be a surrogate. The "a" in "Bur\xe9\x61u" is
    // written as \x61 because a plain letter a would be read as one more digit of the escape
    // before it.
    const struct {
        const char* what;
        std::string home;         // relative to the parent folder
        std::string userDirs;     // XDG_DESKTOP_DIR line's value; empty: no user-dirs.dirs
        std::string desktop;      // relative to the parent folder
        std::string installInto;  // relative to the parent folder
    } cases[] = {
        {"HOME", "h\xe9me \xff", "", "h\xe9me \xff/Desktop", "p"},
        {"user-dirs.dirs under HOME", "home1", "$HOME/Bur\xe9\x61u", "home1/Bur\xe9\x61u", "p"},
        {"user-dirs.dirs absolute", "home2", "ABS/d\xc3(sk", "d\xc3(sk", "p"},
        {"installation parent", "home3", "", "home3/Desktop", "p\xe9re \xed\xa0\x80"},
    };
    for (const auto& c : cases) {
        const std::string home = *parent / c.home;
        const std::string desktopFolder = *parent / c.desktop;
        std::filesystem::create_directories(home + "/.local/share/applications");
        std::filesystem::create_directories(desktopFolder);
        if (!c.userDirs.empty()) {
            std::filesystem::create_directories(home + "/.config");
            std::string value = c.userDirs;
            // Searching from position 0 only makes this a test of the prefix. The parent folder is
            // known only at run time, so "ABS/d\xc3(sk" becomes the parent's path followed by
            // "d\xc3(sk"; a value with $HOME is written as it is, for the wizard to expand.
            if (value.rfind("ABS/", 0) == 0) {
                value = *parent / value.substr(4);
            }
            WriteFile(home + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + value + "\"\n");
        }
        setenv("HOME", home.c_str(), 1);
        const std::string folder = *parent / c.installInto;
        std::filesystem::create_directories(folder);

        NewFrame();
        // InstallFrom cannot be used here: its FromUTF8 gives an empty string for such bytes,
        // while the file name conversion can carry them.
        probe->dirText()->SetValue(wxString(folder.c_str(), *wxConvFileName));
        probe->desktopCheck()->SetValue(true);
        probe->startMenuCheck()->SetValue(true);
        probe->SetStep(kStepOptions);
        Press(probe->nextButton());
        EXPECT_EQ(Utf8(probe->errorText()->GetValue()), "") << c.what;
        EXPECT_EQ(probe->step(), kStepInstalling) << c.what;
        Press(probe->nextButton());
        EXPECT_EQ(probe->step(), kStepInstalled) << c.what << "\n" << LogText();
        // Compared inside EXPECT_TRUE so that a difference does not print the whole database.
        EXPECT_TRUE(ReadFile(folder + "/ZELTRIX-100/sqlite.db") == DbImage()) << c.what;
        for (const std::string& link : {desktopFolder + "/ZELTRIX(100).desktop",
                                        home + "/.local/share/applications/ZELTRIX(100).desktop"}) {
            std::map<std::string, std::string> values;
            EXPECT_TRUE(platform_test::ReadDesktopEntry(ReadFile(link), values)) << c.what;
            std::vector<std::string> argv;
            // Reading the command back into arguments checks what would be run, not merely how the
            // line is written.
            EXPECT_TRUE(platform_test::CommandOfEntry(values, argv)) << c.what;
            EXPECT_EQ(argv, std::vector<std::string>{folder + "/ZELTRIX-100/ZELTRIX-100.exe"})
                << c.what;
        }
        frame->Destroy();
        wxTheApp->ProcessIdle();
        std::filesystem::remove_all(folder + "/ZELTRIX-100");
    }
}

// Whatever the folder is called, the shortcut runs the installed program and nothing else.
TEST_F(ReliabilityTest, HostileFolderNamesCannotChangeTheShortcutsCommand) {
    // Each name holds characters with a meaning in a desktop entry or a shell: quotes, command
    // substitution, field codes such as %f, backslashes, a line break that could start a new key,
    // separators and variables.
    for (const std::string name :
         {"a \"quoted\" name", "$(touch pwned)", "`touch pwned`", "100% %f %u", "back\\slash",
          "new\nline", "semi;colon & more", "$HOME and ${PATH}"}) {
        const std::string folder = *parent / name;
        std::filesystem::create_directories(folder);
        // The shortcut from the turn before is still on the desktop, so a failed install must stop
        // the test here instead of letting it read the old entry.
        ASSERT_EQ(InstallFrom(folder, true), 8) << name;
        std::map<std::string, std::string> values;
        ASSERT_TRUE(
            platform_test::ReadDesktopEntry(ReadFile(desktop + "/ZELTRIX(100).desktop"), values))
            << name;
        std::vector<std::string> argv;
        ASSERT_TRUE(platform_test::CommandOfEntry(values, argv)) << name;
        // Exactly one argument is allowed: a name split at a space or semicolon would give more,
        // and an expanded one would give another path.
        EXPECT_EQ(argv, std::vector<std::string>{folder + "/ZELTRIX-100/ZELTRIX-100.exe"}) << name;
        EXPECT_EQ(ReadFile(argv[0]).size(), kAppImageSize) << name;
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
}

// A ZELTRIX-100 that is a link to a folder elsewhere is used as that folder, as the file system
// resolves it: only the named files are written there, and removal never deletes the link.
TEST_F(ReliabilityTest, LinkedInstallationFolderIsFollowedNotReplaced) {
    if (!PrivateOptAvailable()) {
        GTEST_SKIP() << "removal works on /opt: needs a private /opt: " << PrivateOptFailure();
    }
    const std::string elsewhere = *parent / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // Stands for a file the wizard does not name; it has to outlive both the install and the
    // removal.
    WriteFile(elsewhere + "/keep.txt", "keep");
    std::filesystem::create_directory_symlink(elsewhere, "/opt/ZELTRIX-100");

    EXPECT_EQ(InstallFrom("/opt", false), 8);
    // The directory counts as existing because the link leads to a real folder.
    EXPECT_EQ(LogText(), "Directory ZELTRIX-100 already exists \r\n" + kGoodFiles +
                             "\r\n Installation finished !\r\n");
    EXPECT_EQ(ListDir(elsewhere),
              (std::vector<std::string>{"ZELTRIX-100.exe", "keep.txt", "sqlite.db"}));
    frame->Destroy();
    wxTheApp->ProcessIdle();

    NewFrame();
    probe->SetStep(kStepRemoveConfirm);
    Press(probe->nextButton());
    // A result of 0 from rfind at position 0 means the log begins with these lines; whatever
    // follows them is left open.
    EXPECT_TRUE(Utf8(probe->removeLog()->GetValue())
                    .rfind("File ZELTRIX-100.exe removed \r\nFile ZELTRIX-100.txt not existing \r\n"
                           "File sqlite.db removed \r\nDirectory ZELTRIX-100 not removed \r\n",
                           0) == 0)
        << Utf8(probe->removeLog()->GetValue());
    EXPECT_EQ(ListDir(elsewhere), std::vector<std::string>{"keep.txt"});
    EXPECT_TRUE(std::filesystem::is_symlink("/opt/ZELTRIX-100"));
}

TEST_F(ReliabilityTest, ReadOnlyInstallationIsLeftWholeAndSaysSo) {
    if (!PrivateOptAvailable()) {
        GTEST_SKIP() << "removal works on /opt: needs a private /opt: " << PrivateOptFailure();
    }
    const std::string folder = "/opt/ZELTRIX-100";
    std::filesystem::create_directories(folder);
    WriteFile(folder + "/ZELTRIX-100.exe", "exe");
    WriteFile(folder + "/sqlite.db", "db");
    // Binds the folder onto itself to make it a mount of its own, then makes that mount read-only.
    // This takes two calls, because Linux ignores the read-only flag on the first bind.
    ASSERT_EQ(mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr), 0);
    // Recorded between the two calls, so TearDown still unmounts the folder if the second one
    // fails and ends the test.
    mounts.push_back(folder);
    ASSERT_EQ(mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr),
              0);

    NewFrame();
    probe->SetStep(kStepRemoveConfirm);
    Press(probe->nextButton());
    EXPECT_TRUE(
        Utf8(probe->removeLog()->GetValue())
            .rfind("File ZELTRIX-100.exe not removed \r\nFile ZELTRIX-100.txt not existing \r\n"
                   "File sqlite.db not removed \r\nDirectory ZELTRIX-100 not removed \r\n",
                   0) == 0)
        << Utf8(probe->removeLog()->GetValue());
    EXPECT_EQ(ReadFile(folder + "/ZELTRIX-100.exe"), "exe");
    EXPECT_EQ(ReadFile(folder + "/sqlite.db"), "db");
    EXPECT_FALSE(log->errors.empty()) << "the library reports the refused removals";
}

// The count may include the descriptor that is open for the listing itself, so only the difference
// between two calls has a meaning.
long OpenFileCount() {
    return static_cast<long>(ListDir("/proc/self/fd").size());
}

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // "VmRSS:" is six characters long; from "VmRSS:   12345 kB" stol skips the blanks, stops
        // before the unit and gives 12345.
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    // No such line was found; a real size is never negative.
    return -1;
}

TEST_F(ReliabilityTest, HundredInstallAndRemoveCyclesLeaveNothingBehind) {
    if (!PrivateOptAvailable()) {
        GTEST_SKIP() << "removal works on /opt: needs a private /opt: " << PrivateOptFailure();
    }
    // One full round with both shortcuts, with a separate frame for the install and for the
    // removal, as in two runs of the wizard.
    auto cycle = [this] {
        EXPECT_EQ(InstallFrom("/opt", true), 8);
        frame->Destroy();
        wxTheApp->ProcessIdle();
        NewFrame();
        probe->SetStep(kStepRemoveConfirm);
        // The first press carries out the removal and shows its log, the second moves on to the
        // closing page.
        Press(probe->nextButton());
        Press(probe->nextButton());
        EXPECT_EQ(probe->step(), kStepRemoved);
        frame->Destroy();
        wxTheApp->ProcessIdle();
    };
    for (int i = 0; i < 10; ++i) {
        cycle();  // warm up: caches of fonts, themes and the like fill once
    }
    // Taken after the warm-up, so files that the toolkit opens once and keeps do not count as a
    // leak.
    const long files = OpenFileCount();
    [[maybe_unused]] const long resident = ResidentKiB();  // unread under AddressSanitizer
    // Over a hundred cycles the limit of 8 MiB comes to about 82 KiB a cycle, so small leaks that
    // repeat show up as well.
    for (int i = 0; i < 100; ++i) {
        cycle();
    }
    EXPECT_TRUE(ListDir("/opt").empty());
    EXPECT_TRUE(ListDir(desktop).empty());
    EXPECT_TRUE(ListDir(startMenu).empty());
    // Must match exactly: even one descriptor left open in each cycle would add a hundred.
    EXPECT_EQ(OpenFileCount(), files);
#if !defined(__SANITIZE_ADDRESS__)
    // A leaked copy of the application image would be 9 MiB a cycle; allow the toolkit's noise.
    // Not under AddressSanitizer: it holds freed memory back (up to 256 MiB) to catch late uses,
    // so the resident size follows the toolkit's churn there; its leak checker runs at exit.
    EXPECT_LT(ResidentKiB() - resident, 8 * 1024);
#endif
}

}  // namespace
