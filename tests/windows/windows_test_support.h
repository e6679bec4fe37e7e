#ifndef ZELTRIX_TESTS_WINDOWS_WINDOWS_TEST_SUPPORT_H
#define ZELTRIX_TESTS_WINDOWS_WINDOWS_TEST_SUPPORT_H

// Scratch folders, files by their wide paths and shell links read back: what the Windows platform
// tests and the Windows wizard tests both need.

#include <string>
#include <vector>

#include <windows.h>
#include <shlobj.h>

namespace windows_test {

// A fresh folder under the temporary folder, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::wstring& path() const { return path_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

  private:
    std::wstring path_;
};

// COM for this thread (apartment-threaded, as the wizard's GUI thread is) while it lives.
class ComScope {
  public:
    ComScope() : result_(CoInitialize(nullptr)) {}
    ~ComScope() {
        if (SUCCEEDED(result_)) {
            CoUninitialize();
        }
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

  private:
    HRESULT result_;
};

// What a link file holds, as the shell reads it back.
struct LinkFields {
    std::wstring path;    // GetPath, raw; empty when the link has none
    std::wstring target;  // the file-system path of the link's item list; empty without one
    std::wstring workingDir;
    std::wstring description;
    std::wstring iconPath;
    int iconIndex = -1;
};

// Loads the link at path through IPersistFile::Load and reads it through IShellLinkW; S_OK when
// it loaded and every field could be read. Wine's GetPath answers from the link's ANSI path
// record and loses what the code page cannot hold; the item list keeps the whole name.
HRESULT ReadLink(const std::wstring& path, LinkFields& fields);

// Another process (hold_file.exe, beside the test program) that holds the file at `path` open
// without sharing its deletion for `milliseconds`, as a virus scanner does with a new file; with
// `after`, a file pattern, counted from when a file matching it appears. The file is open once the
// constructor returns; the destructor ends the holder if it still holds.
class HeldFile {
  public:
    HeldFile(const std::wstring& path, unsigned milliseconds, const std::wstring& after = L"");
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Waits until the holder has let go; true when it held the file to the end.
    bool Released();

  private:
    HANDLE process_ = nullptr;
};

// A shell folder asked for through the known-folder API; empty when it has no path.
std::wstring KnownFolder(REFKNOWNFOLDERID id);

bool FileExists(const std::wstring& path);
bool DirectoryExists(const std::wstring& path);
// Names in a folder, sorted; empty when there is no such folder.
std::vector<std::wstring> FolderEntries(const std::wstring& folder);
std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);
void RemoveTree(const std::wstring& path);

}  // namespace windows_test

#endif  // ZELTRIX_TESTS_WINDOWS_WINDOWS_TEST_SUPPORT_H
