/*
 * Runs installer_runner in a child process and turns its end, its printed output and the
 * injector's trace into a RunResult the sweeps can check. Each test gets a home folder of its own
 * under /tmp, while the installation folder under /opt is shared by them all and so is cleared
 * before and after. Settings reach the child through its environment, its results come back
 * through a pipe and a trace file. The remaining helpers plant files and read the disk back as
 * plain strings, so that states before and after a run can be compared with ==.
 */
#include "sweep.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/common/expected_logs.h"

namespace fs = std::filesystem;

namespace {

// Not empty from the start, so a program that never calls SetPrivateOptFailure skips its sweeps
// instead of running them.
std::string g_noPrivateOpt = "not set up";

// The runner and the injector lie beside this program, wherever it was copied to.
std::string Beside(const std::string& name) {
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

// Reads the runner's marker lines: "== remove", "x\r", "== errors", "== end" give one step with
// action "remove", log "x\r\n" and no errors. Lines outside a step are dropped.
std::vector<StepOutcome> ParseSteps(const std::string& output) {
    std::vector<StepOutcome> steps;
    std::istringstream in(output);
    std::string line;
    StepOutcome* current = nullptr;
    std::string* section = nullptr;
    while (std::getline(in, line)) {
        if (line == "== install" || line == "== remove") {
            steps.emplace_back();
            // Growing the vector may move its elements, so both pointers are set again after every
            // emplace_back.
            current = &steps.back();
            current->action = line.substr(3);
            section = &current->log;
        } else if (current && line == "== errors") {
            section = &current->errors;
        } else if (current && line == "== end") {
            section = nullptr;
        } else if (section) {
            *section += line + "\n";  // getline took the \n of the \r\n lines
        }
    }
    return steps;
}

std::vector<CountedCall> ParseCalls(const std::string& trace) {
    std::vector<CountedCall> calls;
    std::istringstream in(trace);
    CountedCall call;
    // The path is the rest of the line and may hold spaces: "7 delete /opt/a b" gives 7, "delete"
    // and "/opt/a b". Reading stops at the first line that does not begin with a number.
    while (in >> call.number >> call.kind && std::getline(in >> std::ws, call.path)) {
        calls.push_back(call);
    }
    return calls;
}

void Walk(const fs::path& root, const fs::path& at, Tree& tree,
          const std::vector<std::string>& skipped) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(at, ignored)) {
        const std::string path = entry.path();
        // Compared as text with the full path, so a skipped path must be spelled as the iterator
        // builds it. A skipped folder is not entered either.
        if (std::find(skipped.begin(), skipped.end(), path) != skipped.end()) {
            continue;
        }
        const std::string name = fs::relative(entry.path(), root, ignored);
        // Asked before is_directory, which follows links: a link to a folder would otherwise be
        // walked as if its files lay here.
        if (entry.is_symlink(ignored)) {
            tree[name] = "<link to " + fs::read_symlink(entry.path(), ignored).string() + ">";
        } else if (entry.is_directory(ignored)) {
            tree[name] = "<folder>";
            Walk(root, entry.path(), tree, skipped);
        } else {
            tree[name] = ReadAll(path);
        }
    }
}

}  // namespace

void SetPrivateOptFailure(const std::string& failure) {
    g_noPrivateOpt = failure;
}

void SweepTest::SetUp() {
    if (!g_noPrivateOpt.empty()) {
        GTEST_SKIP() << "the sweeps need a private /opt: " << g_noPrivateOpt;
    }
    // mkdtemp writes the name it chose over the X's, so this must be a writable array.
    char pattern[] = "/tmp/zeltrix-sweep-XXXXXX";
    home = mkdtemp(pattern);
    fs::create_directories(home + "/Desktop");
    fs::create_directories(home + "/.local/share/applications");
    ClearInstallation();
}

void SweepTest::TearDown() {
    ClearInstallation();
    std::error_code ignored;
    fs::remove_all(home, ignored);
}

void SweepTest::ClearInstallation() const {
    std::error_code ignored;
    fs::remove_all(kFolder, ignored);
    fs::remove(DesktopLink(), ignored);
    fs::remove(StartMenuLink(), ignored);
}

std::string SweepTest::DesktopLink() const {
    return home + "/Desktop/ZELTRIX(100).desktop";
}

std::string SweepTest::StartMenuLink() const {
    return home + "/.local/share/applications/ZELTRIX(100).desktop";
}

// Names are taken from the root, so entries of the three folders cannot collide in the one map: a
// file x in /opt is "opt/x".
Tree SweepTest::Outside() const {
    Tree tree;
    // The folders the wizard works in; the toolkit keeps its caches elsewhere in the home.
    Walk("/", home + "/Desktop", tree, {DesktopLink()});
    Walk("/", home + "/.local/share/applications", tree, {StartMenuLink()});
    Walk("/", "/opt", tree, {kFolder});
    return tree;
}

RunResult SweepTest::Run(const std::vector<std::string>& arguments,
                         const std::optional<Injection>& injection) {
    // Beside the home, not in it: /tmp/zeltrix-sweep-ab12cd gets /tmp/zeltrix-sweep-ab12cd.trace.
    // An old one is deleted first, lest its calls be taken for this run's.
    const std::string trace = home + "/../" + fs::path(home).filename().string() + ".trace";
    unlink(trace.c_str());
    int output[2];
    EXPECT_EQ(pipe(output), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], 1);
        close(output[0]);
        close(output[1]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 2);  // the file layer's own reports
        setenv("HOME", home.c_str(), 1);
        // Set in the tester's own environment, these could lead the child to folders outside the
        // temporary home.
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        if (injection) {
            setenv("LD_PRELOAD", Beside("libfault_injector.so").c_str(), 1);
            setenv("ZELTRIX_FAULT_ROOT", kFolder.c_str(), 1);
            setenv("ZELTRIX_FAULT_PARENT", "/opt", 1);
            setenv("ZELTRIX_FAULT_TRACE", trace.c_str(), 1);
            setenv("ZELTRIX_FAULT_AT", std::to_string(injection->at).c_str(), 1);
            setenv("ZELTRIX_FAULT_ERROR",
                   injection->error == 0 ? "kill" : std::to_string(injection->error).c_str(), 1);
            if (injection->noUnnamedFiles) {
                setenv("ZELTRIX_FAULT_NO_TMPFILE", "1", 1);
            }
            if (injection->helper) {
                setenv("ZELTRIX_FAULT_PROCESS", "helper", 1);
            }
        }
        const std::string runner = Beside("installer_runner");
        std::vector<char*> argv{const_cast<char*>(runner.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(runner.c_str(), argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and buffered output copied
        // from the test program, and 127 makes exitedCleanly false.
        _exit(127);
    }
    // While the parent holds a write end of its own, read would never report the end of the
    // output.
    close(output[1]);
    std::string text;
    char buffer[4096];
    // Read to the end before waitpid: a child that filled the pipe would otherwise wait for a
    // reader while the parent waited for it.
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    RunResult result;
    // Only SIGKILL counts as the injector's kill. After a crash by another signal, or a nonzero
    // exit code, both flags are false.
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    result.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.steps = ParseSteps(text);
    // Where no trace was written ReadAll gives "<absent>", which does not begin with a number, so
    // the list is empty.
    result.calls = ParseCalls(ReadAll(trace));
    unlink(trace.c_str());
    return result;
}

// The lines follow the order in which the runner calls the installer: folder, program, database,
// desktop link, Start-menu link.
std::string InstallSuccessLog(bool folderExisted) {
    using namespace expected_log;
    return std::string(folderExisted ? kFolderExists : kFolderCreated) + kAppCopied +
           kDatabaseCopied + kDesktopLinkCreated + kStartMenuLinkCreated;
}

// An empty file gives an empty string, so it differs from one that is missing or cannot be opened.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "<absent>";
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteAll(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool IsFolder(const std::string& path) {
    // lstat does not follow links, so a link to a folder is not taken for the folder.
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        names.push_back(entry.path().filename());
    }
    // The directory's own order is unspecified; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each error listed costs the fault sweep one more full run for every call of that kind. A kind
// not named here falls through to EIO alone.
std::vector<int> ErrorsFor(const std::string& kind) {
    if (kind == "write" || kind == "flush") {
        return {EIO, ENOSPC, EDQUOT};
    }
    if (kind == "open-write" || kind == "mkdir" || kind == "link" || kind == "rename" ||
        kind == "delete") {
        return {EIO, EACCES, EPERM, EROFS};
    }
    if (kind == "open-read") {
        return {EIO, EACCES, EPERM};  // a read-only file system still lets one read
    }
    return {EIO};  // lookups and closes
}
