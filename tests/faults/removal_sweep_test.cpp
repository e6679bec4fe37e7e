// The removal step killed at, and failing at, every file-system call it makes on the
// installation folder and its files.

#include <cstring>
#include <filesystem>

#include "sweep.h"
#include "tests/common/carried_files.h"

namespace {

// The content is both what Plant writes and what the checks later compare the disk with, so a file
// cut short or altered counts as a failure, not just a missing one.
struct RemovedFile {
    const char* name;
    std::string content;
};

class RemovalSweepTest : public SweepTest {
  protected:
    void SetUp() override {
        SweepTest::SetUp();
        files = {{"ZELTRIX-100.exe", CarriedAppImage()},
                 {"ZELTRIX-100.txt", "written by the application"},
                 {"sqlite.db", CarriedDatabase()}};
    }

    // A complete installation with both links; with a temporary an interrupted run left.
    void Plant(bool staleTemporary) {
        // The run before may have been stopped anywhere, and create_directories accepts a folder
        // that is already there, so leftovers would otherwise carry over into the next point.
        ClearInstallation();
        std::filesystem::create_directories(kFolder);
        for (const RemovedFile& file : files) {
            WriteAll(kFolder + "/" + file.name, file.content);
        }
        // Only the kill sweep asks for this. In the fault sweep a planted temporary whose deletion
        // was made to fail would trip the check that no .tmp name remains.
        if (staleTemporary) {
            WriteAll(kFolder + "/ZELTRIX-100.exe.4242-0.tmp", "left by a killed run");
        }
        WriteAll(DesktopLink(), "[Desktop Entry]\n");
        WriteAll(StartMenuLink(), "[Desktop Entry]\n");
    }

    // Each file is gone or whole, never anything in between.
    void ExpectGoneOrWhole(const std::string& context) {
        for (const RemovedFile& file : files) {
            const std::string content = ReadAll(kFolder + "/" + file.name);
            EXPECT_TRUE(content == "<absent>" || content == file.content)
                << context << ": " << file.name;
        }
    }

    std::vector<RemovedFile> files;
};

// Each turn plants afresh, kills the removal at one call, checks what is left, then lets a second
// removal finish the job from exactly that state.
TEST_F(RemovalSweepTest, KilledAtEveryCallLeavesWholeFilesAndTheNextRemovalEndsClean) {
    long points = 0;
    // The number of calls need not be known: the loop ends at the first run that outlives its kill
    // point. If the removal makes 12 calls, runs 1 to 12 are killed, run 13 completes and points
    // is 12.
    for (long at = 1;; ++at) {
        const std::string context = "killed at call " + std::to_string(at);
        Plant(true);
        const Tree outside = Outside();
        // The error stays 0, which Run hands to the injector as a kill.
        Injection kill;
        kill.at = at;
        const RunResult run = Run({"remove"}, kill);
        if (!run.killed) {
            ASSERT_TRUE(run.exitedCleanly) << context;
            ASSERT_EQ(run.steps.size(), 1u);
            EXPECT_TRUE(Contains(run.steps[0].log, "Directory ZELTRIX-100 removed \r\n"))
                << run.steps[0].log;
            break;
        }
        ++points;
        ExpectGoneOrWhole(context);
        EXPECT_EQ(Outside(), outside) << context;

        // No injector this time, and no new Plant: the second removal has to cope with what the
        // killed one left.
        const RunResult next = Run({"remove"}, std::nullopt);
        ASSERT_EQ(next.steps.size(), 1u) << context;
        const std::string& log = next.steps[0].log;
        EXPECT_FALSE(Contains(log, "not removed")) << context << "\n" << log;
        // A kill after the folder itself was deleted leaves the next run no folder to remove, so
        // both lines are right endings.
        EXPECT_TRUE(Contains(log, "Directory ZELTRIX-100 removed \r\n") ||
                    Contains(log, "Directory ZELTRIX-100 not existing \r\n"))
            << context << "\n"
            << log;
        EXPECT_EQ(next.steps[0].errors, "") << context;
        EXPECT_FALSE(std::filesystem::exists(kFolder)) << context;
        EXPECT_EQ(ReadAll(DesktopLink()), "<absent>") << context;
        EXPECT_EQ(ReadAll(StartMenuLink()), "<absent>") << context;
        if (HasFailure()) {
            return;
        }
    }
    // Without this a sweep in which no call was counted would pass at once, its first run ending
    // unkilled.
    EXPECT_GT(points, 8) << "the sweep reached the removal's calls";
    std::printf("[  SWEPT   ] removal: %ld kill points\n", points);
}

TEST_F(RemovalSweepTest, FailingAtEveryCallIsReportedAndLosesNothing) {
    Plant(false);
    // With at left at 0 nothing is injected; the run only lists the calls, on the same planted
    // files as the runs below, so that a call's number means the same call there.
    Injection countOnly;
    const std::vector<CountedCall> calls = Run({"remove"}, countOnly).calls;
    ASSERT_GT(calls.size(), 8u);
    long points = 0;
    for (const CountedCall& call : calls) {
        // A delete is thus tried four times, with EIO, EACCES, EPERM and EROFS, and a lookup once,
        // with EIO.
        for (const int error : ErrorsFor(call.kind)) {
            const std::string context = "call " + std::to_string(call.number) + " " + call.kind +
                                        " " + call.path + " fails with " + std::strerror(error);
            Plant(false);
            const Tree outside = Outside();
            Injection fault;
            fault.at = call.number;
            fault.error = error;
            const RunResult run = Run({"remove"}, fault);
            ++points;
            ASSERT_TRUE(run.exitedCleanly) << context << ": the wizard crashed";
            ASSERT_EQ(run.steps.size(), 1u) << context;
            const std::string& log = run.steps[0].log;
            // The removal has no failed page: it always ends on its finished page, its log
            // telling what went wrong.
            EXPECT_EQ(run.steps[0].errors, "") << context;
            for (const RemovedFile& file : files) {
                const std::string path = kFolder + "/" + file.name;
                const std::string line = std::string("File ") + file.name;
                // The log is held against the disk: a file reported as removed must be gone, and
                // one without that line must still have all its bytes.
                if (Contains(log, line + " removed \r\n")) {
                    EXPECT_EQ(ReadAll(path), "<absent>") << context << ": " << file.name;
                } else {
                    // Not removed, or not seen because looking failed: whole as it was.
                    EXPECT_TRUE(ReadAll(path) == file.content) << context << ": " << file.name;
                }
                // The branch above accepts a file that stayed without a word in the log; when its
                // own deletion was the failing call, the log must say so.
                if (call.kind == "delete" && call.path == path) {
                    EXPECT_TRUE(Contains(log, line + " not removed \r\n")) << context << "\n"
                                                                           << log;
                }
            }
            if (Contains(log, "Directory ZELTRIX-100 removed \r\n")) {
                EXPECT_FALSE(std::filesystem::exists(kFolder)) << context;
            } else {
                EXPECT_TRUE(IsFolder(kFolder)) << context;
            }
            if (call.kind == "delete" && call.path == kFolder) {
                EXPECT_TRUE(Contains(log, "Directory ZELTRIX-100 not removed \r\n")) << context;
            }
            // Plant(false) left no temporary, so one found here was made by the run itself.
            for (const std::string& name : Entries(kFolder)) {
                EXPECT_EQ(name.find(".tmp"), std::string::npos) << context << ": " << name;
            }
            EXPECT_EQ(Outside(), outside) << context;
            if (HasFailure()) {
                return;
            }
        }
    }
    std::printf("[  SWEPT   ] removal: %zu calls, %ld fault points\n", calls.size(), points);
}

}  // namespace
