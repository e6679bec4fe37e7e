#ifndef ZELTRIX_TESTS_WINDOWS_WIZARD_WINDOWS_FILES_H
#define ZELTRIX_TESTS_WINDOWS_WIZARD_WINDOWS_FILES_H

// Files and folders by their Windows (wide) paths, and the images the wizard carries.

#include <string>
#include <vector>

// A fresh folder under the user's temporary folder, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::wstring& path() const { return m_path; }
    std::wstring operator/(const std::wstring& name) const { return m_path + L"\\" + name; }

  private:
    std::wstring m_path;
};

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

bool FileExists(const std::wstring& path);
bool DirectoryExists(const std::wstring& path);
// Names in a folder, sorted; empty when there is no such folder.
std::vector<std::wstring> FolderEntries(const std::wstring& folder);
std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);
void RemoveTree(const std::wstring& path);

// The application image and the starter database exactly as the wizard carries them.
std::string CarriedAppImage();
std::string CarriedDatabase();

#endif  // ZELTRIX_TESTS_WINDOWS_WIZARD_WINDOWS_FILES_H
