// Linux: the installation's writes through the root helper, when this user may not write in the
// parent folder and a helper was started with the window. Its answers are reported as the own
// writes report theirs.

#include "install/file_name_bytes.h"
#include "install/installation_writer.h"
#include "install/platform.h"
#include "install/root_helper.h"

namespace install {

namespace {

class RootHelper final : public InstallationWriter {
  public:
    RootHelper(const InstallationPaths& paths, Progress& progress)
        : m_paths(paths), m_parent(file_names::PathBytes(paths.parent)), m_progress(progress) {}

    FolderMade MakeFolder() override {
        switch (helper::Ask(helper::Request::kMakeFolder, m_parent).outcome) {
            case helper::kFolderExisted:
                return FolderMade::kExisted;
            case helper::kFolderCreated:
                return FolderMade::kCreated;
            default:
                return FolderMade::kNotCreated;
        }
    }

    long WriteProgram() override { return Write(helper::Request::kWriteProgram, m_paths.program); }
    long WriteDatabase() override {
        return Write(helper::Request::kWriteDatabase, m_paths.database);
    }

    void RemoveFiles(const std::function<void(const wchar_t*, Removal)>& removed) override {
        const helper::Answer answer = helper::Ask(helper::Request::kRemoveFiles);
        const bool refused = answer.outcome == helper::kRefused;
        if (answer.outcome != helper::kFolderPresent &&
            !(refused && platform::FolderExists(m_paths.folder.c_str()))) {
            return;
        }
        int i = 0;
        for (const wchar_t* name : kRemovedFileNames) {
            const std::wstring path = FileIn(m_paths.folder, name);
            // A helper that is gone removed nothing: what is there stays.
            const int outcome = refused
                                    ? (platform::FileExists(path.c_str()) ? helper::kNotRemoved
                                                                          : helper::kNotExisting)
                                    : answer.files[i];
            if (outcome == helper::kNotRemoved) {
                m_progress.SystemError(L"File '" + path + L"' couldn't be removed",
                                       refused ? answer.error : answer.fileErrors[i]);
            }
            removed(name, outcome == helper::kRemoved      ? Removal::kRemoved
                          : outcome == helper::kNotRemoved ? Removal::kNotRemoved
                                                           : Removal::kNotExisting);
            ++i;
        }
    }

    Removal RemoveFolder() override {
        const helper::Answer answer = helper::Ask(helper::Request::kRemoveFolder);
        if (answer.outcome == helper::kFolderMissing ||
            (answer.outcome == helper::kRefused &&
             !platform::FolderExists(m_paths.folder.c_str()))) {
            return Removal::kNotExisting;
        }
        if (answer.outcome == helper::kFolderRemoved) {
            return Removal::kRemoved;
        }
        m_progress.SystemError(L"Directory '" + m_paths.folder + L"' couldn't be deleted",
                               answer.error);
        return Removal::kNotRemoved;
    }

  private:
    long Write(helper::Request request, const std::wstring& path) {
        const helper::Answer answer = helper::Ask(request, m_parent);
        switch (answer.outcome) {
            case helper::kFileWritten:
                return answer.count;
            case helper::kFileNotWritten:
                m_progress.SystemError(L"can't write file '" + path + L"'", answer.error);
                break;
            case helper::kFileNotPlaced:
                m_progress.SystemError(L"can't put file '" + path + L"' in place", answer.error);
                break;
            default:
                m_progress.SystemError(L"can't create file '" + path + L"'", answer.error);
                break;
        }
        return -1;
    }

    const InstallationPaths m_paths;
    const std::string m_parent;  // as the helper is asked
    Progress& m_progress;
};

}  // namespace

std::unique_ptr<InstallationWriter> WriterFor(const InstallationPaths& paths, Progress& progress) {
    if (helper::ForFolder(file_names::PathBytes(paths.parent))) {
        return std::make_unique<RootHelper>(paths, progress);
    }
    return OwnRightsWriter(paths, progress);
}

}  // namespace install
