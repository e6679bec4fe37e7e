// The root helper and its client; see root_helper.h. The helper's every step works on folders
// opened one component at a time with O_NOFOLLOW, each checked to be root's alone, as OpenSSH
// checks a path before it trusts it: a name the user can change anywhere above the folder written
// could send root's write elsewhere. What it may do is fixed, as OpenSSH's monitor fixes the
// requests of its child: one folder, one installation or one removal, each step once.

#include "install/root_helper.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "install/temporary_names.h"
#include "payload/payload.h"

namespace helper {

const char kHelperArgument[] = "--root-helper";

namespace {

const char kGreeting[] = "ZELTRIX-100 root helper 1";
const char kFolderName[] = "ZELTRIX-100";
// The one parent folder the helper writes in: the removal's, and the only one an installation
// through the helper may name.
const char kParent[] = "/opt";
const char kParentName[] = "opt";
const char* const kRemovedFiles[] = {"ZELTRIX-100.exe", "ZELTRIX-100.txt", "sqlite.db"};

Answer Refused(int error) {
    Answer answer;
    answer.outcome = kRefused;
    answer.error = error;
    return answer;
}

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    void Reset(int fd = -1) {
        if (m_fd >= 0) {
            close(m_fd);
        }
        m_fd = fd;
    }

  private:
    int m_fd;
};

// A folder root may write below: root's, and no one else may write it.
int CheckRootsAlone(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0) {
        return errno;
    }
    if (!S_ISDIR(info.st_mode)) {
        return ENOTDIR;
    }
    if (info.st_uid != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return EPERM;
    }
    return 0;
}

int OpenFolderIn(int at, const char* name) {
    return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Opens the absolute `path` from "/" one component at a time, never following a link, each
// folder on the way root's alone. 0, or the errno that stopped it (EINVAL for a relative path, an
// empty one, "." or ".."; ELOOP or ENOTDIR for a link; EPERM for a folder others may write).
int OpenSafeFolder(const std::string& path, Descriptor& folder) {
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) {
        return EINVAL;
    }
    folder.Reset(open("/", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) {
        return errno;
    }
    int error = CheckRootsAlone(folder.get());
    std::size_t start = 1;
    while (error == 0 && start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty()) {
            continue;
        }
        if (name == "." || name == "..") {
            return EINVAL;
        }
        const int next = OpenFolderIn(folder.get(), name.c_str());
        if (next < 0) {
            return errno;
        }
        folder.Reset(next);
        error = CheckRootsAlone(folder.get());
    }
    return error;
}

// /opt, walked from "/". Whatever stops the walk is told as EPERM alone: the answers say nothing
// of a place outside the installation folder.
int OpenParent(Descriptor& parent) {
    return OpenSafeFolder(kParent, parent) == 0 ? 0 : EPERM;
}

// The parent a request names is /opt: that one name, with nothing but separators around it.
bool NamesTheParent(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        return false;
    }
    const std::size_t start = path.find_first_not_of('/');
    const std::size_t end = path.find_last_not_of('/');
    return start != std::string::npos && path.compare(start, end + 1 - start, kParentName) == 0;
}

// ZELTRIX-100 in /opt, itself a real folder root's alone.
int OpenInstallFolder(Descriptor& folder) {
    Descriptor top;
    const int error = OpenParent(top);
    if (error != 0) {
        return error;
    }
    folder.Reset(OpenFolderIn(top.get(), kFolderName));
    if (folder.get() < 0) {
        return errno;
    }
    return CheckRootsAlone(folder.get());
}

Answer MakeFolder() {
    Answer answer;
    answer.outcome = kFolderNotCreated;
    Descriptor top;
    answer.error = OpenParent(top);
    if (answer.error != 0) {
        return answer;
    }
    // Made with its mode at once: a folder made closed and opened up after could be left closed
    // by a kill in between, and the next run would take it as it found it. The helper's umask is
    // its own, so it is set for the one call.
    const mode_t umaskBefore = umask(022);
    const int made = mkdirat(top.get(), kFolderName, 0755);
    const int makeError = errno;
    umask(umaskBefore);
    errno = makeError;
    if (made == 0) {
        if (fsync(top.get()) != 0) {
            answer.error = errno;
            return answer;
        }
        answer.outcome = kFolderCreated;
        answer.error = 0;
        return answer;
    }
    if (errno != EEXIST) {
        answer.error = errno;
        return answer;
    }
    Descriptor existing(OpenFolderIn(top.get(), kFolderName));
    answer.error = existing.get() < 0 ? errno : CheckRootsAlone(existing.get());
    if (answer.error == 0) {
        answer.outcome = kFolderExisted;
    }
    return answer;
}

// What an interrupted run left of `name` in the folder: regular files named as TemporaryName
// makes them, and nothing else.
void RemoveStaleTemporaries(int folder, const std::string& name) {
    const int listed = dup(folder);
    if (listed < 0) {
        return;
    }
    DIR* listing = fdopendir(listed);
    if (listing == nullptr) {
        close(listed);
        return;
    }
    rewinddir(listing);
    while (const dirent* entry = readdir(listing)) {
        struct stat info;
        if (platform::IsTemporaryName(std::string(entry->d_name), name) &&
            fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            unlinkat(folder, entry->d_name, 0);
        }
    }
    closedir(listing);
}

// Writes all of `size`; the count written, as a file layer's write reports it.
std::size_t WritePiece(int fd, const unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write(fd, data + done, size - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

Answer WriteCarried(bool program) {
    const std::string name = program ? "ZELTRIX-100.exe" : "sqlite.db";
    Answer answer;
    answer.outcome = kFileNotMade;
    Descriptor folder;
    answer.error = OpenInstallFolder(folder);
    if (answer.error != 0) {
        return answer;
    }
    RemoveStaleTemporaries(folder.get(), name);
    // An unnamed file, named only when whole; where the file system has none, a temporary name
    // that is never a link followed (O_EXCL).
    std::string temporary;
    Descriptor file(openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    // Kernels and file systems without unnamed files answer one of these.
    if (file.get() < 0 &&
        (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOTSUP)) {
        for (unsigned attempt = 0; file.get() < 0; ++attempt) {
            temporary = platform::TemporaryName(name, static_cast<unsigned long>(getpid()), attempt);
            file.Reset(openat(folder.get(), temporary.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (file.get() < 0 && errno != EEXIST) {
                break;
            }
        }
    }
    if (file.get() < 0) {
        answer.error = errno;
        return answer;
    }
    const auto fail = [&](Outcome outcome) {
        answer.outcome = outcome;
        answer.error = errno;
        if (!temporary.empty()) {
            unlinkat(folder.get(), temporary.c_str(), 0);
        }
        return answer;
    };
    if (fchmod(file.get(), program ? 0755 : 0644) != 0) {
        return fail(kFileNotMade);
    }
    bool complete = true;
    std::size_t last = 0;
    if (program) {
        for (const CarriedPiece& piece : kAppImageParts) {
            last = WritePiece(file.get(), piece.data, piece.size);
            complete = complete && last == piece.size;
        }
    } else {
        last = WritePiece(file.get(), kProfileDbImage, kProfileDbImageSize);
        complete = last == kProfileDbImageSize;
    }
    if (!complete) {
        return fail(kFileNotWritten);
    }
    if (fsync(file.get()) != 0) {
        return fail(kFileNotPlaced);
    }
    if (temporary.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(file.get());
        const auto linkTo = [&](const std::string& to) {
            return linkat(AT_FDCWD, self.c_str(), folder.get(), to.c_str(), AT_SYMLINK_FOLLOW) == 0;
        };
        if (linkTo(name)) {
            file.Reset();
            if (fsync(folder.get()) != 0) {
                return fail(kFileNotPlaced);
            }
            answer.outcome = kFileWritten;
            answer.error = 0;
            answer.count = static_cast<std::int32_t>(last);
            return answer;
        }
        if (errno != EEXIST) {
            return fail(kFileNotPlaced);
        }
        for (unsigned attempt = 0;; ++attempt) {
            temporary = platform::TemporaryName(name, static_cast<unsigned long>(getpid()), attempt);
            if (linkTo(temporary)) {
                break;
            }
            if (errno != EEXIST) {
                temporary.clear();
                return fail(kFileNotPlaced);
            }
        }
    }
    file.Reset();
    // renameat replaces a name, never what a link there points to.
    if (renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0 ||
        fsync(folder.get()) != 0) {
        return fail(kFileNotPlaced);
    }
    answer.outcome = kFileWritten;
    answer.error = 0;
    answer.count = static_cast<std::int32_t>(last);
    return answer;
}

Answer RemoveFiles() {
    Answer answer;
    Descriptor top;
    Descriptor folder;
    int error = OpenParent(top);
    if (error == 0) {
        // Missing as the window sees it (a link to a folder counts as one there); a link is then
        // found by the open, which never follows one.
        struct stat info;
        if (fstatat(top.get(), kFolderName, &info, 0) != 0 || !S_ISDIR(info.st_mode)) {
            answer.outcome = kFolderMissing;
            return answer;
        }
        folder.Reset(OpenFolderIn(top.get(), kFolderName));
        error = folder.get() < 0 ? errno : CheckRootsAlone(folder.get());
    }
    answer.outcome = kFolderPresent;
    for (int i = 0; i < 3; ++i) {
        if (error != 0) {
            answer.files[i] = kNotRemoved;
            answer.fileErrors[i] = error;
            continue;
        }
        if (i != 1) {
            RemoveStaleTemporaries(folder.get(), kRemovedFiles[i]);
        }
        struct stat info;
        if (fstatat(folder.get(), kRemovedFiles[i], &info, 0) != 0 || !S_ISREG(info.st_mode)) {
            answer.files[i] = kNotExisting;
        } else if (unlinkat(folder.get(), kRemovedFiles[i], 0) == 0) {
            answer.files[i] = kRemoved;
        } else {
            answer.files[i] = kNotRemoved;
            answer.fileErrors[i] = errno;
        }
    }
    if (error == 0 && fsync(folder.get()) != 0) {
        answer.error = errno;
    }
    return answer;
}

Answer RemoveFolder() {
    Answer answer;
    Descriptor top;
    answer.error = OpenParent(top);
    struct stat info;
    if (answer.error == 0 && (fstatat(top.get(), kFolderName, &info, 0) != 0 ||
                              !S_ISDIR(info.st_mode))) {
        answer.outcome = kFolderMissing;
        return answer;
    }
    answer.outcome = kFolderNotRemoved;
    if (answer.error != 0) {
        return answer;
    }
    // A link there is a link, not the folder: unlinkat with AT_REMOVEDIR refuses it.
    if (unlinkat(top.get(), kFolderName, AT_REMOVEDIR) != 0 || fsync(top.get()) != 0) {
        answer.error = errno;
        return answer;
    }
    answer.outcome = kFolderRemoved;
    return answer;
}

// The one installation or removal a helper serves: the first request picks which, and each
// request after it must be the next of the same, once.
class Order {
  public:
    // Whether `request` comes next; if so it is taken as done, whatever its outcome, as the
    // window goes on to its next action after a failed one.
    bool Permit(Request request) {
        static const Request kInstallation[] = {Request::kMakeFolder, Request::kWriteProgram,
                                                Request::kWriteDatabase};
        static const Request kRemoval[] = {Request::kRemoveFiles, Request::kRemoveFolder};
        if (m_steps == nullptr) {
            if (request == kInstallation[0]) {
                m_steps = kInstallation;
                m_count = std::size(kInstallation);
            } else if (request == kRemoval[0]) {
                m_steps = kRemoval;
                m_count = std::size(kRemoval);
            } else {
                return false;
            }
        }
        if (m_done == m_count || m_steps[m_done] != request) {
            return false;
        }
        ++m_done;
        return true;
    }

  private:
    const Request* m_steps = nullptr;
    std::size_t m_count = 0;
    std::size_t m_done = 0;
};

Answer Handle(const unsigned char* message, std::size_t size, std::size_t capacity,
              Order& order) {
    if (size > capacity) {
        return Refused(EMSGSIZE);
    }
    RequestHeader header;
    if (size < sizeof header) {
        return Refused(EPROTO);
    }
    std::memcpy(&header, message, sizeof header);
    if (header.magic != kMagic || header.length != size - sizeof header) {
        return Refused(EPROTO);
    }
    if (header.length > kMaxPath) {
        return Refused(EMSGSIZE);
    }
    const std::string path(reinterpret_cast<const char*>(message) + sizeof header, header.length);
    switch (static_cast<Request>(header.request)) {
        case Request::kMakeFolder:
        case Request::kWriteProgram:
        case Request::kWriteDatabase:
            if (path.empty()) {
                return Refused(EPROTO);
            }
            break;
        case Request::kRemoveFiles:
        case Request::kRemoveFolder:
            if (!path.empty()) {
                return Refused(EPROTO);
            }
            break;
        default:
            return Refused(ENOSYS);
    }
    // Decided on the words alone, before anything is looked at: the answer is the same whether
    // the place named is there or not.
    const Request request = static_cast<Request>(header.request);
    if ((!path.empty() && !NamesTheParent(path)) || !order.Permit(request)) {
        return Refused(EPERM);
    }
    switch (request) {
        case Request::kMakeFolder:
            return MakeFolder();
        case Request::kWriteProgram:
            return WriteCarried(true);
        case Request::kWriteDatabase:
            return WriteCarried(false);
        case Request::kRemoveFiles:
            return RemoveFiles();
        case Request::kRemoveFolder:
            return RemoveFolder();
    }
    return Refused(ENOSYS);
}

bool SendWhole(int fd, const void* data, std::size_t size) {
    for (;;) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent >= 0) {
            return static_cast<std::size_t>(sent) == size;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

// One whole message, or -1 at the other side's end or on an error; a message longer than the
// buffer reports its whole length (MSG_TRUNC), so it is seen as too long.
ssize_t ReceiveMessage(int fd, void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = recv(fd, buffer, size, MSG_TRUNC);
        if (got > 0) {
            return got;
        }
        if (got == 0 || errno != EINTR) {
            return -1;
        }
    }
}

// One whole message, as ReceiveMessage, and the process that sent it, which the kernel tells
// (SO_PASSCRED); -1 at the other side's end or on an error. A message of no bytes carries its
// sender, the end carries none: that tells them apart. Descriptors sent along are closed.
ssize_t ReceiveRequest(int fd, void* buffer, std::size_t size, pid_t& sender) {
    for (;;) {
        iovec data{buffer, size};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(16 * sizeof(int))];
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = recvmsg(fd, &message, MSG_TRUNC | MSG_CMSG_CLOEXEC);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        bool told = false;
        sender = 0;
        for (cmsghdr* part = CMSG_FIRSTHDR(&message); part != nullptr;
             part = CMSG_NXTHDR(&message, part)) {
            if (part->cmsg_level != SOL_SOCKET) {
                continue;
            }
            if (part->cmsg_type == SCM_CREDENTIALS && part->cmsg_len == CMSG_LEN(sizeof(ucred))) {
                ucred credentials;
                std::memcpy(&credentials, CMSG_DATA(part), sizeof credentials);
                sender = credentials.pid;
                told = true;
            } else if (part->cmsg_type == SCM_RIGHTS) {
                const std::size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
                for (std::size_t i = 0; i < count; ++i) {
                    int received;
                    std::memcpy(&received, CMSG_DATA(part) + i * sizeof(int), sizeof received);
                    close(received);
                }
            }
        }
        if (got == 0 && !told) {
            return -1;
        }
        return got;
    }
}

int g_connection = -1;

}  // namespace

int Serve(int fd, pid_t window) {
    if (geteuid() != 0 || window <= 0 || window == getpid()) {
        return 1;
    }
    // Readable once the window's process has ended, whoever still holds the socket: the helper
    // then ends too. Without one the helper could outlive its window, so it serves nothing.
    Descriptor windowEnded(static_cast<int>(syscall(SYS_pidfd_open, window, 0)));
    const int on = 1;
    if (windowEnded.get() < 0 || setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        return 1;
    }
    // Nothing of the caller's environment is read here; nothing of it stays either.
    clearenv();
    umask(077);
    std::signal(SIGPIPE, SIG_IGN);
    if (!SendWhole(fd, kGreeting, sizeof kGreeting - 1)) {
        return 1;
    }
    static unsigned char message[sizeof(RequestHeader) + kMaxPath];
    Order order;
    for (;;) {
        pollfd waiting[2] = {{windowEnded.get(), POLLIN, 0}, {fd, POLLIN, 0}};
        if (poll(waiting, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 1;
        }
        if (waiting[0].revents != 0) {
            return 0;
        }
        pid_t sender = 0;
        const ssize_t got = ReceiveRequest(fd, message, sizeof message, sender);
        if (got < 0) {
            return 0;
        }
        // Another process holds the window's socket: it is served nothing, and neither is the
        // window any more.
        if (sender != window) {
            const Answer refused = Refused(EPERM);
            SendWhole(fd, &refused, sizeof refused);
            return 1;
        }
        const Answer answer =
            Handle(message, static_cast<std::size_t>(got), sizeof message, order);
        if (!SendWhole(fd, &answer, sizeof answer)) {
            return 1;
        }
    }
}

bool Connect(int fd) {
    char greeting[sizeof kGreeting + 16];
    const ssize_t got = ReceiveMessage(fd, greeting, sizeof greeting);
    if (got != static_cast<ssize_t>(sizeof kGreeting - 1) ||
        std::memcmp(greeting, kGreeting, sizeof kGreeting - 1) != 0) {
        close(fd);
        return false;
    }
    g_connection = fd;
    return true;
}

bool Adopt(int fd) {
    int type = 0;
    socklen_t size = sizeof type;
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 ||
        type != SOCK_SEQPACKET || fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
        return false;
    }
    g_connection = fd;
    return true;
}

bool Connected() {
    return g_connection >= 0;
}

int ConnectionDescriptor() {
    return g_connection;
}

bool ForFolder(const std::string& parent) {
    return Connected() && access(parent.c_str(), W_OK) != 0;
}

std::optional<Answer> AskRaw(int fd, const void* message, std::size_t size) {
    if (!SendWhole(fd, message, size)) {
        return std::nullopt;
    }
    Answer answer;
    unsigned char buffer[sizeof answer + 1];
    if (ReceiveMessage(fd, buffer, sizeof buffer) != static_cast<ssize_t>(sizeof answer)) {
        return std::nullopt;
    }
    std::memcpy(&answer, buffer, sizeof answer);
    return answer;
}

Answer Ask(Request request, const std::string& path) {
    if (g_connection < 0) {
        return Refused(EPIPE);
    }
    if (path.size() > kMaxPath) {
        return Refused(ENAMETOOLONG);
    }
    std::string message(sizeof(RequestHeader), '\0');
    const RequestHeader header{kMagic, static_cast<std::uint16_t>(request),
                               static_cast<std::uint16_t>(path.size())};
    std::memcpy(&message[0], &header, sizeof header);
    message += path;
    const std::optional<Answer> answer = AskRaw(g_connection, message.data(), message.size());
    if (!answer) {
        // The helper is gone: every later request fails at once, as this one.
        close(g_connection);
        g_connection = -1;
        return Refused(EPIPE);
    }
    return *answer;
}

}  // namespace helper
