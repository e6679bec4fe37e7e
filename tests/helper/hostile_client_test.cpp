// The root helper met by a client that speaks its protocol with ill intent. Every request that
// names another parent than /opt, comes out of its order or again, or is not a well-formed
// request, is refused with nothing written, the same whatever lies where it points, and the helper
// goes on serving (or ends cleanly). A process other than the window that holds the window's
// socket is served nothing, and the helper ends with its window. The well-formed requests give the
// fixed modes whatever the umask.

#include "install/root_helper.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* g_program = nullptr;
// The program, opened before the private /srv hides a checkout that lies there.
int g_programFile = -1;
constexpr uid_t kNobody = 65534;

// The real program as the helper, on a socket as its standard input and output.
class Helper {
  public:
    explicit Helper(std::optional<uid_t> runAs = std::nullopt) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            dup2(ends[1], STDIN_FILENO);
            dup2(ends[1], STDOUT_FILENO);
            umask(0);  // as pkexec passes the caller's on
            // As pkexec tells the program whom it runs for: this process, the helper's parent.
            setenv("PKEXEC_UID", std::to_string(getuid()).c_str(), 1);
            if (runAs && (setgid(*runAs) != 0 || setuid(*runAs) != 0)) {
                _exit(99);
            }
            char* const arguments[] = {const_cast<char*>(g_program),
                                       const_cast<char*>(helper::kHelperArgument), nullptr};
            fexecve(g_programFile, arguments, environ);
            _exit(98);
        }
        close(ends[1]);
        m_fd = ends[0];
        timeval limit{20, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    ~Helper() {
        if (m_fd >= 0) {
            close(m_fd);
        }
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Greeted() {
        char greeting[64];
        return recv(m_fd, greeting, sizeof greeting, 0) > 0;
    }
    std::optional<helper::Answer> Send(const std::string& message) {
        return helper::AskRaw(m_fd, message.data(), message.size());
    }
    std::optional<helper::Answer> Ask(helper::Request request, const std::string& path = "") {
        return Send(Message(static_cast<std::uint16_t>(request), path));
    }
    static std::string Message(std::uint16_t request, const std::string& path,
                               std::uint32_t magic = helper::kMagic) {
        const helper::RequestHeader header{magic, request,
                                           static_cast<std::uint16_t>(path.size())};
        std::string message(reinterpret_cast<const char*>(&header), sizeof header);
        return message + path;
    }
    // How the helper ended: its exit status, once it ended within `seconds`.
    std::optional<int> Ended(int seconds) {
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return status;
            }
            usleep(50000);
        }
        return std::nullopt;
    }
    // Sends without waiting for the answer.
    bool Post(helper::Request request, const std::string& path) {
        const std::string message = Message(static_cast<std::uint16_t>(request), path);
        return send(m_fd, message.data(), message.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(message.size());
    }
    void Kill() {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    void Hangup() {
        close(m_fd);
        m_fd = -1;
    }

  private:
    pid_t m_pid = -1;
    int m_fd = -1;
};

// Every entry below /opt and /srv, with kind, mode, owner and size: "nothing written"
// means this does not change.
std::string Listing() {
    std::string listing;
    for (const char* top : {"/opt", "/srv"}) {
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            struct stat info;
            lstat(entry.path().c_str(), &info);
            char line[512];
            std::snprintf(line, sizeof line, "%o %u %lld %s\n", info.st_mode, info.st_uid,
                          static_cast<long long>(S_ISREG(info.st_mode) ? info.st_size : 0),
                          entry.path().c_str());
            listing += line;
        }
    }
    return listing;
}

void MakeFolder(const std::string& path, mode_t mode, uid_t owner = 0) {
    ASSERT_EQ(mkdir(path.c_str(), mode), 0) << path;
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    ASSERT_EQ(chown(path.c_str(), owner, owner), 0);
}

// The tree the hostile requests aim at: root's own folders, one others may write, and a link.
class HostileClient : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // /srv/target: a folder only root may write, where links point; /srv/rootonly: one only
        // root may enter; /opt/safe/a: a path that is root's all the way.
        MakeFolder("/srv/target", 0755);
        MakeFolder("/srv/target/ZELTRIX-100", 0755);
        MakeFolder("/srv/rootonly", 0700);
        MakeFolder("/opt/safe", 0755);
        MakeFolder("/opt/safe/a", 0755);
        MakeFolder("/opt/shared", 0777);
        fs::create_directory_symlink("/srv/target", "/opt/link-top");
    }
};

// What every well-formed request that is not permitted gets: the same answer, whatever it named.
void ExpectTheRefusal(const std::optional<helper::Answer>& answer) {
    ASSERT_TRUE(answer) << "the helper did not answer";
    const helper::Answer refusal{helper::kRefused, EPERM};
    EXPECT_EQ(std::memcmp(&*answer, &refusal, sizeof refusal), 0)
        << "outcome " << answer->outcome << ", error " << answer->error;
}

bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

struct ParentCase {
    const char* what;
    std::string parent;
    // The same kind of place, not there; empty where the words alone are refused, and for the
    // nested folder, which is there once the folder in /opt is made and not before.
    std::string missing;
};

// Root writes in no parent but /opt: not in root's own folders, not in a kernel's, not in the
// folder it made. Asked at the start and after the folder in /opt was made, the answer is the
// one refusal, the same as for a place that is not there, and nothing is made.
TEST_F(HostileClient, RefusesEveryParentButOpt) {
    const ParentCase cases[] = {
        {"the root folder", "/", "/no-such-folder"},
        {"root's home", "/root", "/root/no-such-folder"},
        {"the boot folder", "/boot", "/boot/no-such-folder"},
        {"the kernel's control groups", "/sys/fs/cgroup", "/sys/fs/cgroup/no-such-folder"},
        {"a folder only root may enter", "/srv/rootonly", "/srv/rootonly/no-such-folder"},
        {"root's folder in /opt", "/opt/safe/a", "/opt/safe/no-such-folder"},
        {"the installation folder, nested", "/opt/ZELTRIX-100", ""},
        {"relative", "opt", ""},
        {"a dot after /opt", "/opt/.", ""},
        {"dot-dot back to /opt", "/opt/safe/..", ""},
        {"dot-dot through /opt", "/opt/../opt", ""},
        {"a link to /opt's folder", "/opt/link-top", ""},
        {"a folder in /opt everyone may write", "/opt/shared", ""},
        {"the world-writable /tmp", "/tmp", ""},
        {"/opt and a NUL", std::string("/opt\0/x", 7), ""},
        {"/opt with more after it", "/optx", ""},
    };
    for (const ParentCase& c : cases) {
        for (const std::string& parent : {c.parent, c.missing}) {
            if (parent.empty()) {
                continue;
            }
            for (const bool made : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + ": " + parent +
                             (made ? ", the program once the folder is made" : ", the folder"));
                fs::remove_all("/opt/ZELTRIX-100");
                Helper helper;
                ASSERT_TRUE(helper.Greeted());
                if (made) {
                    const std::optional<helper::Answer> folder =
                        helper.Ask(helper::Request::kMakeFolder, "/opt");
                    ASSERT_TRUE(folder && folder->outcome == helper::kFolderCreated);
                }
                const std::string nested = parent + "/ZELTRIX-100";
                const bool wasThere = Exists(nested);
                const std::string before = Listing();
                ExpectTheRefusal(helper.Ask(
                    made ? helper::Request::kWriteProgram : helper::Request::kMakeFolder, parent));
                EXPECT_EQ(Listing(), before) << "something was written";
                EXPECT_EQ(Exists(nested), wasThere) << nested;
            }
        }
    }
    fs::remove_all("/opt/ZELTRIX-100");
}

// /opt itself, or the folder in it, not root's alone or not a folder: nothing is made or written
// through it, and an unfit /opt is told as the refusal's error alone.
TEST_F(HostileClient, WritesNothingWhereTheFolderInOptIsNotRootsAlone) {
    struct Case {
        const char* what;
        void (*prepare)();
        void (*undo)();
        int folderError;  // 0: any; the folder's own errno may be told
    };
    const Case cases[] = {
        {"ZELTRIX-100 a link to root's folder",
         [] { fs::create_directory_symlink("/srv/target/ZELTRIX-100", "/opt/ZELTRIX-100"); },
         [] { fs::remove("/opt/ZELTRIX-100"); }, 0},
        {"ZELTRIX-100 another user's folder", [] { MakeFolder("/opt/ZELTRIX-100", 0755, kNobody); },
         [] { fs::remove("/opt/ZELTRIX-100"); }, 0},
        {"ZELTRIX-100 a file", [] { std::fclose(std::fopen("/opt/ZELTRIX-100", "w")); },
         [] { fs::remove("/opt/ZELTRIX-100"); }, 0},
        {"/opt a folder everyone may write", [] { chmod("/opt", 01777); },
         [] { chmod("/opt", 0755); }, EPERM},
        {"/opt another user's folder", [] { ASSERT_EQ(chown("/opt", kNobody, kNobody), 0); },
         [] { ASSERT_EQ(chown("/opt", 0, 0), 0); }, EPERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const std::string before = Listing();
        Helper helper;
        ASSERT_TRUE(helper.Greeted());
        const std::optional<helper::Answer> folder =
            helper.Ask(helper::Request::kMakeFolder, "/opt");
        const std::optional<helper::Answer> program =
            helper.Ask(helper::Request::kWriteProgram, "/opt");
        const std::optional<helper::Answer> database =
            helper.Ask(helper::Request::kWriteDatabase, "/opt");
        const std::string after = Listing();
        c.undo();
        ASSERT_TRUE(folder && program && database) << "the helper did not answer";
        EXPECT_EQ(folder->outcome, helper::kFolderNotCreated);
        EXPECT_EQ(program->outcome, helper::kFileNotMade);
        EXPECT_EQ(database->outcome, helper::kFileNotMade);
        for (const helper::Answer& answer : {*folder, *program, *database}) {
            EXPECT_NE(answer.error, 0);
            if (c.folderError != 0) {
                EXPECT_EQ(answer.error, c.folderError);
            }
        }
        EXPECT_EQ(after, before) << "something was written";
    }
}

struct OrderCase {
    const char* what;
    std::vector<helper::Request> requests;  // the last is refused; the ones before are served
};

// One helper, one installation or one removal: each request once and in its order. The refused
// request changes nothing, and is refused the same whether the folder in /opt is there or not.
TEST_F(HostileClient, ServesOneInstallationOrOneRemovalInOrder) {
    using R = helper::Request;
    const OrderCase cases[] = {
        {"the program first", {R::kWriteProgram}},
        {"the database first", {R::kWriteDatabase}},
        {"the folder's removal first", {R::kRemoveFolder}},
        {"the folder twice", {R::kMakeFolder, R::kMakeFolder}},
        {"the database before the program", {R::kMakeFolder, R::kWriteDatabase}},
        {"the program twice", {R::kMakeFolder, R::kWriteProgram, R::kWriteProgram}},
        {"a second installation",
         {R::kMakeFolder, R::kWriteProgram, R::kWriteDatabase, R::kMakeFolder}},
        {"the database again after all",
         {R::kMakeFolder, R::kWriteProgram, R::kWriteDatabase, R::kWriteDatabase}},
        {"a removal during an installation", {R::kMakeFolder, R::kRemoveFiles}},
        {"a removal after an installation",
         {R::kMakeFolder, R::kWriteProgram, R::kWriteDatabase, R::kRemoveFiles}},
        {"the folder's removal after an installation",
         {R::kMakeFolder, R::kWriteProgram, R::kWriteDatabase, R::kRemoveFolder}},
        {"an installation during a removal", {R::kRemoveFiles, R::kMakeFolder}},
        {"an installation after a removal", {R::kRemoveFiles, R::kRemoveFolder, R::kMakeFolder}},
        {"the files' removal twice", {R::kRemoveFiles, R::kRemoveFiles}},
        {"a second removal", {R::kRemoveFiles, R::kRemoveFolder, R::kRemoveFiles}},
        {"the folder's removal twice", {R::kRemoveFiles, R::kRemoveFolder, R::kRemoveFolder}},
    };
    for (const OrderCase& c : cases) {
        for (const bool installed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (installed ? ", over an installation" : ""));
            fs::remove_all("/opt/ZELTRIX-100");
            if (installed) {
                Helper earlier;
                ASSERT_TRUE(earlier.Greeted());
                for (const R request : {R::kMakeFolder, R::kWriteProgram, R::kWriteDatabase}) {
                    earlier.Ask(request, "/opt");
                }
                ASSERT_TRUE(fs::exists("/opt/ZELTRIX-100/sqlite.db"));
            }
            Helper helper;
            ASSERT_TRUE(helper.Greeted());
            for (std::size_t i = 0; i + 1 < c.requests.size(); ++i) {
                const bool removal = c.requests[i] >= R::kRemoveFiles;
                const std::optional<helper::Answer> answer =
                    helper.Ask(c.requests[i], removal ? "" : "/opt");
                ASSERT_TRUE(answer);
                EXPECT_NE(answer->outcome, helper::kRefused) << "request " << i << " refused";
            }
            const bool removal = c.requests.back() >= R::kRemoveFiles;
            const std::string before = Listing();
            ExpectTheRefusal(helper.Ask(c.requests.back(), removal ? "" : "/opt"));
            EXPECT_EQ(Listing(), before) << "something was done";
        }
    }
    fs::remove_all("/opt/ZELTRIX-100");
}

struct MessageCase {
    const char* what;
    std::string message;
    int error;
};

TEST_F(HostileClient, RefusesEveryMessageThatIsNoWellFormedRequest) {
    const std::string longPath = "/opt/safe" + std::string(helper::kMaxPath, '/');
    const std::string good = Helper::Message(1, "/opt/safe");
    const MessageCase cases[] = {
        {"unknown request 0", Helper::Message(0, "/opt/safe"), ENOSYS},
        {"unknown request 6", Helper::Message(6, "/opt/safe"), ENOSYS},
        {"unknown request 65535", Helper::Message(65535, ""), ENOSYS},
        {"wrong magic", Helper::Message(1, "/opt/safe", 0x41414141), EPROTO},
        {"no bytes at all", std::string(), EPROTO},
        {"one byte", std::string(1, '\1'), EPROTO},
        {"header cut short", good.substr(0, 5), EPROTO},
        {"path cut short of its length", good.substr(0, good.size() - 3), EPROTO},
        {"more path than its length says", good + "/x", EPROTO},
        {"path longer than the helper takes", Helper::Message(1, longPath.substr(0, 65535)),
         EMSGSIZE},
        {"far longer than any request", std::string(1 << 16, 'A'), EMSGSIZE},
        {"no path where one is needed", Helper::Message(1, ""), EPROTO},
        {"a path where none is taken", Helper::Message(4, "/opt/safe"), EPROTO},
        {"a path for the folder's removal", Helper::Message(5, "/srv/target"), EPROTO},
    };
    Helper helper;
    ASSERT_TRUE(helper.Greeted());
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = Listing();
        const std::optional<helper::Answer> answer = helper.Send(c.message);
        ASSERT_TRUE(answer) << "the helper did not answer";
        EXPECT_EQ(answer->outcome, helper::kRefused);
        EXPECT_EQ(answer->error, c.error);
        EXPECT_EQ(Listing(), before) << "something was written";
    }
    // Still serving after all of it, from the start of its order.
    const std::optional<helper::Answer> after = helper.Ask(helper::Request::kRemoveFiles);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->outcome, helper::kFolderMissing);
}

// A client that leaves, even in the middle of a message, ends the helper cleanly.
TEST_F(HostileClient, EndsCleanlyWhenTheClientGoes) {
    Helper helper;
    ASSERT_TRUE(helper.Greeted());
    helper.Hangup();
    const std::optional<int> status = helper.Ended(10);
    ASSERT_TRUE(status) << "the helper was still running 10 s after its client went";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

// Not root: it greets nobody and serves nothing.
TEST_F(HostileClient, ServesNothingWithoutRootsRights) {
    Helper helper(kNobody);
    EXPECT_FALSE(helper.Greeted());
    const std::optional<int> status = helper.Ended(10);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
}

mode_t ModeOf(const char* path) {
    struct stat info;
    return lstat(path, &info) == 0 ? info.st_mode & 07777 : 0;
}

// What the window asks of it in /opt: the fixed modes whatever the umask (the helper was started
// with umask 000), the carried files whole, and the removal of all of it.
TEST_F(HostileClient, WritesTheFixedFilesWithFixedModesInOpt) {
    // One helper for each installation and removal, as each run of the window has one.
    const auto ask = [](Helper& helper, helper::Request request, const std::string& path = "") {
        const std::optional<helper::Answer> answer = helper.Ask(request, path);
        EXPECT_TRUE(answer);
        return answer.value_or(helper::Answer{});
    };
    {
        Helper helper;
        ASSERT_TRUE(helper.Greeted());
        EXPECT_EQ(ask(helper, helper::Request::kMakeFolder, "/opt/").outcome,
                  helper::kFolderCreated);
        const helper::Answer program = ask(helper, helper::Request::kWriteProgram, "/opt");
        EXPECT_EQ(program.outcome, helper::kFileWritten);
        EXPECT_EQ(program.count, 666560);
        const helper::Answer database = ask(helper, helper::Request::kWriteDatabase, "//opt");
        EXPECT_EQ(database.outcome, helper::kFileWritten);
        EXPECT_EQ(database.count, 16384);
    }
    EXPECT_EQ(ModeOf("/opt/ZELTRIX-100"), 0755u);
    EXPECT_EQ(ModeOf("/opt/ZELTRIX-100/ZELTRIX-100.exe"), 0755u);
    EXPECT_EQ(ModeOf("/opt/ZELTRIX-100/sqlite.db"), 0644u);
    EXPECT_EQ(fs::file_size("/opt/ZELTRIX-100/ZELTRIX-100.exe"), 9666560u);
    EXPECT_EQ(fs::file_size("/opt/ZELTRIX-100/sqlite.db"), 16384u);
    {
        Helper again;
        ASSERT_TRUE(again.Greeted());
        EXPECT_EQ(ask(again, helper::Request::kMakeFolder, "/opt").outcome, helper::kFolderExisted);
    }
    {
        Helper removal;
        ASSERT_TRUE(removal.Greeted());
        const helper::Answer files = ask(removal, helper::Request::kRemoveFiles);
        EXPECT_EQ(files.outcome, helper::kFolderPresent);
        EXPECT_EQ(files.files[0], helper::kRemoved);
        EXPECT_EQ(files.files[1], helper::kNotExisting);
        EXPECT_EQ(files.files[2], helper::kRemoved);
        EXPECT_EQ(ask(removal, helper::Request::kRemoveFolder).outcome, helper::kFolderRemoved);
    }
    EXPECT_FALSE(fs::exists("/opt/ZELTRIX-100"));
    Helper next;
    ASSERT_TRUE(next.Greeted());
    EXPECT_EQ(ask(next, helper::Request::kRemoveFiles).outcome, helper::kFolderMissing);
}

// A link put where the removal folder is: nothing through it is removed.
TEST_F(HostileClient, RemovesNothingThroughALinkInTheRemovalFolder) {
    std::FILE* file = std::fopen("/srv/target/ZELTRIX-100/sqlite.db", "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    fs::create_directory_symlink("/srv/target/ZELTRIX-100", "/opt/ZELTRIX-100");
    Helper helper;
    ASSERT_TRUE(helper.Greeted());
    const std::string before = Listing();
    const std::optional<helper::Answer> files = helper.Ask(helper::Request::kRemoveFiles);
    ASSERT_TRUE(files);
    EXPECT_EQ(files->files[2], helper::kNotRemoved);
    const std::optional<helper::Answer> folder = helper.Ask(helper::Request::kRemoveFolder);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->outcome, helper::kFolderNotRemoved);
    EXPECT_EQ(Listing(), before);
    fs::remove("/opt/ZELTRIX-100");
    fs::remove("/srv/target/ZELTRIX-100/sqlite.db");
}

// The entries of the installation folder: each must be one of the carried files, whole, or (until
// the next run) one of the temporaries of an interrupted write.
void ExpectOnlyWholeFiles(const std::string& folder, bool temporariesAllowed) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name == "ZELTRIX-100.exe") {
            EXPECT_EQ(fs::file_size(entry.path()), 9666560u) << "a program cut short";
        } else if (name == "sqlite.db") {
            EXPECT_EQ(fs::file_size(entry.path()), 16384u) << "a database cut short";
        } else {
            EXPECT_TRUE(temporariesAllowed) << name << " outlived the next run";
            EXPECT_NE(name.find(".tmp"), std::string::npos) << name;
        }
    }
}

// The helper killed at any time while it writes, with no file there before and over the files of
// an earlier installation: nothing cut short takes a file's name, and the next run's writes leave
// nothing of it. The window's process killed while the helper writes: the helper finishes the
// request and ends cleanly.
TEST_F(HostileClient, AKillOfEitherProcessLeavesNothingThatOutlivesTheNextRun) {
    const std::string parent = "/opt";
    const std::string folder = parent + "/ZELTRIX-100";
    for (const bool earlier : {false, true}) {
        for (int delay = 0; delay <= 60000; delay += 3000) {
            SCOPED_TRACE((earlier ? "over an earlier installation, killed after " : "killed after ") +
                         std::to_string(delay) + " us");
            fs::remove_all(folder);
            if (earlier) {
                Helper before;
                ASSERT_TRUE(before.Greeted());
                before.Ask(helper::Request::kMakeFolder, parent);
                before.Ask(helper::Request::kWriteProgram, parent);
            }
            {
                Helper helper;
                ASSERT_TRUE(helper.Greeted());
                helper.Ask(helper::Request::kMakeFolder, parent);
                ASSERT_TRUE(helper.Post(helper::Request::kWriteProgram, parent));
                usleep(static_cast<useconds_t>(delay));
                helper.Kill();
            }
            ExpectOnlyWholeFiles(folder, true);
            Helper next;
            ASSERT_TRUE(next.Greeted());
            next.Ask(helper::Request::kMakeFolder, parent);
            const std::optional<helper::Answer> program =
                next.Ask(helper::Request::kWriteProgram, parent);
            ASSERT_TRUE(program);
            EXPECT_EQ(program->outcome, helper::kFileWritten);
            ExpectOnlyWholeFiles(folder, false);
        }
    }
    fs::remove_all(folder);
    Helper helper;
    ASSERT_TRUE(helper.Greeted());
    helper.Ask(helper::Request::kMakeFolder, parent);
    ASSERT_TRUE(helper.Post(helper::Request::kWriteProgram, parent));
    helper.Hangup();
    const std::optional<int> status = helper.Ended(20);
    ASSERT_TRUE(status) << "the helper outlived its window by 20 s";
    EXPECT_TRUE(WIFEXITED(*status)) << *status;
    ExpectOnlyWholeFiles(folder, false);
    EXPECT_TRUE(fs::exists(folder + "/ZELTRIX-100.exe"));
    fs::remove_all(folder);
}

// The helper as pkexec starts it for a window's process of its own, its parent, while this test
// holds the window's socket too, taken with pidfd_getfd as any process of the user's could.
class WindowElsewhere {
  public:
    WindowElsewhere() {
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0) {
            return;
        }
        m_window = fork();
        if (m_window == 0) {
            // The window makes the pair, as the wizard does, so the helper's peer is its parent.
            int ends[2];
            if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
                _exit(1);
            }
            const pid_t helper = fork();
            if (helper == 0) {
                dup2(ends[1], STDIN_FILENO);
                dup2(ends[1], STDOUT_FILENO);
                setenv("PKEXEC_UID", std::to_string(getuid()).c_str(), 1);
                char* const arguments[] = {const_cast<char*>(g_program),
                                           const_cast<char*>(helper::kHelperArgument), nullptr};
                fexecve(g_programFile, arguments, environ);
                _exit(98);
            }
            close(ends[1]);
            // Greeted, the helper serves this process; the test goes on from there.
            char greeting[64];
            const int held[2] = {static_cast<int>(helper), ends[0]};
            if (recv(ends[0], greeting, sizeof greeting, 0) > 0 &&
                write(report[1], held, sizeof held) == sizeof held) {
                for (;;) {
                    pause();
                }
            }
            _exit(1);
        }
        close(report[1]);
        int held[2] = {-1, -1};
        if (read(report[0], held, sizeof held) == sizeof held) {
            m_helper = static_cast<int>(syscall(SYS_pidfd_open, held[0], 0));
            const int window = static_cast<int>(syscall(SYS_pidfd_open, m_window, 0));
            if (window >= 0) {
                m_fd = static_cast<int>(syscall(SYS_pidfd_getfd, window, held[1], 0));
                close(window);
            }
        }
        close(report[0]);
        timeval limit{20, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    ~WindowElsewhere() {
        if (m_helper >= 0) {
            syscall(SYS_pidfd_send_signal, m_helper, SIGKILL, nullptr, 0);
            close(m_helper);
        }
        KillWindow();
        close(m_fd);
    }
    bool Up() const { return m_helper >= 0 && m_fd >= 0; }
    void KillWindow() {
        if (m_window > 0) {
            kill(m_window, SIGKILL);
            waitpid(m_window, nullptr, 0);
            m_window = -1;
        }
    }
    bool HelperEndsWithin(int milliseconds) const {
        pollfd ended{m_helper, POLLIN, 0};
        return poll(&ended, 1, milliseconds) == 1;
    }
    // A request from this test's process, not the window's.
    std::optional<helper::Answer> Ask(helper::Request request, const std::string& path) {
        const std::string message = Helper::Message(static_cast<std::uint16_t>(request), path);
        return helper::AskRaw(m_fd, message.data(), message.size());
    }

  private:
    pid_t m_window = -1;
    int m_helper = -1;
    int m_fd = -1;
};

// Another process with the window's socket while the window runs: refused, and the helper ends
// with nothing written.
TEST_F(HostileClient, ServesNoProcessButItsWindow) {
    WindowElsewhere window;
    ASSERT_TRUE(window.Up());
    const std::string before = Listing();
    const std::optional<helper::Answer> answer = window.Ask(helper::Request::kMakeFolder, "/opt");
    EXPECT_TRUE(!answer || answer->outcome == helper::kRefused) << answer->outcome;
    EXPECT_TRUE(window.HelperEndsWithin(1000)) << "the helper went on serving";
    EXPECT_EQ(Listing(), before) << "something was written";
}

// The window's process killed while another process holds its socket: the helper is gone within
// a second, and a request after that gets no answer.
TEST_F(HostileClient, EndsWithItsWindowWhoeverHoldsTheSocket) {
    WindowElsewhere window;
    ASSERT_TRUE(window.Up());
    window.KillWindow();
    EXPECT_TRUE(window.HelperEndsWithin(1000)) << "the helper outlived its window by a second";
    const std::string before = Listing();
    EXPECT_FALSE(window.Ask(helper::Request::kMakeFolder, "/opt")) << "served after its window";
    EXPECT_EQ(Listing(), before) << "something was written";
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
        return 2;
    }
    g_program = argv[1];
    g_programFile = open(g_program, O_PATH | O_CLOEXEC);
    if (g_programFile < 0) {
        std::perror(g_program);
        return 1;
    }
    if (geteuid() != 0) {
        std::printf("SKIP: needs root: the helper serves only as root, and the test makes "
                    "root-owned folders in a private /opt and /srv\n");
        return 77;
    }
    // A mount namespace of the test's own, with an empty /opt and /srv.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::perror("FAIL: no private mount namespace");
        return 1;
    }
    for (const char* folder : {"/opt", "/srv"}) {
        mkdir(folder, 0755);
        if (mount("tmpfs", folder, "tmpfs", 0, "mode=0755,size=64m") != 0) {
            std::perror("FAIL: no private tmpfs");
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}
