#ifndef ZELTRIX_TESTS_FAULTS_SWEEP_H
#define ZELTRIX_TESTS_FAULTS_SWEEP_H

// Running the wizard's steps in a child process, under the fault injector or not, and looking at
// what they left on disk.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One file-system call the injector counted.
struct CountedCall {
    long number;
    std::string kind;  // lookup, open-read, open-write, write, flush, close, mkdir, link, ...
    std::string path;
};

// What the injector does on one run.
struct Injection {
    long at = 0;                  // 0: only count
    int error = 0;                // 0: kill
    bool noUnnamedFiles = false;  // refuse O_TMPFILE as a file system without it does
    bool helper = false;          // in the root helper of a split, not the window's process
};

// What one step logged, and which of its lines the failed page would show (the window ends on
// that page when there is any).
struct StepOutcome {
    std::string action;
    std::string log;
    std::string errors;
};

struct RunResult {
    bool killed = false;
    bool exitedCleanly = false;
    std::vector<StepOutcome> steps;
    std::vector<CountedCall> calls;
};

// Empty when this process has its own /opt, otherwise why not; every sweep then skips saying so.
void SetPrivateOptFailure(const std::string& failure);

// Files by path relative to a folder, with their content; links and folders marked.
using Tree = std::map<std::string, std::string>;

class SweepTest : public testing::Test {
  protected:
    inline static const std::string kFolder = "/opt/ZELTRIX-100";

    void SetUp() override;
    void TearDown() override;

    // Runs step_runner with these arguments; with an injection, under the injector.
    RunResult Run(const std::vector<std::string>& arguments,
                  const std::optional<Injection>& injection);
    // What lies in the parent, desktop and Start-menu folders, but for the installation folder
    // and the two links: a run must leave it as it was.
    Tree Outside() const;
    std::string DesktopLink() const;
    std::string StartMenuLink() const;
    void ClearInstallation() const;

    std::string home;
};

// The installation's log when every action succeeded, both links included (the closing line is
// the window's).
std::string InstallSuccessLog(bool folderExisted);
std::string ReadAll(const std::string& path);  // the content, or "<absent>"
void WriteAll(const std::string& path, const std::string& content);
bool IsFolder(const std::string& path);
std::vector<std::string> Entries(const std::string& folder);
bool Contains(const std::string& text, const std::string& part);
// The errors a call of this kind can really return.
std::vector<int> ErrorsFor(const std::string& kind);

#endif  // ZELTRIX_TESTS_FAULTS_SWEEP_H
