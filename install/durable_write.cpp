// Files and folders put on disk whole and durably: the carried files through an unnamed file
// linked into place, Desktop Entry files through a renamed temporary.

#include "install/durable_write.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/platform.h"
#include "install/temporary_names.h"
#include "install/file_name_bytes.h"

namespace {

int WriteAll(int fd, const char* text, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write(fd, text + done, size - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace

namespace durable {

std::string TemporaryPattern(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return folder + ".zeltrix-link-XXXXXX";
}

int WriteFileWhole(const char* path, char* temporary, const char* text, std::size_t size,
                   mode_t mode) {
    const int fd = mkstemp(temporary);
    if (fd < 0) {
        return errno;
    }
    int error = WriteAll(fd, text, size);
    // Launchers only trust a desktop file with its run bit set; mkstemp made it 0600.
    if (error == 0 && fchmod(fd, mode) != 0) {
        error = errno;
    }
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(temporary, path) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary);
    }
    return error;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

int SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int error = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return error;
}

}  // namespace durable

namespace platform {

NewFile::NewFile(const wchar_t* path, FileUse use) : m_path(file_names::WideOrEmpty(path)) {
    const std::string bytes = file_names::PathBytes(m_path);
    // The umask takes off what the user does not want others to have, as for any new file.
    const mode_t mode = use == FileUse::Program ? 0777 : 0666;
    m_descriptor = open(durable::FolderOf(bytes).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // Kernels and file systems without unnamed files answer one of these.
    if (m_descriptor >= 0 ||
        (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOTSUP)) {
        return;
    }
    for (unsigned attempt = 0;; ++attempt) {
        const std::string temporary = TemporaryName(bytes, getpid(), attempt);
        // O_EXCL: a link planted under that name is never followed.
        m_descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_descriptor >= 0) {
            m_temporary = file_names::PathText(temporary);
            return;
        }
        if (errno != EEXIST) {
            return;
        }
    }
}

void NewFile::Discard() {
    const int error = errno;  // the caller may still report why Commit failed
    if (m_descriptor >= 0) {
        close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_temporary.empty()) {
        unlink(file_names::PathBytes(m_temporary).c_str());
        m_temporary.clear();
    }
    errno = error;
}

bool NewFile::Place() {
    if (fsync(m_descriptor) != 0) {
        return false;
    }
    const bool placed = m_temporary.empty() ? PlaceUnnamed() : PlaceNamed();
    if (!placed) {
        return false;
    }
    const int error = durable::SyncFolder(durable::FolderOf(file_names::PathBytes(m_path)));
    if (error != 0) {
        errno = error;
        return false;
    }
    return true;
}

// Gives the unnamed file its final name. A link cannot replace a file, so over an existing one
// it gets a temporary name first and is then renamed over it.
bool NewFile::PlaceUnnamed() {
    const std::string path = file_names::PathBytes(m_path);
    const std::string self = "/proc/self/fd/" + std::to_string(m_descriptor);
    const auto linkTo = [&](const std::string& name) {
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        // Without /proc, the descriptor itself (this needs CAP_DAC_READ_SEARCH).
        return errno == ENOENT && access("/proc/self/fd", F_OK) != 0 &&
               linkat(m_descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
    };
    if (linkTo(path)) {
        close(m_descriptor);  // in place and flushed: nothing left to lose
        m_descriptor = -1;
        return true;
    }
    if (errno != EEXIST) {
        return false;
    }
    for (unsigned attempt = 0;; ++attempt) {
        const std::string temporary = TemporaryName(path, getpid(), attempt);
        if (linkTo(temporary)) {
            m_temporary = file_names::PathText(temporary);
            break;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return PlaceNamed();
}

bool NewFile::PlaceNamed() {
    if (m_descriptor >= 0) {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        if (close(descriptor) != 0) {
            return false;
        }
    }
    if (std::rename(file_names::PathBytes(m_temporary).c_str(), file_names::PathBytes(m_path).c_str()) != 0) {
        return false;
    }
    m_temporary.clear();
    return true;
}

void RemoveStaleTemporaries(const wchar_t* folder, const wchar_t* fileName) {
    const std::string folderBytes = file_names::PathBytes(file_names::WideOrEmpty(folder));
    const std::string nameBytes = file_names::PathBytes(file_names::WideOrEmpty(fileName));
    DIR* listing = opendir(folderBytes.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        const std::string path = folderBytes + "/" + name;
        struct stat info;
        if (IsTemporaryName(name, nameBytes) && lstat(path.c_str(), &info) == 0 &&
            S_ISREG(info.st_mode)) {
            unlink(path.c_str());
        }
    }
    closedir(listing);
}

}  // namespace platform
