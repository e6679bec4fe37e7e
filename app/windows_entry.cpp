// The Windows program's entry, instead of the one wxIMPLEMENT_APP writes: the DLL search is locked
// before wx, or anything else of the program, can load a DLL.

#include <wx/app.h>

#include <windows.h>

#include <iterator>

#include "app/dll_search.h"
#include "delay_loaded_dlls.h"

namespace {

// What the program loads by name after its start, where Windows lacks SetDefaultDllDirectories
// (Windows 7 without update KB2533623): loaded there by their full System32 path before anything
// else can. They are the system DLLs it imports on first use (the build lists them); what wxMSW
// loads by name itself (shcore.dll, for the display's DPI) is a KnownDLL where it exists.
const wchar_t* const kLaterLoaded[] = {ZELTRIX_DELAY_LOADED_DLLS};

}  // namespace

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    LockDllSearch(kLaterLoaded, std::size(kLaterLoaded));
    // As in the entry wxIMPLEMENT_APP writes.
    wxDISABLE_DEBUG_SUPPORT();
    return wxEntry(instance, previous, nullptr, show);
}
