#ifndef ZELTRIX_INSTALL_INSTALLATION_WRITER_H
#define ZELTRIX_INSTALL_INSTALLATION_WRITER_H

// The writes of an installation and a removal, behind one interface with two ways of doing them:
// with this process's own rights, or (Linux) through the root helper, for a folder only root may
// change. Each way reports a failed file operation to the progress, as the library's error log
// would. No wx here.

#include <functional>
#include <memory>

#include "install/installation_paths.h"
#include "install/progress.h"

namespace install {

enum class FolderMade { kExisted, kCreated, kNotCreated };
enum class Removal { kNotExisting, kRemoved, kNotRemoved };

// The files a removal deletes, in the order it reports them; the installed program writes the
// text file itself.
inline constexpr const wchar_t* kRemovedFileNames[] = {L"ZELTRIX-100.exe", L"ZELTRIX-100.txt",
                                                       L"sqlite.db"};

class InstallationWriter {
  public:
    virtual ~InstallationWriter() = default;
    virtual FolderMade MakeFolder() = 0;
    // The count of the last write, or -1 when the file was not put in place whole.
    virtual long WriteProgram() = 0;
    virtual long WriteDatabase() = 0;
    // Calls `removed` with each of kRemovedFileNames and its outcome, as soon as it is known;
    // never when there is no installation folder to look in.
    virtual void RemoveFiles(const std::function<void(const wchar_t* name, Removal)>& removed) = 0;
    virtual Removal RemoveFolder() = 0;
};

// The way the writes in `paths` go: the root helper's when one is connected and this user may not
// write in the parent folder, otherwise this process's own.
std::unique_ptr<InstallationWriter> WriterFor(const InstallationPaths& paths, Progress& progress);

std::unique_ptr<InstallationWriter> OwnRightsWriter(const InstallationPaths& paths,
                                                    Progress& progress);

}  // namespace install

#endif  // ZELTRIX_INSTALL_INSTALLATION_WRITER_H
