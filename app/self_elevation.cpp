#include "app/self_elevation.h"

#include "install/xdg_acting_user.h"

#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <signal.h>
#include <gio/gio.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

// Set in the copy pkexec starts, only so that a copy that is still not root (a pkexec that did not
// make it root) does not ask again. It is never taken as a sign of anything else.
const char kStartedByElevation[] = "ZELTRIX_ELEVATED";

// pkexec's own words (not translated) for the ends that its exit code 127 lumps together.
const char kNoAgent[] = "No authentication agent found";
const char kNotAuthorized[] = "Not authorized";
const char kDismissed[] = "Request dismissed";

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The language variables a window needs: LANG, LANGUAGE and the LC_ categories.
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

std::string Lookup(const std::vector<std::string>& environment, const std::string& name) {
    for (const std::string& entry : environment) {
        if (entry.size() > name.size() && entry[name.size()] == '=' &&
            StartsWith(entry, name.c_str()))
            return entry.substr(name.size() + 1);
    }
    return {};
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

}  // namespace

bool IsPlainUnixSocketAddress(const std::string& address) {
    if (!StartsWith(address, "unix:"))
        return false;
    int places = 0;
    size_t start = 5;
    while (start <= address.size()) {
        size_t end = address.find(',', start);
        if (end == std::string::npos)
            end = address.size();
        const std::string pair = address.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals == std::string::npos || equals + 1 == pair.size())
            return false;
        const std::string key = pair.substr(0, equals);
        if (key == "path" || key == "abstract") {
            ++places;
        } else if (key != "guid") {
            return false;
        }
        // D-Bus's optionally escaped characters and %XX escapes; ';' (a second address) is none.
        for (size_t i = equals + 1; i < pair.size(); ++i) {
            const char c = pair[i];
            const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                               (c >= 'A' && c <= 'Z') || c == '-' || c == '_' || c == '/' ||
                               c == '.' || c == '\\' || c == '*';
            if (plain)
                continue;
            if (c == '%' && i + 2 < pair.size() &&
                std::isxdigit(static_cast<unsigned char>(pair[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(pair[i + 2]))) {
                i += 2;
                continue;
            }
            return false;
        }
        start = end + 1;
    }
    return places == 1;
}

std::vector<std::string> ElevatedCommand(const std::vector<std::string>& environment,
                                         const std::string& program, const std::string& home) {
    // env takes a word holding '=' for a variable, not for the program.
    if (program.empty() || program[0] != '/' || program.find('=') != std::string::npos)
        return {};
    std::vector<std::string> command = {"/usr/bin/env"};
    command.push_back("DISPLAY=" + Lookup(environment, "DISPLAY"));
    // Root does not look in the user's home for the display's key: name the file Xlib would use.
    std::string authority = Lookup(environment, "XAUTHORITY");
    if (authority.empty() && !home.empty()) {
        const std::string usual = home + "/.Xauthority";
        if (access(usual.c_str(), F_OK) == 0)
            authority = usual;
    }
    if (!authority.empty() && authority[0] != '/') {
        char* absolute = realpath(authority.c_str(), nullptr);
        authority = absolute != nullptr ? absolute : "";
        std::free(absolute);
    }
    if (!authority.empty())
        command.push_back("XAUTHORITY=" + authority);
    for (const std::string& entry : environment) {
        const size_t equals = entry.find('=');
        if (equals != std::string::npos && IsLanguageVariable(entry.substr(0, equals)))
            command.push_back(entry);
    }
    // The user's screen reader listens on this bus; sudo and pkexec drop it. Taken only as a Unix
    // socket: root connects to it, and a D-Bus address can also name a program to run.
    const std::string bus = Lookup(environment, "AT_SPI_BUS_ADDRESS");
    if (IsPlainUnixSocketAddress(bus))
        command.push_back("AT_SPI_BUS_ADDRESS=" + bus);
    command.push_back(std::string(kStartedByElevation) + "=1");
    command.push_back(program);
    return command;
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

std::optional<int> RunElevatedCopy(const char* program_name) {
    if (geteuid() == 0)
        return std::nullopt;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return std::nullopt;
    if (std::getenv(kStartedByElevation) != nullptr)
        return std::nullopt;
    const std::string pkexec = FindPkexec();
    if (pkexec.empty())
        return std::nullopt;
    const char* home = std::getenv("HOME");
    std::vector<std::string> environment = CurrentEnvironment();
    const char* bus = std::getenv("AT_SPI_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0') {
        const std::string found = UserAccessibilityBus();
        if (!found.empty())
            environment.push_back("AT_SPI_BUS_ADDRESS=" + found);
    }
    const std::vector<std::string> command =
        ElevatedCommand(environment, ThisProgram(), home != nullptr ? home : "");
    if (command.empty())
        return std::nullopt;

    std::vector<char*> arguments;
    arguments.push_back(const_cast<char*>(pkexec.c_str()));
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);

    // pkexec's error output passes through to ours, and is kept to read its words at the end; a
    // second pipe, closed on a successful exec, tells whether pkexec started at all.
    int errors[2];
    int started[2];
    if (pipe2(errors, O_CLOEXEC) != 0)
        return std::nullopt;
    if (pipe2(started, O_CLOEXEC) != 0) {
        close(errors[0]);
        close(errors[1]);
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(errors[0]);
        close(errors[1]);
        close(started[0]);
        close(started[1]);
        return std::nullopt;
    }
    if (child == 0) {
        dup2(errors[1], STDERR_FILENO);
        execv(pkexec.c_str(), arguments.data());
        const int failure = errno;
        WriteAll(started[1], reinterpret_cast<const char*>(&failure), sizeof failure);
        _exit(127);
    }
    close(errors[1]);
    close(started[1]);
    int failure = 0;
    ssize_t got;
    do {
        got = read(started[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(started[0]);
    if (got > 0) {
        close(errors[0]);
        waitpid(child, nullptr, 0);
        std::fprintf(stderr, "%s: cannot start %s (%s); running on without root's rights\n",
                     program_name, pkexec.c_str(), std::strerror(failure));
        return std::nullopt;
    }

    // Read until pkexec's end; a program the elevated copy left running may hold the pipe on.
    std::string kept;
    int status = 0;
    bool ended = false;
    fcntl(errors[0], F_SETFL, O_NONBLOCK);
    while (true) {
        pollfd waiting = {errors[0], POLLIN, 0};
        poll(&waiting, 1, ended ? 0 : 200);
        char buffer[4096];
        ssize_t length;
        bool open = true;
        while ((length = read(errors[0], buffer, sizeof buffer)) != 0) {
            if (length < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            WriteAll(STDERR_FILENO, buffer, static_cast<size_t>(length));
            if (kept.size() < 65536)
                kept.append(buffer, static_cast<size_t>(length));
        }
        if (length == 0)
            open = false;
        if (ended || !open)
            break;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            ended = true;
    }
    close(errors[0]);
    if (!ended)
        waitpid(child, &status, 0);

    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    const int code = WEXITSTATUS(status);
    switch (ReadPkexecEnd(code, kept)) {
        case PkexecOutcome::kRan:
            return code;
        case PkexecOutcome::kRefused:
            std::fprintf(stderr, "%s: root's rights were not given; ending\n", program_name);
            return code;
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

namespace {

// org.a11y.Bus.GetAddress on the bus at `address`, within two seconds; empty on any failure.
std::string AskForAccessibilityBus(const std::string& address) {
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return {};
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
        G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, &error);
    std::string found;
    if (reply != nullptr) {
        const gchar* text = nullptr;
        g_variant_get(reply, "(&s)", &text);
        found = text != nullptr ? text : "";
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return IsPlainUnixSocketAddress(found) ? found : std::string();
}

}  // namespace

std::string UserAccessibilityBus() {
    if (geteuid() != 0) {
        // Only a session bus the environment names: GIO would otherwise start one through X.
        const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (session == nullptr || *session == '\0')
            return {};
        return AskForAccessibilityBus(session);
    }
    const std::optional<xdg::User> user = xdg::UserActedFor();
    if (!user)
        return {};
    const uid_t uid = user->uid;
    // Asked by a child with the user's rights: the user's session bus lets in only its owner, and
    // root need not read what that bus says. GTK has not started yet, so this process has no
    // other thread, and the child may use GIO.
    int answer[2];
    if (pipe2(answer, O_CLOEXEC) != 0)
        return {};
    const pid_t child = fork();
    if (child < 0) {
        close(answer[0]);
        close(answer[1]);
        return {};
    }
    if (child == 0) {
        close(answer[0]);
        if (!xdg::DropToUser(*user))
            _exit(1);
        // The session bus of a user's login, in the runtime folder logind makes for the user.
        const std::string socket = "/run/user/" + std::to_string(uid) + "/bus";
        struct stat status;
        if (lstat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) ||
            status.st_uid != uid)
            _exit(1);
        const std::string found = AskForAccessibilityBus("unix:path=" + socket);
        WriteAll(answer[1], found.data(), found.size());
        _exit(0);
    }
    close(answer[1]);
    std::string found;
    const time_t give_up = time(nullptr) + 5;
    while (found.size() < 4096) {
        pollfd waiting = {answer[0], POLLIN, 0};
        if (poll(&waiting, 1, 1000) < 0 && errno != EINTR)
            break;
        if (time(nullptr) > give_up) {
            kill(child, SIGKILL);
            found.clear();
            break;
        }
        if ((waiting.revents & (POLLIN | POLLHUP)) == 0)
            continue;
        char buffer[512];
        const ssize_t length = read(answer[0], buffer, sizeof buffer);
        if (length == 0)
            break;
        if (length > 0)
            found.append(buffer, static_cast<size_t>(length));
    }
    close(answer[0]);
    waitpid(child, nullptr, 0);
    return IsPlainUnixSocketAddress(found) ? found : std::string();
}

std::string PrepareForDesktopUser() {
    if (geteuid() != 0 || !xdg::UserActedFor())
        return {};
    // Root cannot join the user's session bus, which admits its owner only. With no address GLib
    // would launch a session bus of root's own on the display through dbus-launch: a daemon left
    // running, its address written into root's home, and an accessibility bus no screen reader of
    // the user's listens to.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    const char* set = std::getenv("AT_SPI_BUS_ADDRESS");
    if (set == nullptr || !IsPlainUnixSocketAddress(set)) {
        unsetenv("AT_SPI_BUS_ADDRESS");
        const std::string bus = UserAccessibilityBus();
        if (!bus.empty())
            setenv("AT_SPI_BUS_ADDRESS", bus.c_str(), 1);
    }
    // sudo and pkexec leave no runtime folder, and GLib then puts the accessibility bridge's
    // socket under ~/.cache of root's home. A folder of root's own in /tmp instead, for this run.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0')
        return {};
    char folder[] = "/tmp/zeltrix-setup-runtime-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return {};
    setenv("XDG_RUNTIME_DIR", folder, 1);
    return folder;
}

namespace {

int RemoveEntry(const char* path, const struct stat*, int, FTW*) {
    return remove(path);
}

}  // namespace

void RemoveRuntimeFolder(const std::string& folder) {
    if (!folder.empty())
        nftw(folder.c_str(), RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
}
