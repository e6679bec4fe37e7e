#ifndef ZELTRIX_INSTALL_DURABLE_WRITE_H
#define ZELTRIX_INSTALL_DURABLE_WRITE_H

// Putting files and folders on disk whole and durably.

#include <cstddef>
#include <string>

#include <sys/types.h>

namespace durable {

// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string& path);

// Flushes a folder's entries to disk; 0 or the errno of the failing step.
int SyncFolder(const std::string& folder);

// Writes text to a new file in the same folder and renames it over path, so path holds either
// its old content or all of the new, with exactly `mode`. `temporary` is the writable name pattern
// mkstemp fills in (TemporaryPattern(path)). Returns 0 or the failing errno. Everything is
// prepared by the caller and nothing is allocated, so a forked child may call it.
// (GLib's g_file_set_contents_full applies the umask to its mode and has no way to set the run
// bit before the rename, so a launcher could meet a link it does not trust.)
int WriteFileWhole(const char* path, char* temporary, const char* text, std::size_t size,
                   mode_t mode);
std::string TemporaryPattern(const std::string& path);

}  // namespace durable

#endif  // ZELTRIX_INSTALL_DURABLE_WRITE_H
