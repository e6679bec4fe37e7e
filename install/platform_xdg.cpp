// Linux stand-in for the Windows shell: freedesktop special folders, Desktop Entry files as
// shell links, and plain mkdir. No wx: file names are converted by the rules the GUI hands in.
// The window's process always has the rights of the user whose folders these are (root started
// for a user splits before the window runs), so the links are written with those rights.

#include "install/platform.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "install/desktop_entry.h"
#include "install/durable_write.h"
#include "install/file_name_bytes.h"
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

}  // namespace

namespace platform {

bool FolderExists(const wchar_t* path) {
    return IsFolder(file_names::PathBytes(file_names::WideOrEmpty(path)).c_str());
}

bool FileExists(const wchar_t* path) {
    struct stat info;
    return stat(file_names::PathBytes(file_names::WideOrEmpty(path)).c_str(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

bool RemoveFolder(const wchar_t* path) {
    return rmdir(file_names::PathBytes(file_names::WideOrEmpty(path)).c_str()) == 0;
}

long LastError() {
    return errno;
}

LinkRemoval RemoveShellLink(const wchar_t* linkPath) {
    return RemoveIfFile(file_names::PathBytes(file_names::WideOrEmpty(linkPath)).c_str());
}

std::wstring SpecialFolderPath(int csidl) {
    std::optional<std::string> folder;
    if (csidl == CSIDL_DESKTOP) {
        folder = xdg::DesktopFolder();
    } else if (csidl == CSIDL_STARTMENU) {
        folder = xdg::StartMenuFolder();
    }
    return folder ? file_names::PathText(*folder) : std::wstring();
}

int MakeDirectory(const wchar_t* path) {
    const std::string bytes = file_names::PathBytes(file_names::WideOrEmpty(path));
    if (mkdir(bytes.c_str(), 0777) != 0) {
        return -1;
    }
    // The new name lives in the parent: flushed there, the folder survives a power cut.
    const int error = durable::SyncFolder(durable::FolderOf(bytes));
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

bool ReplaceFile(const wchar_t* from, const wchar_t* to) {
    return std::rename(file_names::PathBytes(file_names::WideOrEmpty(from)).c_str(),
                       file_names::PathBytes(file_names::WideOrEmpty(to)).c_str()) == 0;
}

bool RemoveFile(const wchar_t* path) {
    return unlink(file_names::PathBytes(file_names::WideOrEmpty(path)).c_str()) == 0;
}

}  // namespace platform

HRESULT CreateShellLink(const wchar_t* target, const wchar_t* workingDir,
                        const wchar_t* description, const wchar_t* iconPath,
                        const wchar_t* linkPath) {
    using file_names::PathBytes;
    using file_names::WideOrEmpty;
    const std::string link = PathBytes(WideOrEmpty(linkPath));
    const std::string text = xdg::DesktopEntryText(
        PathBytes(WideOrEmpty(target)), PathBytes(WideOrEmpty(workingDir)),
        file_names::Utf8FromWide(WideOrEmpty(description)), PathBytes(WideOrEmpty(iconPath)), link);
    std::string temporary = durable::TemporaryPattern(link);
    const std::optional<std::string> menu = xdg::StartMenuFolder();
    if (menu && *menu == durable::FolderOf(link) && !IsFolder(menu->c_str())) {
        if (const int error = MakeMissingFolders(*menu)) {
            return HresultFromErrno(error);
        }
    }
    // Launchers only trust a desktop file with its run bit set.
    const int error =
        durable::WriteFileWhole(link.c_str(), temporary.data(), text.data(), text.size(), 0755);
    return error == 0 ? kOk : HresultFromErrno(error);
}
