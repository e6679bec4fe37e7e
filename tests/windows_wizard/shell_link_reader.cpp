/*
 * Loads a saved link into a COM shell link object, then copies its fields out one by one into the
 * caller's struct. The first field that cannot be read ends the work with a failure code. COM is
 * initialised around the whole reading, so callers need not do it.
 */
#include "shell_link_reader.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

// Drops the reference at scope end, so the early returns in ReadFields leak nothing; a pointer
// never filled stays null and is skipped.
template <typename Interface>
struct Released {
    ~Released() {
        if (pointer) {
            pointer->Release();
        }
    }
    Interface* pointer = nullptr;
};

// On failure, link keeps the fields stored before the failing call.
HRESULT ReadFields(const std::wstring& linkPath, StoredLink& link) {
    Released<IShellLinkW> shellLink;
    HRESULT result =
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                         reinterpret_cast<void**>(&shellLink.pointer));
    if (FAILED(result)) {
        return result;
    }
    Released<IPersistFile> file;
    result = shellLink.pointer->QueryInterface(IID_IPersistFile,
                                               reinterpret_cast<void**>(&file.pointer));
    if (FAILED(result) || FAILED(result = file.pointer->Load(linkPath.c_str(), STGM_READ))) {
        return result;
    }

    // One buffer serves every field: INFOTIPSIZE (1024) exceeds MAX_PATH (260).
    wchar_t text[INFOTIPSIZE] = {};
    // S_FALSE would mean the link has no path at all: that is a failure here too.
    if ((result = shellLink.pointer->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH)) != S_OK) {
        return FAILED(result) ? result : E_FAIL;
    }
    link.path = text;
    // The shell's item list of the target, which Wine's GetPath does not answer from. A link
    // may have none (S_FALSE): its item path is then empty.
    LPITEMIDLIST items = nullptr;
    if (FAILED(result = shellLink.pointer->GetIDList(&items))) {
        return result;
    }
    if (items) {
        text[0] = L'\0';
        const BOOL resolved = SHGetPathFromIDListW(items, text);
        // Freed before the result is tested, so the failure return does not leak the list.
        CoTaskMemFree(items);
        if (!resolved) {
            return E_FAIL;
        }
        link.itemPath = text;
    }
    if (FAILED(result = shellLink.pointer->GetWorkingDirectory(text, MAX_PATH))) {
        return result;
    }
    link.workingDir = text;
    if (FAILED(result = shellLink.pointer->GetDescription(text, INFOTIPSIZE))) {
        return result;
    }
    link.description = text;
    if (FAILED(result = shellLink.pointer->GetIconLocation(text, MAX_PATH, &link.iconIndex))) {
        return result;
    }
    link.iconPath = text;
    return S_OK;
}

}  // namespace

HRESULT ReadShellLink(const std::wstring& linkPath, StoredLink& link) {
    const HRESULT initialised = CoInitialize(nullptr);
    // The interfaces are released inside ReadFields, before COM can be shut down.
    const HRESULT result = ReadFields(linkPath, link);
    // S_FALSE, COM already initialised on this thread, also counts as success and needs its
    // matching CoUninitialize; a failed call must not be balanced.
    if (SUCCEEDED(initialised)) {
        CoUninitialize();
    }
    return result;
}
