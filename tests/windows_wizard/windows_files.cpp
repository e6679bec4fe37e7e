#include "windows_files.h"

#include <windows.h>

FolderMovedAside::FolderMovedAside(const std::wstring& folder)
    : m_folder(folder),
      m_aside(folder + L".aside"),
      m_moved(MoveFileW(m_folder.c_str(), m_aside.c_str()) != FALSE) {}

FolderMovedAside::~FolderMovedAside() {
    if (m_moved) {
        MoveFileW(m_aside.c_str(), m_folder.c_str());
    }
}
