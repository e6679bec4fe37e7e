// The installation's writes with this process's own rights, through the platform layer.

#include <cstddef>
#include <iterator>

#include "install/installation_writer.h"
#include "install/platform.h"
#include "payload/payload.h"

namespace install {

namespace {

// The name after the folder: the platform clears what an interrupted run left of it.
std::wstring NameOf(const std::wstring& path) {
    return path.substr(path.rfind(platform::kPathSeparator) + 1);
}

std::wstring FolderOf(const std::wstring& path) {
    return path.substr(0, path.rfind(platform::kPathSeparator));
}

class OwnRights final : public InstallationWriter {
  public:
    OwnRights(const InstallationPaths& paths, Progress& progress)
        : m_paths(paths), m_progress(progress) {}

    FolderMade MakeFolder() override {
        if (platform::FolderExists(m_paths.folder.c_str())) {
            return FolderMade::kExisted;
        }
        return platform::MakeDirectory(m_paths.folder.c_str()) == 0 ? FolderMade::kCreated
                                                                    : FolderMade::kNotCreated;
    }

    long WriteProgram() override {
        return WriteWhole(m_paths.program, kAppImageParts, std::size(kAppImageParts),
                          platform::FileUse::Program);
    }

    long WriteDatabase() override {
        const CarriedPiece database[] = {{kProfileDbImage, kProfileDbImageSize}};
        return WriteWhole(m_paths.database, database, std::size(database), platform::FileUse::Data);
    }

    void RemoveFiles(const std::function<void(const wchar_t*, Removal)>& removed) override {
        if (!platform::FolderExists(m_paths.folder.c_str())) {
            return;
        }
        // What an interrupted installation left would keep the folder from going.
        for (const std::wstring& file : {m_paths.program, m_paths.database}) {
            platform::RemoveStaleTemporaries(m_paths.folder.c_str(), NameOf(file).c_str());
        }
        for (const wchar_t* name : kRemovedFileNames) {
            const std::wstring path = FileIn(m_paths.folder, name);
            Removal outcome = Removal::kNotExisting;
            if (platform::FileExists(path.c_str())) {
                outcome = platform::RemoveFile(path.c_str())
                              ? Removal::kRemoved
                              : Failed(L"File '", path, L"' couldn't be removed");
            }
            removed(name, outcome);
        }
    }

    Removal RemoveFolder() override {
        if (!platform::FolderExists(m_paths.folder.c_str())) {
            return Removal::kNotExisting;
        }
        return platform::RemoveFolder(m_paths.folder.c_str())
                   ? Removal::kRemoved
                   : Failed(L"Directory '", m_paths.folder, L"' couldn't be deleted");
    }

  private:
    // Reports the failed operation with the system's error, taken before anything can change it.
    Removal Failed(const wchar_t* before, const std::wstring& path, const wchar_t* after) {
        const long error = platform::LastError();
        m_progress.SystemError(before + path + after, error);
        return Removal::kNotRemoved;
    }

    long NotWritten(const wchar_t* before, const std::wstring& path, const wchar_t* after) {
        Failed(before, path, after);
        return -1;
    }

    // Writes the pieces straight from where they lie into a new file that takes its final name
    // only once it is whole and on disk, so the final name holds either the old file or the
    // whole new one, and a run that dies leaves at most a temporary that the next run clears.
    long WriteWhole(const std::wstring& path, const CarriedPiece* pieces, std::size_t count,
                    platform::FileUse use) {
        platform::RemoveStaleTemporaries(FolderOf(path).c_str(), NameOf(path).c_str());
        platform::NewFile file(path.c_str(), use);
        if (file.descriptor() < 0) {
            return NotWritten(L"can't create file '", path, L"'");
        }
        std::size_t last = 0;
        for (std::size_t i = 0; i < count; ++i) {
            last = file.Write(pieces[i].data, pieces[i].size);
            if (last != pieces[i].size) {
                return NotWritten(L"can't write file '", path, L"'");  // `file` takes it away
            }
        }
        if (!file.Commit()) {
            return NotWritten(L"can't put file '", path, L"' in place");
        }
        return static_cast<long>(last);
    }

    const InstallationPaths m_paths;
    Progress& m_progress;
};

}  // namespace

std::unique_ptr<InstallationWriter> OwnRightsWriter(const InstallationPaths& paths,
                                                    Progress& progress) {
    return std::make_unique<OwnRights>(paths, progress);
}

}  // namespace install
