#ifndef ZELTRIX_TESTS_WINDOWS_WIZARD_WINDOWS_FILES_H
#define ZELTRIX_TESTS_WINDOWS_WIZARD_WINDOWS_FILES_H

// The Windows wizard tests' own file helpers; the rest is shared with the platform tests.

#include <string>
#include <vector>

#include <windows.h>

#include "tests/common/carried_files.h"
#include "tests/windows/windows_test_support.h"

using windows_test::DirectoryExists;
using windows_test::FileExists;
using windows_test::FolderEntries;
using windows_test::HeldFile;
using windows_test::LinkFields;
using windows_test::ReadBytes;
using windows_test::ReadLink;
using windows_test::RemoveTree;
using windows_test::ScratchFolder;
using windows_test::WriteBytes;

// Moves a folder aside for the lifetime of the object, so the shell finds it missing.
class FolderMovedAside {
  public:
    explicit FolderMovedAside(const std::wstring& folder);
    ~FolderMovedAside();
    FolderMovedAside(const FolderMovedAside&) = delete;
    FolderMovedAside& operator=(const FolderMovedAside&) = delete;

    bool moved() const { return m_moved; }

  private:
    std::wstring m_folder;
    std::wstring m_aside;
    bool m_moved;
};

// A window's client area as the screen shows it now, one 32-bit pixel each (0x00RRGGBB); `where`
// gets its place on the screen.
std::vector<DWORD> Capture(HWND window, RECT* where);

#endif  // ZELTRIX_TESTS_WINDOWS_WIZARD_WINDOWS_FILES_H
