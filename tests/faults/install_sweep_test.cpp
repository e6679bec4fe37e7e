// The installation step killed at, and failing at, every file-system call it makes on the
// installation folder and its files.

#include <cstring>
#include <filesystem>

#include "sweep.h"
#include "tests/common/carried_files.h"

namespace {

// Both older contents differ in text and length from what the installer carries (70019 and 5016
// bytes here, against 666560 and 16384 in the log lines below), so a byte comparison tells an
// untouched old file from a new one, and a mixed or cut-off file equals neither.
const std::string kOlderApplication = "older application, " + std::string(70000, 'a');
const std::string kOlderDatabase = "older database, " + std::string(5000, 'd');

struct InstalledFile {
    const char* name;
    std::string (*carried)();
    // A reference, so the table holds no second copy of the long strings; whatever it is bound to
    // must live as long as the table, as the constants above do.
    const std::string& older;
};

// The order matters: Owners numbers the writers 0 and 1 as they appear in a run, and
// ExpectHonestOutcome uses that number as an index here.
const InstalledFile kFiles[] = {
    {"ZELTRIX-100.exe", CarriedAppImage, kOlderApplication},
    {"sqlite.db", CarriedDatabase, kOlderDatabase},
};

// The size is picked by comparing the function pointer, so an entry that is not the application
// gets the database's 16384; a third file would need its own case.
std::string CopiedLine(const InstalledFile& file) {
    return std::string("File copied : ") + file.name +
           (file.carried == CarriedAppImage ? " (666560)\r\n" : " (16384)\r\n");
}

std::string NotCopiedLine(const InstalledFile& file) {
    return std::string("File ") + file.name + " not copied \r\n";
}

// Where the wizard is installed into: nothing there yet, or an older installation.
struct StartState {
    const char* label;
    bool older;
};

const StartState kStates[] = {{"fresh", false}, {"over an older installation", true}};

// Both sweeps repeat one cycle: Prepare a known state, take a snapshot with Outside, run the
// installation with one injected event, then check the folder, the snapshot and the log. The kill
// sweep finds its end by running until nothing is killed; the fault sweep counts the calls first
// and then fails them one at a time.
class InstallSweepTest : public SweepTest {
  protected:
    // Needed before each injected run, because the run before it changed the folder. The fresh
    // state leaves the folder itself to the installer; the older one gets just the two files.
    void Prepare(const StartState& state) {
        ClearInstallation();
        if (state.older) {
            std::filesystem::create_directories(kFolder);
            for (const InstalledFile& file : kFiles) {
                WriteAll(kFolder + "/" + file.name, file.older);
            }
        }
    }

    // The final name holds nothing (only when nothing was there), the whole older file or the
    // whole carried one.
    void ExpectWholeFiles(const StartState& state, const std::string& context) {
        for (const InstalledFile& file : kFiles) {
            const std::string content = ReadAll(kFolder + "/" + file.name);
            // A missing file reads as "<absent>", which passes only for a fresh start: over an
            // older installation a vanished file is a failure.
            const bool whole = content == file.carried() ||
                               content == (state.older ? file.older : std::string("<absent>"));
            EXPECT_TRUE(whole) << context << ": " << file.name << " holds " << content.size()
                               << " bytes";
        }
    }

    // A full installation after the interrupted one, then a removal: exact lines, nothing left.
    void ExpectNextRunsClean(const std::string& context) {
        // Read before the run, which creates the folder itself: a kill before the folder was made
        // leaves none even now, and the expected log depends on this.
        const bool folderExisted = IsFolder(kFolder);
        const RunResult next = Run({"install", "/opt", "remove"}, std::nullopt);
        // An ASSERT leaves only this function, so the sweep checks HasFailure after calling it.
        ASSERT_EQ(next.steps.size(), 2u) << context;
        EXPECT_EQ(next.steps[0].log, InstallSuccessLog(folderExisted)) << context;
        EXPECT_EQ(next.steps[0].errors, "") << context;  // the finished page
        EXPECT_TRUE(Contains(next.steps[1].log, "Directory ZELTRIX-100 removed \r\n"))
            << context << "\n"
            << next.steps[1].log;
        EXPECT_FALSE(std::filesystem::exists(kFolder)) << context;
        EXPECT_EQ(ReadAll(DesktopLink()), "<absent>") << context;
        EXPECT_EQ(ReadAll(StartMenuLink()), "<absent>") << context;
    }

    void KillSweep(const StartState& state, bool noUnnamedFiles) {
        const std::string mode = noUnnamedFiles ? ", named temporaries" : "";
        long points = 0;
        // No upper bound is known beforehand. If a run makes 30 calls, passes 1 to 30 are killed
        // and pass 31 runs to its end, which breaks the loop with points at 30.
        for (long at = 1;; ++at) {
            const std::string context =
                std::string(state.label) + mode + ", killed at call " + std::to_string(at);
            Prepare(state);
            const Tree outside = Outside();
            Injection kill;
            kill.at = at;
            kill.noUnnamedFiles = noUnnamedFiles;
            const RunResult run = Run({"install", "/opt"}, kill);
            if (!run.killed) {
                ASSERT_TRUE(run.exitedCleanly) << context;
                ASSERT_EQ(run.steps.size(), 1u) << context;
                EXPECT_EQ(run.steps[0].log, InstallSuccessLog(state.older)) << context;
                break;
            }
            ++points;
            // These two checks look at what the killed run left, so they must come before
            // ExpectNextRunsClean, which installs over it and removes it.
            ExpectWholeFiles(state, context);
            EXPECT_EQ(Outside(), outside) << context;
            ExpectNextRunsClean(context);
            if (HasFailure()) {
                return;
            }
        }
        // Without this, an injection that never took effect would end the loop on the first pass
        // with no kill tested, and the sweep would still pass.
        EXPECT_GT(points, 20) << "the sweep reached the installation's calls";
        std::printf("[  SWEPT   ] installation %s%s: %ld kill points\n", state.label, mode.c_str(),
                    points);
    }

    void FaultSweep(const StartState& state) {
        Prepare(state);
        Injection countOnly;
        // The call numbers hold for the later runs because Prepare restores the same start: up to
        // the failing call, each run repeats this one.
        const std::vector<CountedCall> calls = Run({"install", "/opt"}, countOnly).calls;
        ASSERT_GT(calls.size(), 20u);
        const std::vector<int> owners = Owners(calls);
        long points = 0;
        for (const CountedCall& call : calls) {
            // One run for each error listed for the kind of call, so a call with two errors is two
            // fault points.
            for (const int error : ErrorsFor(call.kind)) {
                const std::string context = std::string(state.label) + ", call " +
                                            std::to_string(call.number) + " " + call.kind + " " +
                                            call.path + " fails with " + std::strerror(error);
                Prepare(state);
                const Tree outside = Outside();
                Injection fault;
                fault.at = call.number;
                fault.error = error;
                const RunResult run = Run({"install", "/opt"}, fault);
                ++points;
                ASSERT_TRUE(run.exitedCleanly) << context << ": the wizard crashed";
                ASSERT_EQ(run.steps.size(), 1u) << context;
                // Numbers start at 1 and the vector at 0, hence the minus one. The call list comes
                // from the counting run, the outcome from the failed one.
                ExpectHonestOutcome(state, calls, call, owners[call.number - 1], run.steps[0],
                                    context);
                EXPECT_EQ(Outside(), outside) << context;
                if (HasFailure()) {
                    return;
                }
            }
        }
        std::printf("[  SWEPT   ] installation %s: %zu calls, %ld fault points\n", state.label,
                    calls.size(), points);
    }

    // Which action each call belongs to: -1 the folder, 0 the application, 1 the database. Each
    // writer starts with the listing that clears stale temporaries, just before its new file.
    static std::vector<int> Owners(const std::vector<CountedCall>& calls) {
        std::vector<int> owners(calls.size(), -1);
        int writer = -1;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // A listing counts only when a new file is opened right after it; opening the folder
            // for another purpose, such as a flush, leaves the writer as it is. For mkdir,
            // listing, open-write, write, listing, open-write the owners are -1, 0, 0, 0, 1, 1.
            if (calls[i].kind == "open-read" && calls[i].path == kFolder && i + 1 < calls.size() &&
                calls[i + 1].kind == "open-write") {
                ++writer;
            }
            owners[i] = writer;
        }
        return owners;
    }

    void ExpectHonestOutcome(const StartState& state, const std::vector<CountedCall>& calls,
                             const CountedCall& failed, int owner, const StepOutcome& outcome,
                             const std::string& context) {
        const std::string& log = outcome.log;
        // The folder: a success line only with the folder there.
        const bool folderFailed = Contains(log, "Directory ZELTRIX-100 not created \r\n");
        // After a failure line the folder may be there or not, since an older installation already
        // had one.
        if (!folderFailed) {
            EXPECT_TRUE(IsFolder(kFolder)) << context;
        }
        bool anyFailed = folderFailed;
        for (std::size_t i = 0; i < 2; ++i) {
            const InstalledFile& file = kFiles[i];
            const std::string path = kFolder + "/" + file.name;
            const bool copied = Contains(log, CopiedLine(file));
            const bool notCopied = Contains(log, NotCopiedLine(file));
            // Exactly one of the two lines: both, or neither, fails. This holds even when the
            // folder could not be made, so each file is always accounted for.
            EXPECT_NE(copied, notCopied) << context << ": " << file.name << "\n" << log;
            anyFailed = anyFailed || notCopied;
            const std::string content = ReadAll(path);
            if (copied) {
                EXPECT_TRUE(content == file.carried()) << context << ": " << file.name;
                continue;
            }
            // Not copied: the older file is intact, unless the failure came after the new file
            // had taken the name (its folder could not be flushed): then it is the whole new one.
            const std::string before = state.older ? file.older : std::string("<absent>");
            bool placedBefore = false;
            for (const CountedCall& call : calls) {
                // Only calls before the failed one count. With the rename at call 18, a failure at
                // 20 may leave the new file, but a failure at 18 itself must leave the old
                // content. A link cannot replace an existing name, so it counts only for a fresh
                // start.
                placedBefore = placedBefore ||
                               (call.number < failed.number && call.path == path &&
                                (call.kind == "rename" || (call.kind == "link" && !state.older)));
            }
            EXPECT_TRUE(content == before || (placedBefore && content == file.carried()))
                << context << ": " << file.name << " holds " << content.size() << " bytes";
        }
        // The failed call's own action says so when the call was one that does the work.
        const bool doesWork = failed.kind == "open-write" || failed.kind == "write" ||
                              failed.kind == "flush" || failed.kind == "mkdir" ||
                              failed.kind == "link" || failed.kind == "rename" ||
                              (failed.kind == "open-read" && failed.number < (long)calls.size() &&
                               calls[failed.number].kind == "flush");
        // Opening a folder or file for reading counts as work only when the next call is a flush;
        // since numbers start at 1, calls[failed.number] is that next call. Failures of other
        // kinds need no line here, but all the remaining checks still apply to them.
        if (doesWork) {
            const std::string line = owner < 0
                                         ? std::string("Directory ZELTRIX-100 not created \r\n")
                                         : NotCopiedLine(kFiles[owner]);
            EXPECT_TRUE(Contains(log, line)) << context << ": no failure line\n" << log;
        }
        // The failed page, not the finished one, whenever something failed.
        EXPECT_EQ(!outcome.errors.empty(), anyFailed) << context;
        // The page must name the same failures as the log: a line in one and not in the other
        // fails.
        for (const std::string& line : {std::string("Directory ZELTRIX-100 not created \r\n"),
                                        NotCopiedLine(kFiles[0]), NotCopiedLine(kFiles[1])}) {
            EXPECT_EQ(Contains(outcome.errors, line), Contains(log, line)) << context;
        }
        // No temporary left, ours or any other.
        for (const std::string& name : Entries(kFolder)) {
            // Stricter than the kill sweep, which allows leftovers until the next run: here the
            // process survives the error and has to clean up after itself.
            EXPECT_TRUE(name == "ZELTRIX-100.exe" || name == "sqlite.db")
                << context << ": " << name;
        }
    }
};

TEST_F(InstallSweepTest, KilledAtEveryCallLeavesWholeFilesAndTheNextRunsClean) {
    for (const StartState& state : kStates) {
        // With both ways of writing, this makes four sweeps; the fault sweep below keeps to
        // unnamed files.
        for (const bool noUnnamedFiles : {false, true}) {
            KillSweep(state, noUnnamedFiles);
        }
    }
}

TEST_F(InstallSweepTest, FailingAtEveryCallIsReportedAndLosesNothing) {
    for (const StartState& state : kStates) {
        FaultSweep(state);
    }
}

}  // namespace
