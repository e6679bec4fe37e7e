// The root helper met by a client that speaks its protocol with ill intent. Every request that
// names a path anyone but root could change, or that is not a well-formed request, is refused
// with nothing written, and the helper goes on serving (or ends cleanly). The well-formed
// requests on a folder root alone may write give the fixed modes whatever the umask.

#include "install/root_helper.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

// The tree the hostile requests aim at: root's own folders, folders others may write, and links
// in place of every component of a root-safe path.
class HostileClient : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // /srv/target: a folder only root may write, where links point; /opt/safe/a/b: a path
        // that is root's all the way.
        MakeFolder("/srv/target", 0755);
        MakeFolder("/srv/target/ZELTRIX-100", 0755);
        MakeFolder("/opt/safe", 0755);
        MakeFolder("/opt/safe/a", 0755);
        MakeFolder("/opt/safe/a/b", 0755);
        MakeFolder("/opt/shared", 0777);
        MakeFolder("/opt/sticky", 01777);
        MakeFolder("/opt/group", 0775);
        MakeFolder("/opt/users", 0755, kNobody);
        MakeFolder("/opt/safe/under-users-parent", 0755);
        MakeFolder("/opt/users/rootsown", 0755);  // root's, in a folder the user may change
        fs::create_directory_symlink("/srv/target", "/opt/link-top");
        fs::create_directory_symlink("/opt/safe/a", "/opt/safe/link-mid");
        fs::create_directory_symlink("/srv/target", "/opt/safe/a/link-last");
        MakeFolder("/opt/with-link", 0755);
        fs::create_directory_symlink("/srv/target/ZELTRIX-100", "/opt/with-link/ZELTRIX-100");
        MakeFolder("/opt/with-users-folder", 0755);
        MakeFolder("/opt/with-users-folder/ZELTRIX-100", 0755, kNobody);
    }
};

struct PathCase {
    const char* what;
    const char* parent;
};

// Paths that must be refused for every request that takes one.
const PathCase kRefusedParents[] = {
    {"relative", "opt"},
    {"relative with dot", "./opt"},
    {"dot-dot up from a safe folder", "/opt/safe/.."},
    {"dot-dot into elsewhere", "/opt/safe/../shared"},
    {"dot component", "/opt/./safe"},
    {"link as a top component", "/opt/link-top"},
    {"link in the middle", "/opt/safe/link-mid/b"},
    {"link as the last component", "/opt/safe/a/link-last"},
    {"ZELTRIX-100 a link to root's folder", "/opt/with-link"},
    {"ZELTRIX-100 someone else's folder", "/opt/with-users-folder"},
    {"a folder everyone may write", "/opt/shared"},
    {"a sticky folder everyone may write, as /tmp", "/opt/sticky"},
    {"a folder its group may write", "/opt/group"},
    {"a folder of another user", "/opt/users"},
    {"root's folder inside another user's", "/opt/users/rootsown"},
    {"the world-writable /tmp", "/tmp"},
    {"a path with a NUL", "/opt/safe\0/x"},
};

TEST_F(HostileClient, RefusesEveryPathAnyoneButRootCouldChange) {
    Helper helper;
    ASSERT_TRUE(helper.Greeted());
    for (const PathCase& c : kRefusedParents) {
        // The NUL case is longer than what strlen sees.
        const std::string parent = std::strcmp(c.what, "a path with a NUL") == 0
                                       ? std::string(c.parent, 12)
                                       : std::string(c.parent);
        for (const helper::Request request :
             {helper::Request::kMakeFolder, helper::Request::kWriteProgram,
              helper::Request::kWriteDatabase}) {
            SCOPED_TRACE(std::string(c.what) + ", request " +
                         std::to_string(static_cast<int>(request)));
            const std::string before = Listing();
            const std::optional<helper::Answer> answer = helper.Ask(request, parent);
            ASSERT_TRUE(answer) << "the helper did not answer";
            EXPECT_NE(answer->outcome, helper::kFolderCreated);
            EXPECT_NE(answer->outcome, helper::kFolderExisted);
            EXPECT_NE(answer->outcome, helper::kFileWritten);
            EXPECT_NE(answer->error, 0);
            EXPECT_EQ(Listing(), before) << "something was written";
        }
    }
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
    // Still serving after all of it.
    const std::optional<helper::Answer> after = helper.Ask(helper::Request::kRemoveFolder);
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

// What the window asks of it on a root-safe parent: the fixed modes whatever the umask (the
// helper was started with umask 000), the carried files whole, and the removal of all of it.
TEST_F(HostileClient, WritesTheFixedFilesWithFixedModesWhereRootAloneMayWrite) {
    Helper helper;
    ASSERT_TRUE(helper.Greeted());
    const auto ask = [&](helper::Request request, const std::string& path = "") {
        const std::optional<helper::Answer> answer = helper.Ask(request, path);
        EXPECT_TRUE(answer);
        return answer.value_or(helper::Answer{});
    };
    EXPECT_EQ(ask(helper::Request::kMakeFolder, "/opt/safe/a/b/").outcome, helper::kFolderCreated);
    EXPECT_EQ(ask(helper::Request::kMakeFolder, "/opt/safe/a/b").outcome, helper::kFolderExisted);
    const helper::Answer program = ask(helper::Request::kWriteProgram, "/opt/safe/a/b");
    EXPECT_EQ(program.outcome, helper::kFileWritten);
    EXPECT_EQ(program.count, 666560);
    const helper::Answer database = ask(helper::Request::kWriteDatabase, "/opt/safe/a/b");
    EXPECT_EQ(database.outcome, helper::kFileWritten);
    EXPECT_EQ(database.count, 16384);
    EXPECT_EQ(ModeOf("/opt/safe/a/b/ZELTRIX-100"), 0755u);
    EXPECT_EQ(ModeOf("/opt/safe/a/b/ZELTRIX-100/ZELTRIX-100.exe"), 0755u);
    EXPECT_EQ(ModeOf("/opt/safe/a/b/ZELTRIX-100/sqlite.db"), 0644u);
    EXPECT_EQ(fs::file_size("/opt/safe/a/b/ZELTRIX-100/ZELTRIX-100.exe"), 9666560u);
    EXPECT_EQ(fs::file_size("/opt/safe/a/b/ZELTRIX-100/sqlite.db"), 16384u);
    fs::remove_all("/opt/safe/a/b/ZELTRIX-100");

    // The removal works only on the fixed folder.
    EXPECT_EQ(ask(helper::Request::kMakeFolder, "/opt").outcome, helper::kFolderCreated);
    EXPECT_EQ(ask(helper::Request::kWriteProgram, "/opt").outcome, helper::kFileWritten);
    EXPECT_EQ(ask(helper::Request::kWriteDatabase, "/opt").outcome, helper::kFileWritten);
    const helper::Answer files = ask(helper::Request::kRemoveFiles);
    EXPECT_EQ(files.outcome, helper::kFolderPresent);
    EXPECT_EQ(files.files[0], helper::kRemoved);
    EXPECT_EQ(files.files[1], helper::kNotExisting);
    EXPECT_EQ(files.files[2], helper::kRemoved);
    EXPECT_EQ(ask(helper::Request::kRemoveFolder).outcome, helper::kFolderRemoved);
    EXPECT_FALSE(fs::exists("/opt/ZELTRIX-100"));
    EXPECT_EQ(ask(helper::Request::kRemoveFiles).outcome, helper::kFolderMissing);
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
    const std::string parent = "/opt/safe/a";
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
