/* A stand-in for a system DLL, planted beside the setup program by the planted-DLL test under
 * every name the program loads. It does nothing but leave a marker, NAME.loaded, beside itself
 * when a process loads it. Built without the C runtime so that it imports only kernel32, a
 * KnownDLL, and drags no other DLL in. */

#include <windows.h>

BOOL WINAPI StandInMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        static const wchar_t suffix[] = L".loaded";
        wchar_t path[MAX_PATH + sizeof suffix / sizeof suffix[0]];
        const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            lstrcatW(path, suffix);
            const HANDLE marker = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, NULL);
            if (marker != INVALID_HANDLE_VALUE) {
                CloseHandle(marker);
            }
        }
    }
    return TRUE;
}
