/* Holds a file open as a virus scanner or the search indexer does: for reading, sharing reading
 * and writing but not deletion, so that a rename over it or a delete of it fails meanwhile.
 * Usage: hold_file PATH MILLISECONDS EVENT [PATTERN] — sets the named event once the file is
 * open, then holds it for MILLISECONDS; with PATTERN, counted from when a file matching it (a
 * new file being written beside the held one) appears.
 * Exit code 0, or 1 when the file or the event could not be opened. */

#include <stdlib.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4 && argc != 5) {
        return 1;
    }
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    const HANDLE opened = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);
    if (file == INVALID_HANDLE_VALUE || opened == NULL) {
        return 1;
    }
    SetEvent(opened);
    if (argc == 5) {
        for (;;) {
            WIN32_FIND_DATAW found;
            const HANDLE search = FindFirstFileW(argv[4], &found);
            if (search != INVALID_HANDLE_VALUE) {
                FindClose(search);
                break;
            }
            Sleep(1);
        }
    }
    Sleep((DWORD)wcstoul(argv[2], NULL, 10));
    CloseHandle(file);
    return 0;
}
