#ifndef ZELTRIX_INSTALL_XDG_FILES_H
#define ZELTRIX_INSTALL_XDG_FILES_H

// Putting files and folders on disk whole and durably.

#include <string>

#include <sys/types.h>

namespace xdg {

// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string& path);

// Flushes a folder's entries to disk; 0 or the errno of the failing step.
int SyncFolder(const std::string& folder);

// Writes text to a new file in the same folder and renames it over path, so path holds either
// its old content or all of the new, with exactly `mode`. Returns 0 or the failing errno.
// (GLib's g_file_set_contents_full applies the umask to its mode and has no way to set the run
// bit before the rename, so a launcher could meet a link it does not trust.)
int WriteFileWhole(const std::string& path, const std::string& text, mode_t mode);

}  // namespace xdg

#endif  // ZELTRIX_INSTALL_XDG_FILES_H
