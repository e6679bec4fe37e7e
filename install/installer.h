#ifndef ZELTRIX_INSTALL_INSTALLER_H
#define ZELTRIX_INSTALL_INSTALLER_H

// The installation's and the removal's actions, each reporting its log line and its gauge step to
// a progress, and writing through the way that fits the folder (installation_writer.h). The
// window's actions of the same names read its controls and hand them here. No wx here.

#include <string>
#include <vector>

#include "install/installation_paths.h"
#include "install/progress.h"

namespace install {

class Installer {
  public:
    // `folderText`: the parent folder as the user gave it, taken once.
    Installer(const std::wstring& folderText, Progress& progress);

    // The lines naming each folder the installation needs that is missing: the parent folder,
    // then the desktop folder. Empty when both are there.
    std::vector<std::wstring> MissingFolders() const;

    void CreateFolder();         // gauge 1
    void WriteProgram();         // gauge 2 once written
    void WriteDatabase();        // gauge 2 once written
    void CreateDesktopLink();    // gauge one on
    void CreateStartMenuLink();  // gauge one on

  private:
    void ReportCopy(const wchar_t* fileName, long written);
    void CreateLink(int csidl, const wchar_t* what);

    const InstallationPaths m_paths;
    Progress& m_progress;
};

class Remover {
  public:
    explicit Remover(Progress& progress);

    void RemoveFiles();          // gauge 1
    void RemoveFolder();         // gauge 2
    void RemoveDesktopLink();    // gauge 3
    void RemoveStartMenuLink();  // gauge 4

  private:
    void RemoveLink(int csidl, int gaugeValue);

    const InstallationPaths m_paths;
    Progress& m_progress;
};

}  // namespace install

#endif  // ZELTRIX_INSTALL_INSTALLER_H
