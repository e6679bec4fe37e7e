// The hardened reference for the planted-DLL test: it locks the DLL search with the setup
// program's own code as its first act and imports only KnownDLLs and the common controls, at
// least every one that the setup program imports. Whatever stand-in it still loads is loaded by
// Wine's own DLLs, in every program.
//
//   reference_program.exe
//       locks the search, shows a window with common controls for a moment, ends; exit code 0
//       when the search was locked
//   reference_program.exe preload NAME...
//       the fallback for a Windows without SetDefaultDllDirectories: drops only the current
//       folder, preloads the names from System32, then loads each by name as wxMSW and the
//       delay-load helper do; exit code 0 when every one came from the Windows folder
// Either way it ends itself, with exit code 3, if it still runs after a minute.

// winsock2.h before windows.h, which would otherwise bring the old winsock.h.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <oleauto.h>
#include <rpc.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "app/dll_search.h"

namespace {

constexpr UINT_PTR kCloseTimer = 1;
// A stand-in that Wine's own DLLs load has none of the real functions; calls into it can leave the
// program spinning. It ends itself then, so that the test goes on to its next round.
constexpr DWORD kLifetime = 60000;
constexpr UINT kOutOfTime = 3;

DWORD WINAPI EndWhenOutOfTime(void*) {
    Sleep(kLifetime);
    std::printf("reference program: still running after %lu s, ended\n", kLifetime / 1000);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), kOutOfTime);
    return 0;
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// One call into each KnownDLL that the setup program imports, so that each is an import of this
// program too and Wine loads the same DLLs behind them.
void TouchImports() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SysFreeString(SysAllocString(L"reference"));
    UUID uuid;
    UuidCreate(&uuid);
    PathFileExistsW(L"C:\\");
    SHFILEINFOW info = {};
    SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_ATTRIBUTES);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
    }
    CommDlgExtendedError();
    WSADATA sockets;
    if (WSAStartup(MAKEWORD(2, 2), &sockets) == 0) {
        WSACleanup();
    }
    DeleteObject(CreateSolidBrush(RGB(0, 0, 0)));
    CoUninitialize();
}

int ShowWindowForAMoment(HINSTANCE instance) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"ZeltrixReference";
    RegisterClassW(&windowClass);
    const HWND window = CreateWindowExW(0, L"ZeltrixReference", L"reference", WS_OVERLAPPEDWINDOW,
                                        0, 0, 300, 200, nullptr, nullptr, instance, nullptr);
    CreateWindowExW(0, L"BUTTON", L"Next", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24,
                    window, nullptr, instance, nullptr);
    CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 40, 200, 16, window,
                    nullptr, instance, nullptr);
    CreateWindowExW(0, L"EDIT", L"log", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 60, 200, 60,
                    window, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    SetTimer(window, kCloseTimer, 1000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

std::wstring ModulePath(HMODULE module) {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

// The fallback: nothing restricts the search, only what was preloaded stands between a load by
// name and a planted DLL. Every one must come from the Windows folder: System32, or for the
// common controls the side-by-side copy that the manifest binds.
int PreloadThenLoadByName(const std::vector<const wchar_t*>& names) {
    SetDllDirectoryW(L"");
    const std::size_t missing = PreloadFromSystem32(names.data(), names.size());
    wchar_t windows[MAX_PATH];
    const std::wstring windowsFolder =
        std::wstring(windows, GetWindowsDirectoryW(windows, MAX_PATH)) + L"\\";
    int failed = 0;
    for (const wchar_t* name : names) {
        const HMODULE module = LoadLibraryW(name);
        const std::wstring path = module ? ModulePath(module) : L"(not loaded)";
        if (_wcsnicmp(path.c_str(), windowsFolder.c_str(), windowsFolder.size()) != 0) {
            std::printf("FAILED: %ls, loaded by name after the preload, came from %ls\n", name,
                        path.c_str());
            ++failed;
        }
    }
    std::printf(
        "preload: %zu of %zu names preloaded from System32, %d loaded by name from "
        "outside %ls\n",
        names.size() - missing, names.size(), failed, windowsFolder.c_str());
    return failed == 0 && missing == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool preload = argc > 1 && std::wcscmp(argv[1], L"preload") == 0;
    const bool locked = !preload && RestrictDllSearchToSystem32();
    CloseHandle(CreateThread(nullptr, 0, EndWhenOutOfTime, nullptr, 0, nullptr));
    if (preload) {
        return PreloadThenLoadByName(std::vector<const wchar_t*>(argv + 2, argv + argc));
    }
    TouchImports();
    ShowWindowForAMoment(GetModuleHandleW(nullptr));
    std::printf("reference program: DLL search %s\n",
                locked ? "locked to System32" : "NOT locked (SetDefaultDllDirectories missing)");
    return locked ? 0 : 1;
}
