#ifndef ZELTRIX_INSTALL_INSTALLATION_PATHS_H
#define ZELTRIX_INSTALL_INSTALLATION_PATHS_H

// Every path the installation and the removal use, made in one place from the folder text the
// user gave (or from the fixed removal folder). No wx here.

#include <string>

namespace install {

struct InstallationPaths {
    // As the user typed or chose it. The installation folder and the links' target take it as
    // it is; the two files take it without one trailing separator, as customers' shortcuts and
    // files have always been made.
    static InstallationPaths ForInstallation(const std::wstring& folderText);
    // The fixed folder the removal always looks in, wherever the user installed.
    static InstallationPaths ForRemoval();

    std::wstring parent;      // what the root helper is asked to write in
    std::wstring folder;      // the ZELTRIX-100 folder
    std::wstring program;     // ZELTRIX-100.exe, the file written
    std::wstring database;    // sqlite.db
    std::wstring linkTarget;  // ZELTRIX-100.exe as a shortcut names it
};

// The file in `folder` (a path of this system) that `name` names.
std::wstring FileIn(const std::wstring& folder, const wchar_t* name);

}  // namespace install

#endif  // ZELTRIX_INSTALL_INSTALLATION_PATHS_H
