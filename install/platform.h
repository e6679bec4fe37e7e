#ifndef ZELTRIX_INSTALL_PLATFORM_H
#define ZELTRIX_INSTALL_PLATFORM_H

// The little the wizard needs from the operating system's shell: special folders, shell links
// and creating one folder. No wx here, so the Windows file builds and tests on its own under
// mingw and Wine. One implementation file per system, picked by the build.

#include <cstddef>
#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>
// windows.h maps ReplaceFile to ReplaceFileA or ReplaceFileW by UNICODE; platform::ReplaceFile
// must keep one name whatever a file that includes this defines.
#undef ReplaceFile
#else
// The shell's identifiers and result type, with the values Windows gives them.
using HRESULT = std::int32_t;
constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_STARTMENU = 0x000b;
#endif

namespace platform {

// Where the wizard installs and what it names, as this system spells them.
extern const wchar_t* const kDefaultParentFolder;  // "c:\Program Files" or "/opt"
extern const wchar_t* const kRemovalFolder;  // "c:\Program Files\ZELTRIX-100" or "/opt/ZELTRIX-100"
extern const wchar_t* const kPathSeparator;  // "\" or "/"
extern const wchar_t* const kLinkFileName;   // "ZELTRIX(100).lnk" or "ZELTRIX(100).desktop"

// File-system path of a special folder (CSIDL_DESKTOP, CSIDL_STARTMENU); empty when unresolvable.
std::wstring SpecialFolderPath(int csidl);

// Whether a special folder (as SpecialFolderPath gives it) exists as a folder, seen with the rights
// of the user it belongs to.
bool FolderExists(const wchar_t* path);

// Whether a regular file is at `path`, seen with this process's rights.
bool FileExists(const wchar_t* path);

// Deletes the empty folder at `path`. False when it cannot (the error as RemoveFile leaves it).
bool RemoveFolder(const wchar_t* path);

// The error the last failed call here left: errno on Linux, the last error on Windows.
long LastError();

// Deletes the shell link at linkPath, a file in a special folder, with the rights of the user
// the folder belongs to, and says what it found.
enum class LinkRemoval { kNotExisting, kRemoved, kNotRemoved };
LinkRemoval RemoveShellLink(const wchar_t* linkPath);

// Creates one folder level and makes its name durable; 0 on success, -1 on failure (errno set),
// like _wmkdir.
int MakeDirectory(const wchar_t* path);

// A file being written for `path` that takes that name only in Commit. Until then a process that
// dies leaves nothing behind (an unnamed file on Linux, one marked for deletion on Windows); where
// the system cannot do that, a temporary TemporaryName(path) that the next run clears.
// What a new file holds. On Linux a program gets its run bits, so that a link to it can start it
// (binfmt_misc hands a Windows program to Wine); Windows has no such bits.
enum class FileUse { Data, Program };

class NewFile {
  public:
    explicit NewFile(const wchar_t* path, FileUse use = FileUse::Data);
    ~NewFile();  // an uncommitted file goes
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // A C runtime descriptor to write through; -1 when the file could not be made (errno set).
    int descriptor() const { return m_descriptor; }
    // Writes all of `size` bytes, however many calls that takes; fewer only when the system
    // refuses (errno set). The count written.
    std::size_t Write(const void* data, std::size_t size);
    // Flushes the file to disk, puts it in the place of `path` in one step and flushes the folder,
    // so the name and the whole content survive a power cut. False when any of it failed (errno
    // set); the file is then discarded and an older file at `path` is left as it was, unless the
    // failure came after the replacement.
    bool Commit();

  private:
    bool Place();         // flushes the file and names it, each system its own way
    bool PlaceUnnamed();  // Linux only: every Windows file has a name from the start
    bool PlaceNamed();
    void Discard();
    std::wstring m_path;
    std::wstring m_temporary;  // the file's name while it has one that is not `path`
    int m_descriptor = -1;
};

// Deletes what an interrupted run left of `fileName` in `folder`: regular files named exactly as
// TemporaryName makes them, and nothing else.
void RemoveStaleTemporaries(const wchar_t* folder, const wchar_t* fileName);

// Puts the finished file `from` in the place of `to` in one step, replacing any file there, so a
// reader sees either the old file or the new one. False when it cannot; `from` is then left alone.
bool ReplaceFile(const wchar_t* from, const wchar_t* to);

// Deletes the file at `path`. False when it cannot (errno set on Linux, the last error on Windows).
bool RemoveFile(const wchar_t* path);

// On Windows a virus scanner or the search indexer opens each new file for a moment; a rename over
// it or a delete of it then fails with a sharing violation or access denied. ReplaceFile and
// RemoveFile try again on those two for up to this long, with short waits that grow; any other
// failure, and every failure elsewhere, returns at once. While waiting, the thread answers the
// messages sent to its windows and repaints them, and dispatches none that were posted to them.
constexpr unsigned kHeldFileWaitMilliseconds = 2000;

#ifndef _WIN32
// How file names turn into bytes and back. The GUI hands in its toolkit's own rules, so that this
// layer and the toolkit's file functions name the same file; until then bytes are read as UTF-8.
using NameToBytes = std::string (*)(const std::wstring&);
using NameFromBytes = std::wstring (*)(const std::string&);
void SetFileNameEncoding(NameToBytes toBytes, NameFromBytes fromBytes);
#endif

// What the shell answers when the folder of a link does not exist.
constexpr HRESULT kPathNotFoundResult = static_cast<HRESULT>(0x80070003);

}  // namespace platform

// Saves a shell link to target at linkPath. S_OK (0) when saved, otherwise the failing HRESULT;
// a target, working folder or icon the link cannot hold saves nothing.
// On Linux, when root acts for a user, it is written with that user's rights and belongs to them.
HRESULT CreateShellLink(const wchar_t* target, const wchar_t* workingDir,
                        const wchar_t* description, const wchar_t* iconPath,
                        const wchar_t* linkPath);

#endif  // ZELTRIX_INSTALL_PLATFORM_H
