#include "app/dll_search.h"

#include <windows.h>

#include <string>

bool RestrictDllSearchToSystem32() {
    SetDllDirectoryW(L"");
    // Looked up rather than imported: an import would stop the program from starting at all on a
    // Windows 7 without the update.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories")));
    return setDefault != nullptr && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

std::size_t PreloadFromSystem32(const wchar_t* const* names, std::size_t count) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return count;
    }
    std::size_t failed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::wstring path = std::wstring(folder, length) + L"\\" + names[i];
        // Altered search: the DLL's own imports are looked for beside it, in System32, first.
        if (!LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
            ++failed;
        }
    }
    return failed;
}

void LockDllSearch(const wchar_t* const* laterLoaded, std::size_t count) {
    if (!RestrictDllSearchToSystem32()) {
        // A DLL missing from this Windows is simply not there later either; nothing to report.
        PreloadFromSystem32(laterLoaded, count);
    }
}
