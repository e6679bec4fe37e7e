#ifndef ZELTRIX_INSTALL_PLATFORM_H
#define ZELTRIX_INSTALL_PLATFORM_H

// The little the wizard needs from the operating system's shell: special folders, shell links
// and creating one folder. No wx here, so the Windows file builds and tests on its own under
// mingw and Wine. One implementation file per system, picked by the build.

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
extern const wchar_t* const kRemovalFolder;        // "c:\Program Files\ZELTRIX-100" or "/opt/ZELTRIX-100"
extern const wchar_t* const kPathSeparator;        // "\" or "/"
extern const wchar_t* const kLinkFileName;         // "ZELTRIX(100).lnk" or "ZELTRIX(100).desktop"

// File-system path of a special folder (CSIDL_DESKTOP, CSIDL_STARTMENU); empty when unresolvable.
std::wstring SpecialFolderPath(int csidl);

// Creates one folder level; 0 on success, -1 on failure (errno set), like _wmkdir.
int MakeDirectory(const wchar_t* path);

// Puts the finished file `from` in the place of `to` in one step, replacing any file there, so a
// reader sees either the old file or the new one. False when it cannot; `from` is then left alone.
bool ReplaceFile(const wchar_t* from, const wchar_t* to);

// What the shell answers when the folder of a link does not exist.
constexpr HRESULT kPathNotFoundResult = static_cast<HRESULT>(0x80070003);

}  // namespace platform

// Saves a shell link to target at linkPath. S_OK (0) when saved, otherwise the failing HRESULT.
HRESULT CreateShellLink(const wchar_t* target, const wchar_t* workingDir, const wchar_t* description,
                        const wchar_t* iconPath, const wchar_t* linkPath);

#endif  // ZELTRIX_INSTALL_PLATFORM_H
