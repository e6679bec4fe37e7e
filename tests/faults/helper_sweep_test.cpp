// The root helper of a split killed while it installs into /opt and while it removes, at each of
// its file-system calls on the installation folder and its files that can find the folder in a
// state of its own: the first call of each request, and each call after one that changed what
// the folder holds. The user's process goes on: it writes its failure lines and ends; the next
// run, split again, ends clean. Run as root for a desktop user, as sudo starts the program:
// SUDO_UID names a user whose home holds Desktop and .local/share/applications
// (tests/attacks/run_attack_test.sh helper-kill-sweep sets that up, in private namespaces).

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "sweep.h"
#include "tests/common/carried_files.h"

namespace {

const std::string kOlderApplication = "older application, " + std::string(70000, 'a');
const std::string kOlderDatabase = "older database, " + std::string(5000, 'd');

struct HelperFile {
    const char* name;
    std::string (*carried)();
    const std::string& older;
    mode_t mode;
};

const HelperFile kFiles[] = {
    {"ZELTRIX-100.exe", CarriedAppImage, kOlderApplication, 0755},
    {"sqlite.db", CarriedDatabase, kOlderDatabase, 0644},
};

// The installations swept: what lies there first, and whether the file system has unnamed files
// (without them the helper writes a temporary name and renames it, as over an older file).
struct HelperInstall {
    const char* label;
    bool older;
    bool noUnnamedFiles;
};

const HelperInstall kInstalls[] = {
    {"fresh", false, false},
    {"over an older installation", true, false},
    {"over an older installation, named temporaries", true, true},
};

mode_t ModeOf(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

uid_t OwnerOf(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

class HelperSweepTest : public SweepTest {
  protected:
    void SetUp() override {
        SweepTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        std::filesystem::remove_all(home);  // the user's own home is used instead
        home.clear();
        const char* uid = std::getenv("SUDO_UID");
        const passwd* user = uid ? getpwuid(static_cast<uid_t>(std::atol(uid))) : nullptr;
        ASSERT_EQ(geteuid(), 0u) << "the helper is root's: run as root";
        ASSERT_TRUE(user != nullptr && user->pw_uid != 0)
            << "SUDO_UID must name the desktop user the program is split for";
        home = user->pw_dir;
        ASSERT_TRUE(IsFolder(home + "/Desktop") && IsFolder(home + "/.local/share/applications"))
            << home << " needs Desktop and .local/share/applications";
        ClearInstallation();
    }

    void TearDown() override {
        if (!home.empty()) {
            ClearInstallation();  // the home is the user's: it stays
        }
    }

    void Prepare(const HelperInstall& install) {
        ClearInstallation();
        if (install.older) {
            std::filesystem::create_directories(kFolder);
            for (const HelperFile& file : kFiles) {
                WriteAll(kFolder + "/" + file.name, file.older);
            }
        }
    }

    void PlantInstallation() {
        Prepare({"", true, false});
        WriteAll(kFolder + "/ZELTRIX-100.txt", "written by the application");
        WriteAll(kFolder + "/ZELTRIX-100.exe.4242-0.tmp", "left by a killed run");
        WriteAll(DesktopLink(), "[Desktop Entry]\n");
        WriteAll(StartMenuLink(), "[Desktop Entry]\n");
    }

    static Injection KillAt(long at, bool noUnnamedFiles = false) {
        Injection kill;
        kill.at = at;
        kill.noUnnamedFiles = noUnnamedFiles;
        kill.helper = true;
        return kill;
    }

    // The kill points of one run: the first call of each request (it walks from "/" to the
    // parent again) and each call after one that changed what the folder holds: a name made,
    // linked, renamed or removed, a mode set, a file's first piece written. A kill anywhere else
    // finds the folder as at one of these (a flush changes nothing a kill could lose, and the
    // later pieces only lengthen the same unfinished file). Last, one past the last call: the
    // run that ends whole.
    static std::vector<long> KillPoints(const std::vector<CountedCall>& calls) {
        std::vector<long> points;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const bool requestStarts = calls[i].kind == "open-read" && calls[i].path == "/opt";
            const std::string before = i > 0 ? calls[i - 1].kind : std::string();
            const bool firstPiece = before == "write" && (i < 2 || calls[i - 2].kind != "write");
            const bool afterChange = before == "mkdir" || before == "open-write" ||
                                     before == "chmod" || firstPiece || before == "link" ||
                                     before == "rename" || before == "delete";
            if (i == 0 || requestStarts || afterChange) {
                points.push_back(calls[i].number);
            }
        }
        points.push_back(calls.empty() ? 1 : calls.back().number + 1);
        return points;
    }

    // What lies under a final name is whole and has its fixed mode, root's; so has the folder.
    void ExpectWholeFiles(bool older, const std::string& context) {
        if (IsFolder(kFolder)) {
            EXPECT_EQ(ModeOf(kFolder), 0755u) << context;
            EXPECT_EQ(OwnerOf(kFolder), 0u) << context;
        }
        for (const HelperFile& file : kFiles) {
            const std::string path = kFolder + "/" + file.name;
            const std::string content = ReadAll(path);
            const bool carried = content == file.carried();
            EXPECT_TRUE(carried || content == (older ? file.older : std::string("<absent>")))
                << context << ": " << file.name << " holds " << content.size() << " bytes";
            if (carried) {
                EXPECT_EQ(ModeOf(path), file.mode) << context << ": " << file.name;
                EXPECT_EQ(OwnerOf(path), 0u) << context << ": " << file.name;
            }
        }
    }

    // The next installation and removal, each a run split again (a helper serves one of them):
    // exact lines, nothing left.
    void ExpectNextRunsClean(const std::string& context) {
        const bool folderExisted = IsFolder(kFolder);
        const RunResult next = Run({"split", "install", "/opt"}, std::nullopt);
        ASSERT_EQ(next.steps.size(), 1u) << context;
        EXPECT_EQ(next.steps[0].log, InstallSuccessLog(folderExisted)) << context;
        EXPECT_EQ(next.steps[0].errors, "") << context;  // the finished page
        ExpectNextRemovalClean(context);
    }

    void ExpectNextRemovalClean(const std::string& context) {
        const RunResult next = Run({"split", "remove"}, std::nullopt);
        ASSERT_EQ(next.steps.size(), 1u) << context;
        ExpectRemovalClean(next.steps[0], context);
    }

    void ExpectRemovalClean(const StepOutcome& removal, const std::string& context) {
        EXPECT_FALSE(Contains(removal.log, "not removed")) << context << "\n" << removal.log;
        EXPECT_TRUE(Contains(removal.log, "Directory ZELTRIX-100 removed \r\n") ||
                    Contains(removal.log, "Directory ZELTRIX-100 not existing \r\n"))
            << context << "\n"
            << removal.log;
        EXPECT_EQ(removal.errors, "") << context;  // the removal has no failed page
        EXPECT_FALSE(std::filesystem::exists(kFolder)) << context;
        EXPECT_EQ(ReadAll(DesktopLink()), "<absent>") << context;
        EXPECT_EQ(ReadAll(StartMenuLink()), "<absent>") << context;
    }
};

TEST_F(HelperSweepTest, KilledInAnInstallationLeavesWholeFilesAndTheNextRunsClean) {
    for (const HelperInstall& install : kInstalls) {
        Prepare(install);
        const std::vector<CountedCall> calls =
            Run({"split", "install", "/opt"}, KillAt(0, install.noUnnamedFiles)).calls;
        ASSERT_GT(calls.size(), 20u) << install.label << ": the helper's calls were not counted";
        const std::vector<long> points = KillPoints(calls);
        for (const long at : points) {
            const std::string context = std::string(install.label) + ", helper killed at call " +
                                        std::to_string(at) + " of " + std::to_string(calls.size());
            Prepare(install);
            const Tree outside = Outside();
            const RunResult run =
                Run({"split", "install", "/opt"}, KillAt(at, install.noUnnamedFiles));
            ASSERT_EQ(run.steps.size(), 1u) << context << ": the window did not end its step";
            if (at > calls.back().number) {
                ASSERT_FALSE(run.killed) << context;
                EXPECT_TRUE(run.exitedCleanly) << context;
                EXPECT_EQ(run.steps[0].log, InstallSuccessLog(install.older)) << context;
                ExpectWholeFiles(install.older, context);
                break;
            }
            ASSERT_TRUE(run.killed) << context;
            // The user's process went on without its helper: it said so, for the failed page,
            // and ended.
            EXPECT_NE(run.steps[0].errors, "") << context << "\n" << run.steps[0].log;
            ExpectWholeFiles(install.older, context);
            EXPECT_EQ(Outside(), outside) << context;
            ExpectNextRunsClean(context);
            if (HasFailure()) {
                return;
            }
        }
        std::printf("[  SWEPT   ] helper, installation %s: %zu calls, %zu kill points\n",
                    install.label, calls.size(), points.size() - 1);
        std::fflush(stdout);
    }
}

TEST_F(HelperSweepTest, KilledInARemovalLeavesWholeFilesAndTheNextRemovalEndsClean) {
    PlantInstallation();
    const std::vector<CountedCall> calls = Run({"split", "remove"}, KillAt(0)).calls;
    ASSERT_GT(calls.size(), 8u) << "the helper's calls were not counted";
    const std::vector<long> points = KillPoints(calls);
    for (const long at : points) {
        const std::string context =
            "helper killed at call " + std::to_string(at) + " of " + std::to_string(calls.size());
        PlantInstallation();
        const Tree outside = Outside();
        const RunResult run = Run({"split", "remove"}, KillAt(at));
        ASSERT_EQ(run.steps.size(), 1u) << context << ": the window did not end its step";
        if (at > calls.back().number) {
            ASSERT_FALSE(run.killed) << context;
            EXPECT_TRUE(run.exitedCleanly) << context;
            ExpectRemovalClean(run.steps[0], context);
            break;
        }
        ASSERT_TRUE(run.killed) << context;
        EXPECT_EQ(run.steps[0].errors, "") << context;
        for (const auto& [name, content] :
             {std::pair<std::string, std::string>{"ZELTRIX-100.exe", kOlderApplication},
              {"ZELTRIX-100.txt", "written by the application"},
              {"sqlite.db", kOlderDatabase}}) {
            const std::string now = ReadAll(kFolder + "/" + name);
            EXPECT_TRUE(now == "<absent>" || now == content) << context << ": " << name;
        }
        EXPECT_EQ(Outside(), outside) << context;
        ExpectNextRemovalClean(context);
        if (HasFailure()) {
            return;
        }
    }
    std::printf("[  SWEPT   ] helper, removal: %zu calls, %zu kill points\n", calls.size(),
                points.size() - 1);
}

}  // namespace
