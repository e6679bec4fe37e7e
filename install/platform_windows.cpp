// The Windows shell behind the platform layer: special folders through the shell's item lists,
// shell links through the ShellLink COM object, folders and renames through the C runtime and
// the file API.

#include "install/platform.h"

#include <direct.h>
#include <objbase.h>
#include <shobjidl.h>

namespace platform {

const wchar_t* const kDefaultParentFolder = L"c:\\Program Files";
const wchar_t* const kRemovalFolder = L"c:\\Program Files\\ZELTRIX-100";
const wchar_t* const kPathSeparator = L"\\";
const wchar_t* const kLinkFileName = L"ZELTRIX(100).lnk";

std::wstring SpecialFolderPath(int csidl) {
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items))) {
        return std::wstring();
    }
    wchar_t path[MAX_PATH] = {};
    const BOOL resolved = SHGetPathFromIDListW(items, path);
    CoTaskMemFree(items);
    return resolved ? std::wstring(path) : std::wstring();
}

int MakeDirectory(const wchar_t* path) {
    return _wmkdir(path);
}

bool ReplaceFile(const wchar_t* from, const wchar_t* to) {
    // Same volume, so a rename: never a copy that a reader could see half done.
    return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

}  // namespace platform

HRESULT CreateShellLink(const wchar_t* target, const wchar_t* workingDir,
                        const wchar_t* description, const wchar_t* iconPath,
                        const wchar_t* linkPath) {
    // S_FALSE (already initialised on this thread) also counts and needs its CoUninitialize;
    // RPC_E_CHANGED_MODE (the caller chose another apartment) does not.
    const bool comInitialised = SUCCEEDED(CoInitialize(nullptr));

    IShellLinkW* link = nullptr;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, reinterpret_cast<void**>(&link));
    if (SUCCEEDED(result)) {
        // A bad value here only shows when the save fails, so the setters' results are not read.
        link->SetPath(target);
        link->SetWorkingDirectory(workingDir);
        link->SetDescription(description);
        link->SetIconLocation(iconPath, 0);

        IPersistFile* file = nullptr;
        result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
        if (SUCCEEDED(result)) {
            result = file->Save(linkPath, TRUE);
            file->Release();
        }
        link->Release();
    }

    if (comInitialised) {
        CoUninitialize();
    }
    return result;
}
