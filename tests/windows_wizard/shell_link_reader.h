#ifndef ZELTRIX_TESTS_WINDOWS_WIZARD_SHELL_LINK_READER_H
#define ZELTRIX_TESTS_WINDOWS_WIZARD_SHELL_LINK_READER_H

// A saved shell link read back the way the shell reads it: IPersistFile::Load, then IShellLinkW.

#include <string>

#include <windows.h>

struct StoredLink {
    std::wstring path;        // GetPath
    std::wstring itemPath;    // the file-system path of GetIDList; empty without one
    std::wstring workingDir;  // GetWorkingDirectory
    std::wstring description;
    std::wstring iconPath;
    int iconIndex = -1;
};

// S_OK when the link at linkPath loaded and every field was read.
HRESULT ReadShellLink(const std::wstring& linkPath, StoredLink& link);

#endif  // ZELTRIX_TESTS_WINDOWS_WIZARD_SHELL_LINK_READER_H
