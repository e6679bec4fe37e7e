#include "wizard/ui_automation_msw.h"

#include <oleauto.h>

const wchar_t* const kUiAutomationActivity = L"ZELTRIX-100 setup page";

namespace {

// From UIAutomationCore.h of Windows 10 1709, which mingw-w64 does not have.
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingImportantMostRecent = 1;
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);

struct Functions {
    HostProviderFromHwnd hostProvider = nullptr;
    RaiseNotificationEvent raise = nullptr;
};

template <typename Function>
Function Find(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// System32's copy and no other, as the DLL search lock at start would have it (app/dll_search).
HMODULE LoadFromSystem32(const wchar_t* name) {
    if (HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        return module;
    }
    // Windows 7 without KB2533623 knows no such flag: the full path then.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

const Functions& Loaded() {
    static const Functions functions = [] {
        Functions found;
        // Kept loaded for the life of the program, as a library it imported would be.
        if (const HMODULE module = LoadFromSystem32(L"uiautomationcore.dll")) {
            found.hostProvider = Find<HostProviderFromHwnd>(module, "UiaHostProviderFromHwnd");
            found.raise = Find<RaiseNotificationEvent>(module, "UiaRaiseNotificationEvent");
        }
        return found;
    }();
    return functions;
}

}  // namespace

void NotifyUiAutomation(HWND window, const std::wstring& words) {
    const Functions& uia = Loaded();
    if (uia.hostProvider == nullptr || uia.raise == nullptr) {
        return;
    }
    IUnknown* provider = nullptr;
    if (FAILED(uia.hostProvider(window, &provider)) || provider == nullptr) {
        return;
    }
    const BSTR text = SysAllocStringLen(words.data(), static_cast<UINT>(words.size()));
    const BSTR activity = SysAllocString(kUiAutomationActivity);
    if (text != nullptr && activity != nullptr) {
        uia.raise(provider, kNotificationKindOther, kNotificationProcessingImportantMostRecent,
                  text, activity);
    }
    SysFreeString(text);
    SysFreeString(activity);
    provider->Release();
}
