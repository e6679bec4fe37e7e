// The installer and the remover on their own, with no window and no display: what they write,
// what they report, and how the gauge moves, on real files in temporary folders and in a private
// /opt.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "install/file_name_bytes.h"
#include "install/installer.h"
#include "tests/common/carried_files.h"
#include "tests/common/private_opt.h"
#include "tests/common/skipped_tests.h"
#include "tests/common/temp_dir.h"

namespace {

std::string g_noPrivateOpt;

std::string Utf8(const std::wstring& text) {
    return file_names::Utf8FromWide(text);
}

std::wstring Wide(const std::string& text) {
    return file_names::WideFromUtf8(text);
}

// Everything reported, in order, one entry each: "line ...", "FAILED ...", "error <code> ...",
// "gauge <n>", "gauge +1".
class RecordedProgress : public install::Progress {
  public:
    void Line(const std::wstring& line, bool failed) override {
        events.push_back((failed ? "FAILED " : "line ") + Utf8(line));
    }
    void SystemError(const std::wstring& message, long code) override {
        events.push_back("error " + std::to_string(code) + " " + Utf8(message));
    }
    void SetGauge(int value) override { events.push_back("gauge " + std::to_string(value)); }
    void StepGauge() override { events.push_back("gauge +1"); }

    std::vector<std::string> events;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return in ? content.str() : "<absent>";
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A home of its own with a desktop and a Start-menu folder, where the links go.
class InstallerTest : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(desktop);
        std::filesystem::create_directories(startMenu);
        setenv("HOME", home.path().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
    }

    TempDir home;
    TempDir parent;
    const std::string desktop = home / "Desktop";
    const std::string startMenu = home / ".local/share/applications";
    RecordedProgress progress;
};

TEST_F(InstallerTest, FreshInstallationWritesBothFilesWholeAndSaysSo) {
    install::Installer installer(Wide(parent.path()), progress);
    installer.CreateFolder();
    installer.WriteProgram();
    installer.WriteDatabase();
    EXPECT_EQ(progress.events, (std::vector<std::string>{
                                   "line Directory ZELTRIX-100 created \r\n",
                                   "gauge 1",
                                   "line File copied : ZELTRIX-100.exe (666560)\r\n",
                                   "gauge 2",
                                   "line File copied : sqlite.db (16384)\r\n",
                                   "gauge 2",
                               }));
    EXPECT_TRUE(ReadFile(parent / "ZELTRIX-100/ZELTRIX-100.exe") == CarriedAppImage());
    EXPECT_TRUE(ReadFile(parent / "ZELTRIX-100/sqlite.db") == CarriedDatabase());

    // Again over it: the folder is there, each file replaced whole.
    WriteFile(parent / "ZELTRIX-100/sqlite.db", std::string(100000, 'x'));
    progress.events.clear();
    installer.CreateFolder();
    installer.WriteDatabase();
    EXPECT_EQ(progress.events, (std::vector<std::string>{
                                   "line Directory ZELTRIX-100 already exists \r\n",
                                   "gauge 1",
                                   "line File copied : sqlite.db (16384)\r\n",
                                   "gauge 2",
                               }));
    EXPECT_TRUE(ReadFile(parent / "ZELTRIX-100/sqlite.db") == CarriedDatabase());
}

// The files drop one trailing separator of the folder text; the folder and the links' target
// take it as typed, so they name the same folder either way.
TEST_F(InstallerTest, FolderTextWithTrailingSeparators) {
    const struct {
        std::string suffix;
        std::string folder;      // as the link's working folder names it
        std::string linkTarget;  // as the link names the program
        std::string program;     // the file written
    } cases[] = {
        {"", "/ZELTRIX-100", "/ZELTRIX-100/ZELTRIX-100.exe", "/ZELTRIX-100/ZELTRIX-100.exe"},
        {"/", "//ZELTRIX-100", "//ZELTRIX-100/ZELTRIX-100.exe", "/ZELTRIX-100/ZELTRIX-100.exe"},
        {"//", "///ZELTRIX-100", "///ZELTRIX-100/ZELTRIX-100.exe", "//ZELTRIX-100/ZELTRIX-100.exe"},
    };
    for (const auto& c : cases) {
        const install::InstallationPaths paths =
            install::InstallationPaths::ForInstallation(Wide(parent.path() + c.suffix));
        EXPECT_EQ(Utf8(paths.folder), parent.path() + c.folder) << c.suffix;
        EXPECT_EQ(Utf8(paths.linkTarget), parent.path() + c.linkTarget) << c.suffix;
        EXPECT_EQ(Utf8(paths.program), parent.path() + c.program) << c.suffix;

        install::Installer installer(Wide(parent.path() + c.suffix), progress);
        installer.CreateFolder();
        installer.WriteProgram();
        installer.WriteDatabase();
        installer.CreateDesktopLink();
        EXPECT_TRUE(ReadFile(parent / "ZELTRIX-100/sqlite.db") == CarriedDatabase()) << c.suffix;
        EXPECT_NE(ReadFile(desktop + "/ZELTRIX(100).desktop")
                      .find("Exec=\"" + parent.path() + c.linkTarget + "\""),
                  std::string::npos)
            << c.suffix;
        std::filesystem::remove_all(parent / "ZELTRIX-100");
    }
}

// Where the folder cannot be made, nothing claims success: every line says so, is marked failed,
// the system's reason goes to the error log, and the gauge stays where the folder left it.
TEST_F(InstallerTest, FailuresAreReportedAsFailures) {
    const std::string notAFolder = parent / "plain-file";
    WriteFile(notAFolder, "x");
    install::Installer installer(Wide(notAFolder), progress);
    installer.CreateFolder();
    installer.WriteProgram();
    installer.WriteDatabase();
    const std::string error = std::to_string(ENOTDIR);
    EXPECT_EQ(progress.events, (std::vector<std::string>{
                                   "FAILED Directory ZELTRIX-100 not created \r\n",
                                   "gauge 1",
                                   "error " + error + " can't create file '" + notAFolder +
                                       "/ZELTRIX-100/ZELTRIX-100.exe'",
                                   "FAILED File ZELTRIX-100.exe not copied \r\n",
                                   "error " + error + " can't create file '" + notAFolder +
                                       "/ZELTRIX-100/sqlite.db'",
                                   "FAILED File sqlite.db not copied \r\n",
                               }));
    EXPECT_EQ(ReadFile(notAFolder), "x");
}

TEST_F(InstallerTest, MissingFoldersAreNamedParentFirst) {
    const struct {
        bool parentThere;
        bool desktopThere;
        std::vector<std::string> lines;
    } cases[] = {
        {true, true, {}},
        {false, true, {"Directory not exists : " + parent.path() + "/gone\r\n"}},
        {true, false, {"Directory not exists : " + desktop + "\r\n"}},
        {false,
         false,
         {"Directory not exists : " + parent.path() + "/gone\r\n",
          "Directory not exists : " + desktop + "\r\n"}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(desktop);
        if (c.desktopThere) {
            std::filesystem::create_directories(desktop);
        }
        const std::string folder = c.parentThere ? parent.path() : parent / "gone";
        std::vector<std::string> lines;
        for (const std::wstring& line :
             install::Installer(Wide(folder), progress).MissingFolders()) {
            lines.push_back(Utf8(line));
        }
        EXPECT_EQ(lines, c.lines) << c.parentThere << c.desktopThere;
    }
}

TEST_F(InstallerTest, LinksSayWhatHappenedAndTheGaugeMovesEitherWay) {
    const struct {
        const char* what;
        bool foldersThere;
        std::string desktopLine;
        std::string startMenuLine;
    } cases[] = {
        {"both made", true, "line Desktop shortcut created (0) !!\r\n",
         "line Startmenu shortcut created (0) !!\r\n"},
        // The shell's "path not found", as Windows answers for a missing folder.
        {"folders gone", false, "line Desktop shortcut not created (-2147024893) !!\r\n",
         "line Startmenu shortcut not created (-2147024893) !!\r\n"},
    };
    for (const auto& c : cases) {
        if (!c.foldersThere) {
            // The Start-menu folder is made when missing: a file in its place keeps it from being.
            std::filesystem::remove_all(desktop);
            std::filesystem::remove_all(startMenu);
            WriteFile(startMenu, "not a folder");
        }
        progress.events.clear();
        install::Installer installer(Wide(parent.path()), progress);
        installer.CreateDesktopLink();
        installer.CreateStartMenuLink();
        EXPECT_EQ(progress.events, (std::vector<std::string>{c.desktopLine, "gauge +1",
                                                             c.startMenuLine, "gauge +1"}))
            << c.what;
    }
}

// The removal, in this process's own /opt.
class RemoverTest : public InstallerTest {
  protected:
    void SetUp() override {
        if (!g_noPrivateOpt.empty()) {
            GTEST_SKIP() << "the removal needs a private /opt: " << g_noPrivateOpt;
        }
        InstallerTest::SetUp();
        std::filesystem::remove_all(kFolder);
    }
    void TearDown() override { std::filesystem::remove_all(kFolder); }

    void RunRemoval() {
        install::Remover remover(progress);
        remover.RemoveFiles();
        remover.RemoveFolder();
        remover.RemoveDesktopLink();
        remover.RemoveStartMenuLink();
    }

    const std::string kFolder = "/opt/ZELTRIX-100";
};

TEST_F(RemoverTest, InstallationThenRemovalLeavesNothing) {
    install::Installer installer(L"/opt", progress);
    installer.CreateFolder();
    installer.WriteProgram();
    installer.WriteDatabase();
    installer.CreateDesktopLink();
    installer.CreateStartMenuLink();
    WriteFile(kFolder + "/ZELTRIX-100.txt", "written by the program");
    progress.events.clear();

    RunRemoval();
    const std::string desktopLink = desktop + "/ZELTRIX(100).desktop";
    const std::string startMenuLink = startMenu + "/ZELTRIX(100).desktop";
    EXPECT_EQ(progress.events, (std::vector<std::string>{
                                   "line File ZELTRIX-100.exe removed \r\n",
                                   "line File ZELTRIX-100.txt removed \r\n",
                                   "line File sqlite.db removed \r\n",
                                   "gauge 1",
                                   "line Directory ZELTRIX-100 removed \r\n",
                                   "gauge 2",
                                   "line File " + desktopLink + " removed !\r\n",
                                   "gauge 3",
                                   "line File " + startMenuLink + " removed !\r\n",
                                   "gauge 4",
                               }));
    EXPECT_FALSE(std::filesystem::exists(kFolder));
    EXPECT_FALSE(std::filesystem::exists(desktopLink));

    // Again: nothing there, and each line says so.
    progress.events.clear();
    RunRemoval();
    EXPECT_EQ(progress.events, (std::vector<std::string>{
                                   "gauge 1",
                                   "line Directory ZELTRIX-100 not existing \r\n",
                                   "gauge 2",
                                   "line File " + desktopLink + " not existing !\r\n",
                                   "gauge 3",
                                   "line File " + startMenuLink + " not existing !\r\n",
                                   "gauge 4",
                               }));
}

// Each file's line comes as that file goes, before the next is touched: the page shows the
// removal as it happens.
TEST_F(RemoverTest, EachFilesLineComesAsItGoes) {
    std::filesystem::create_directories(kFolder);
    for (const char* name : {"ZELTRIX-100.exe", "ZELTRIX-100.txt", "sqlite.db"}) {
        WriteFile(kFolder + "/" + name, name);
    }
    struct Watching : RecordedProgress {
        void Line(const std::wstring& line, bool failed) override {
            RecordedProgress::Line(line, failed);
            databaseThereAtEachLine.push_back(std::filesystem::exists(folder + "/sqlite.db"));
        }
        std::string folder;
        std::vector<bool> databaseThereAtEachLine;
    } watching;
    watching.folder = kFolder;
    install::Remover(watching).RemoveFiles();
    EXPECT_EQ(watching.databaseThereAtEachLine, (std::vector<bool>{true, true, false}));
}

// What the removal does not name stays, and keeps the folder; a file it cannot delete is
// reported with the system's reason.
TEST_F(RemoverTest, WhatCannotGoIsReported) {
    std::filesystem::create_directories(kFolder + "/sqlite.db");  // a folder by a file's name
    WriteFile(kFolder + "/ZELTRIX-100.exe", "program");
    WriteFile(kFolder + "/notes.txt", "the user's");
    install::Remover remover(progress);
    remover.RemoveFiles();
    remover.RemoveFolder();
    EXPECT_EQ(progress.events[0], "line File ZELTRIX-100.exe removed \r\n");
    EXPECT_EQ(progress.events[1], "line File ZELTRIX-100.txt not existing \r\n");
    EXPECT_EQ(progress.events[2], "line File sqlite.db not existing \r\n");
    EXPECT_EQ(progress.events[3], "gauge 1");
    EXPECT_EQ(progress.events[4], "error " + std::to_string(ENOTEMPTY) + " Directory '" + kFolder +
                                      "' couldn't be deleted");
    EXPECT_EQ(progress.events[5], "line Directory ZELTRIX-100 not removed \r\n");
    EXPECT_EQ(ReadFile(kFolder + "/notes.txt"), "the user's");
}

}  // namespace

int main(int argc, char** argv) {
    g_noPrivateOpt = MakePrivateOpt();  // before gtest, while the process has one thread
    testing::InitGoogleTest(&argc, argv);
    return ExitCodeCountingSkips(RUN_ALL_TESTS());
}
