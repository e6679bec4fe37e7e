// Linux stand-in for the Windows shell: freedesktop special folders, Desktop Entry files as
// shell links, and plain mkdir. No wx: file names are converted by the rules the GUI hands in.
// Root acting for a user (sudo, pkexec) touches that user's folders only from a child with the
// user's rights: the folders are the user's, and so is whatever link they hold.

#include "install/platform.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "install/desktop_entry.h"
#include "install/xdg_acting_user.h"
#include "install/file_name_bytes.h"
#include "install/durable_write.h"
#include "install/xdg_user_dirs.h"

namespace platform {

const wchar_t* const kDefaultParentFolder = L"/opt";
const wchar_t* const kRemovalFolder = L"/opt/ZELTRIX-100";
const wchar_t* const kPathSeparator = L"/";
const wchar_t* const kLinkFileName = L"ZELTRIX(100).desktop";

}  // namespace platform

namespace {

// The HRESULTs Windows gives for the same failures, so callers report alike on both systems.
constexpr HRESULT kOk = 0;
constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005u);  // E_ACCESSDENIED
constexpr HRESULT kPathNotFound = platform::kPathNotFoundResult;
constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005u);  // E_FAIL

HRESULT HresultFromErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:  // Windows refuses to write a file over a folder the same way
            return kAccessDenied;
        case ENOENT:
        case ENOTDIR:
            return kPathNotFound;
        default:
            return kFail;
    }
}

// The work done in the user's folders, alike in the user's child and in the process itself. Each
// gets its answer to fd, so the parent learns what happened; only plain system calls, as a child
// of a threaded program must.
bool IsFolder(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

platform::LinkRemoval RemoveIfFile(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        return platform::LinkRemoval::kNotExisting;
    }
    return unlink(path) == 0 ? platform::LinkRemoval::kRemoved : platform::LinkRemoval::kNotRemoved;
}

struct LinkWrite {
    const char* path;
    char* temporary;
    const char* text;
    std::size_t size;
    mode_t mode;
};

int WriteLink(const LinkWrite& link) {
    return xdg::WriteFileWhole(link.path, link.temporary, link.text, link.size, link.mode);
}

// The XDG Base Directory rules: a missing data folder is made, and the folders above it that are
// missing, with mode 0700 whatever the umask. 0 or the failing errno.
int MakeMissingFolders(const std::string& folder) {
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (mkdir(part.c_str(), 0700) == 0) {
            if (chmod(part.c_str(), 0700) != 0) {
                return errno;
            }
        } else if (errno != EEXIST) {
            return errno;
        }
        if (end == std::string::npos) {
            return 0;
        }
    }
}

void SendAnswer(int fd, const void* answer, std::size_t size) {
    while (write(fd, answer, size) < 0 && errno == EINTR) {
    }
}

void IsFolderWork(const void* context, int fd) {
    const char answer = IsFolder(static_cast<const char*>(context)) ? 1 : 0;
    SendAnswer(fd, &answer, sizeof answer);
}

void RemoveWork(const void* context, int fd) {
    const auto answer = static_cast<char>(RemoveIfFile(static_cast<const char*>(context)));
    SendAnswer(fd, &answer, sizeof answer);
}

void WriteLinkWork(const void* context, int fd) {
    const int answer = WriteLink(*static_cast<const LinkWrite*>(context));
    SendAnswer(fd, &answer, sizeof answer);
}

}  // namespace

namespace platform {

bool FolderExists(const wchar_t* path) {
    const std::string bytes = xdg::PathBytes(xdg::WideOrEmpty(path));
    const std::optional<xdg::User> user = xdg::UserActedFor();
    if (!user) {
        return IsFolder(bytes.c_str());
    }
    std::string answer;
    return xdg::RunAsUser(*user, IsFolderWork, bytes.c_str(), answer) == 0 &&
           answer == std::string(1, 1);
}

LinkRemoval RemoveShellLink(const wchar_t* linkPath) {
    const std::string bytes = xdg::PathBytes(xdg::WideOrEmpty(linkPath));
    const std::optional<xdg::User> user = xdg::UserActedFor();
    if (!user) {
        return RemoveIfFile(bytes.c_str());
    }
    std::string answer;
    if (xdg::RunAsUser(*user, RemoveWork, bytes.c_str(), answer) != 0 || answer.size() != 1) {
        // Nothing is known of the link but that this run could not remove it.
        return LinkRemoval::kNotRemoved;
    }
    return static_cast<LinkRemoval>(answer[0]);
}

std::wstring SpecialFolderPath(int csidl) {
    std::optional<std::string> folder;
    if (csidl == CSIDL_DESKTOP) {
        folder = xdg::DesktopFolder();
    } else if (csidl == CSIDL_STARTMENU) {
        folder = xdg::StartMenuFolder();
    }
    return folder ? xdg::PathText(*folder) : std::wstring();
}

int MakeDirectory(const wchar_t* path) {
    const std::string bytes = xdg::PathBytes(xdg::WideOrEmpty(path));
    if (mkdir(bytes.c_str(), 0777) != 0) {
        return -1;
    }
    // The new name lives in the parent: flushed there, the folder survives a power cut.
    const int error = xdg::SyncFolder(xdg::FolderOf(bytes));
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

bool ReplaceFile(const wchar_t* from, const wchar_t* to) {
    return std::rename(xdg::PathBytes(xdg::WideOrEmpty(from)).c_str(),
                       xdg::PathBytes(xdg::WideOrEmpty(to)).c_str()) == 0;
}

bool RemoveFile(const wchar_t* path) {
    return unlink(xdg::PathBytes(xdg::WideOrEmpty(path)).c_str()) == 0;
}

}  // namespace platform

HRESULT CreateShellLink(const wchar_t* target, const wchar_t* workingDir,
                        const wchar_t* description, const wchar_t* iconPath,
                        const wchar_t* linkPath) {
    using xdg::PathBytes;
    using xdg::WideOrEmpty;
    const std::string link = PathBytes(WideOrEmpty(linkPath));
    const std::string text = xdg::DesktopEntryText(
        PathBytes(WideOrEmpty(target)), PathBytes(WideOrEmpty(workingDir)),
        xdg::Utf8FromWide(WideOrEmpty(description)), PathBytes(WideOrEmpty(iconPath)), link);
    std::string temporary = xdg::TemporaryPattern(link);
    // Launchers only trust a desktop file with its run bit set.
    const LinkWrite write{link.c_str(), temporary.data(), text.data(), text.size(), 0755};
    const std::optional<xdg::User> user = xdg::UserActedFor();
    if (!user) {
        const std::optional<std::string> menu = xdg::StartMenuFolder();
        if (menu && *menu == xdg::FolderOf(link) && !IsFolder(menu->c_str())) {
            if (const int error = MakeMissingFolders(*menu)) {
                return HresultFromErrno(error);
            }
        }
        const int error = WriteLink(write);
        return error == 0 ? kOk : HresultFromErrno(error);
    }
    std::string answer;
    int error = xdg::RunAsUser(*user, WriteLinkWork, &write, answer);
    if (error == 0) {
        error = EIO;  // a child that ended without an answer
        if (answer.size() == sizeof error) {
            answer.copy(reinterpret_cast<char*>(&error), sizeof error);
        }
    }
    return error == 0 ? kOk : HresultFromErrno(error);
}
