// The Windows program's entry, instead of the one wxIMPLEMENT_APP writes: the DLL search is locked
// before wx, or anything else of the program, can load a DLL.

#include <wx/app.h>

#include <windows.h>

#include <iterator>

#include "app/dll_search.h"
#include "delay_loaded_dlls.h"

namespace {

// What the program loads by name after its start: the system DLLs it imports on first use (the
// build lists them), and those that wxMSW loads itself, only on Windows 7 without the update that
// brings SetDefaultDllDirectories; loaded there by their full System32 path before anything else can.
const wchar_t* const kLaterLoaded[] = {
    ZELTRIX_DELAY_LOADED_DLLS,
    // wxMSW: the rich edit and Direct2D renderers, the display and DPI queries.
    L"riched20.dll", L"msftedit.dll", L"d2d1.dll", L"dwrite.dll", L"d3d11.dll", L"dwmapi.dll",
};

}  // namespace

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    LockDllSearch(kLaterLoaded, std::size(kLaterLoaded));
    // As in the entry wxIMPLEMENT_APP writes.
    wxDISABLE_DEBUG_SUPPORT();
    return wxEntry(instance, previous, nullptr, show);
}
