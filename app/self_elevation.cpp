#include "app/self_elevation.h"

#include "install/root_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

const char kWindowProgram[] = "zeltrix-setup-window";
const char kHelperSocketArgument[] = "--helper-socket";

namespace {

// The root side's descriptor limit: its socket, the standard ones and the few a walk holds.
constexpr rlim_t kHelperDescriptors = 64;

// pkexec's own words (not translated) for the ends that its exit code 127 lumps together.
const char kNoAgent[] = "No authentication agent found";
const char kNotAuthorized[] = "Not authorized";
const char kDismissed[] = "Request dismissed";

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The language variables: LANG, LANGUAGE and the LC_ categories.
bool IsLanguageVariable(const std::string& name) {
    if (name == "LANG" || name == "LANGUAGE")
        return true;
    if (!StartsWith(name, "LC_") || name.size() == 3)
        return false;
    for (size_t i = 3; i < name.size(); ++i) {
        if (!((name[i] >= 'A' && name[i] <= 'Z') || name[i] == '_'))
            return false;
    }
    return true;
}

// A build under the sanitizers starts the window program under them too, and their settings (the
// leak checker's suppressions among them) go along, as they reach every other program of that
// build. A release build has no sanitizer to read them and passes none.
bool IsSanitizerSetting(const std::string& name) {
#ifdef __SANITIZE_ADDRESS__
    return name == "ASAN_OPTIONS" || name == "LSAN_OPTIONS" || name == "UBSAN_OPTIONS";
#else
    (void)name;
    return false;
#endif
}

bool IsExecutableFile(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// pkexec as the user's PATH names it: the user's choice, run with the user's own rights.
std::string FindPkexec() {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/') {
            std::string candidate = folder + "/pkexec";
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

std::string ThisProgram() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    std::string path(buffer, static_cast<size_t>(length));
    // A program file replaced or removed while it runs: there is nothing to start again.
    if (path.size() > 10 && path.compare(path.size() - 10, 10, " (deleted)") == 0)
        return {};
    return path;
}

std::vector<std::string> CurrentEnvironment() {
    std::vector<std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    return environment;
}

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

// Passes on one piece of what pkexec says to the terminal, keeping the start of it to tell its
// answers apart. False once it has said everything.
bool PassOnErrors(int fd, std::string& kept) {
    char buffer[4096];
    const ssize_t length = read(fd, buffer, sizeof buffer);
    if (length > 0) {
        WriteAll(STDERR_FILENO, buffer, static_cast<size_t>(length));
        if (kept.size() < 65536)
            kept.append(buffer, static_cast<size_t>(length));
        return true;
    }
    return length < 0 && errno == EINTR;
}

// Set in the window's process of a split: root already serves it, or did and is gone; it never
// asks pkexec for another.
bool g_splitWindow = false;

int ExitCodeOf(int status) {
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int WaitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return 1;
    }
    return ExitCodeOf(status);
}

// A path of the user's own: there, of the kind asked, and theirs.
bool UsersOwn(const std::string& path, mode_t kind, uid_t uid) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == kind &&
           status.st_uid == uid;
}

}  // namespace

std::vector<std::string> WindowEnvironment(const std::vector<std::string>& given,
                                           const acting::User& user) {
    std::vector<std::string> environment = {"HOME=" + user.home, "USER=" + user.name,
                                            "LOGNAME=" + user.name,
                                            "PATH=/usr/local/bin:/usr/bin:/bin"};
    for (const std::string& entry : given) {
        const size_t equals = entry.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = entry.substr(0, equals);
        if (name == "DISPLAY" || name == "XAUTHORITY" || IsLanguageVariable(name) ||
            IsSanitizerSetting(name))
            environment.push_back(entry);
    }
    // The folder logind makes for the user's login, and the session bus a login starts in it.
    const std::string runtime = "/run/user/" + std::to_string(user.uid);
    if (UsersOwn(runtime, S_IFDIR, user.uid)) {
        environment.push_back("XDG_RUNTIME_DIR=" + runtime);
        if (UsersOwn(runtime + "/bus", S_IFSOCK, user.uid))
            environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtime + "/bus");
    }
    return environment;
}

std::optional<int> SplitForDesktopUser() {
    if (geteuid() != 0)
        return std::nullopt;
    const acting::ActingFor acting = acting::UserActedFor();
    if (!acting.refusal.empty()) {
        std::fprintf(stderr, "zeltrix-setup: started as root for a user who cannot be used: %s; "
                     "not starting\n", acting.refusal.c_str());
        return 1;
    }
    if (!acting.user)
        return std::nullopt;
    const acting::User& user = *acting.user;
    const std::vector<std::string> given = CurrentEnvironment();
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        std::perror("zeltrix-setup: no connection to a root helper");
        return 1;
    }
    const pid_t window = fork();
    if (window < 0) {
        std::perror("zeltrix-setup: no process for the window");
        return 1;
    }
    if (window == 0) {
        close(ends[0]);
        if (!acting::DropToUser(user)) {
            std::fprintf(stderr, "zeltrix-setup: cannot take on the rights of user %u\n",
                         static_cast<unsigned>(user.uid));
            _exit(1);
        }
        // Read with the user's rights, now that they are this process's.
        const std::vector<std::string> environment = WindowEnvironment(given, user);
        clearenv();
        for (const std::string& entry : environment) {
            const size_t equals = entry.find('=');
            setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
        }
        g_splitWindow = true;
        helper::Connect(ends[1]);
        return std::nullopt;
    }
    close(ends[1]);
    if (StartClean(ends[0])) {
        clearenv();
        helper::Serve(ends[0], window);
    } else {
        std::perror("zeltrix-setup: the root helper cannot set up its own start");
    }
    close(ends[0]);
    return WaitFor(window);
}

std::optional<pid_t> HelperStartedByWindow(int fd) {
    if (std::getenv("SUDO_UID") != nullptr || std::getenv("DOAS_USER") != nullptr)
        return std::nullopt;
    int type = 0;
    socklen_t size = sizeof type;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_SEQPACKET)
        return std::nullopt;
    ucred peer{};
    size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid != getppid())
        return std::nullopt;
    const char* pkexecUid = std::getenv("PKEXEC_UID");
    if (pkexecUid == nullptr)
        return std::nullopt;
    const char* end = pkexecUid + std::strlen(pkexecUid);
    unsigned long long uid = 0;
    const std::from_chars_result parsed = std::from_chars(pkexecUid, end, uid);
    if (parsed.ec != std::errc() || parsed.ptr != end || pkexecUid == end || uid != peer.uid)
        return std::nullopt;
    return peer.pid;
}

bool StartClean(int socket) {
    const rlimit noCore{0, 0};
    const rlimit descriptors{kHelperDescriptors, kHelperDescriptors};
    if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_NOFILE, &descriptors) != 0)
        return false;
    rlimit size{RLIM_INFINITY, RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &size) != 0) {
        // A root without CAP_SYS_RESOURCE (as in some containers) cannot raise a hard limit: the
        // soft one goes as far as that.
        if (errno != EPERM || getrlimit(RLIMIT_FSIZE, &size) != 0)
            return false;
        size.rlim_cur = size.rlim_max;
        if (setrlimit(RLIMIT_FSIZE, &size) != 0)
            return false;
    }
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0 || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR ||
        chdir("/") != 0)
        return false;
    umask(022);
    if (socket > STDERR_FILENO + 1 && close_range(STDERR_FILENO + 1, socket - 1, 0) != 0)
        return false;
    return close_range(socket > STDERR_FILENO ? socket + 1 : STDERR_FILENO + 1, ~0U, 0) == 0;
}

int StartWindow(int argc, char** argv, bool startedAsRoot) {
    const std::string self = ThisProgram();
    const size_t slash = self.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : self.substr(0, slash);
    const std::string program = folder + "/" + kWindowProgram;
    // No one but root (or the user who started a program of their own) may change the file or
    // put another in its place.
    const auto safe = [startedAsRoot](const struct stat& status) {
        const bool owner = status.st_uid == 0 || (!startedAsRoot && status.st_uid == getuid());
        return owner && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    };
    struct stat folderStatus;
    struct stat programStatus;
    if (folder.empty() || stat(folder.c_str(), &folderStatus) != 0 || !safe(folderStatus) ||
        lstat(program.c_str(), &programStatus) != 0 || !S_ISREG(programStatus.st_mode) ||
        !safe(programStatus)) {
        std::fprintf(stderr, "zeltrix-setup: no window program %s that only %s may change\n",
                     program.c_str(), startedAsRoot ? "root" : "root or this user");
        return 1;
    }
    std::vector<std::string> words = {argc > 0 ? argv[0] : program};
    const int connection = helper::ConnectionDescriptor();
    if (connection >= 0) {
        // Kept open across the start of the window program, which closes it for its own children.
        fcntl(connection, F_SETFD, 0);
        words.push_back(kHelperSocketArgument);
        words.push_back(std::to_string(connection));
    }
    for (int i = 1; i < argc; ++i) words.push_back(argv[i]);
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(&word[0]);
    arguments.push_back(nullptr);
    execv(program.c_str(), arguments.data());
    std::fprintf(stderr, "zeltrix-setup: cannot start %s (%s)\n", program.c_str(),
                 std::strerror(errno));
    return 1;
}

std::vector<std::string> HelperCommand(const std::string& pkexec, const std::string& program) {
    if (program.empty() || program[0] != '/')
        return {};
    return {pkexec, program, helper::kHelperArgument};
}

PkexecOutcome ReadPkexecEnd(int exit_code, const std::string& pkexec_errors) {
    // pkexec(1): 126 when the user dismissed the dialog; 127 when not authorised, or when no
    // authorisation could be had, or on an error. Only its words tell those apart.
    if (exit_code == 126)
        return PkexecOutcome::kRefused;
    if (exit_code != 127)
        return PkexecOutcome::kRan;
    if (pkexec_errors.find(kNoAgent) != std::string::npos)
        return PkexecOutcome::kNobodyAsked;
    if (pkexec_errors.find(kNotAuthorized) != std::string::npos ||
        pkexec_errors.find(kDismissed) != std::string::npos)
        return PkexecOutcome::kRefused;
    // No polkit daemon to answer, or pkexec could not start the command: nobody was asked.
    return PkexecOutcome::kNobodyAsked;
}

std::optional<int> StartRootHelper(const char* program_name) {
    if (geteuid() == 0 || g_splitWindow || helper::Connected())
        return std::nullopt;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return std::nullopt;
    const std::string pkexec = FindPkexec();
    if (pkexec.empty())
        return std::nullopt;
    const std::vector<std::string> command = HelperCommand(pkexec, ThisProgram());
    if (command.empty())
        return std::nullopt;
    std::vector<char*> arguments;
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);

    // The helper speaks on its standard input and output, one socket. pkexec's error output passes
    // through to ours, and is kept to read its words at the end; a pipe closed on a successful
    // exec tells whether pkexec started at all.
    int ends[2];
    int errors[2];
    int started[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return std::nullopt;
    if (pipe2(errors, O_CLOEXEC) != 0) {
        close(ends[0]);
        close(ends[1]);
        return std::nullopt;
    }
    if (pipe2(started, O_CLOEXEC) != 0) {
        for (int fd : {ends[0], ends[1], errors[0], errors[1]}) close(fd);
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child < 0) {
        for (int fd : {ends[0], ends[1], errors[0], errors[1], started[0], started[1]}) close(fd);
        return std::nullopt;
    }
    if (child == 0) {
        dup2(ends[1], STDIN_FILENO);
        dup2(ends[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        execv(pkexec.c_str(), arguments.data());
        const int failure = errno;
        WriteAll(started[1], reinterpret_cast<const char*>(&failure), sizeof failure);
        _exit(127);
    }
    close(ends[1]);
    close(errors[1]);
    close(started[1]);
    int failure = 0;
    ssize_t got;
    do {
        got = read(started[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(started[0]);
    if (got > 0) {
        close(ends[0]);
        close(errors[0]);
        WaitFor(child);
        std::fprintf(stderr, "%s: cannot start %s (%s); running on without root's rights\n",
                     program_name, pkexec.c_str(), std::strerror(failure));
        return std::nullopt;
    }

    // Until the helper greets or pkexec ends: as long as the user takes to answer the dialog.
    std::string kept;
    bool errorsOpen = true;
    for (;;) {
        pollfd waiting[2] = {{ends[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
        if (poll(waiting, errorsOpen ? 2 : 1, -1) < 0 && errno != EINTR)
            break;
        if (errorsOpen && (waiting[1].revents & (POLLIN | POLLHUP)) != 0)
            errorsOpen = PassOnErrors(errors[0], kept);
        if ((waiting[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            break;
    }
    if (helper::Connect(ends[0])) {
        // The helper writes nothing there; pkexec has become the helper.
        close(errors[0]);
        return std::nullopt;
    }
    // pkexec ended without a helper: what it said to the end tells why.
    while (errorsOpen)
        errorsOpen = PassOnErrors(errors[0], kept);
    close(errors[0]);
    const int code = WaitFor(child);
    switch (ReadPkexecEnd(code, kept)) {
        case PkexecOutcome::kRefused:
            std::fprintf(stderr, "%s: root's rights were not given; ending\n", program_name);
            return code;
        case PkexecOutcome::kRan:
            std::fprintf(stderr, "%s: the root helper did not start (%d); running on without it\n",
                         program_name, code);
            return std::nullopt;
        case PkexecOutcome::kNobodyAsked:
            break;
    }
    std::fprintf(stderr, "%s: nobody could be asked for root's rights; running on as %s\n",
                 program_name, [] {
                     const passwd* user = getpwuid(getuid());
                     return user != nullptr ? user->pw_name : "this user";
                 }());
    return std::nullopt;
}
