// The Windows shell behind the platform layer: special folders through the shell's item lists,
// shell links through the ShellLink COM object, folders and renames through the C runtime and
// the file API.

#include "install/platform.h"

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <shobjidl.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>

#include "install/temporary_names.h"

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

// The shell's folders are the signed-in user's own, with that user's rights already.
bool FolderExists(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool RemoveFolder(const wchar_t* path) {
    return _wrmdir(path) == 0;
}

long LastError() {
    return static_cast<long>(GetLastError());
}

LinkRemoval RemoveShellLink(const wchar_t* linkPath) {
    const DWORD attributes = GetFileAttributesW(linkPath);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return LinkRemoval::kNotExisting;
    }
    return RemoveFile(linkPath) ? LinkRemoval::kRemoved : LinkRemoval::kNotRemoved;
}

int MakeDirectory(const wchar_t* path) {
    return _wmkdir(path);
}

namespace {

// Paints what changed in one window of the thread and in its controls.
BOOL CALLBACK PaintNow(HWND window, LPARAM) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

// Sleeps up to `milliseconds` on a thread that may own windows, taking meanwhile the messages other
// threads and processes send it (a screen reader's WM_GETOBJECT, another program's
// SendMessageTimeout) and repainting its windows (uncovered, or changed before the wait). Windows
// marks a window whose thread takes no message for five seconds "Not Responding", and the senders
// stall. Posted messages, the user's clicks and keys among them, stay queued: dispatched now, they
// could run a handler in the middle of the actions this waits for.
void WaitTakingSentMessages(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        // Peeking delivers what was sent; with this filter it returns and removes nothing posted.
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        // WM_PAINT sent straight to the windows that need it, nothing else taken from the queue.
        EnumThreadWindows(GetCurrentThreadId(), PaintNow, 0);
        const ULONGLONG now = GetTickCount64();
        if (now >= end) {
            return;
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now),
                                    QS_SENDMESSAGE | QS_PAINT, 0);
    }
}

// Runs `call` (a file function on `path` that sets the last error) until it succeeds, fails for
// another reason than a file held open elsewhere, or kHeldFileWaitMilliseconds have passed. A
// folder at `path` also gives access denied, and waiting does not change it. The last error is the
// last attempt's.
template <typename Call>
bool RetryWhileHeld(const wchar_t* path, Call call) {
    const ULONGLONG deadline = GetTickCount64() + kHeldFileWaitMilliseconds;
    DWORD wait = 5;
    for (;;) {
        if (call()) {
            return true;
        }
        const DWORD error = GetLastError();
        const ULONGLONG now = GetTickCount64();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) || now >= deadline) {
            return false;
        }
        const DWORD attributes = GetFileAttributesW(path);
        SetLastError(error);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return false;
        }
        WaitTakingSentMessages(static_cast<DWORD>(std::min<ULONGLONG>(wait, deadline - now)));
        wait = std::min<DWORD>(wait * 2, 250);
    }
}

}  // namespace

bool ReplaceFile(const wchar_t* from, const wchar_t* to) {
    // Same volume, so a rename: never a copy that a reader could see half done.
    return RetryWhileHeld(to, [from, to] {
        return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    });
}

bool RemoveFile(const wchar_t* path) {
    return RetryWhileHeld(path, [path] { return DeleteFileW(path) != FALSE; });
}

// A temporary beside the final file, marked for deletion from the start: the system deletes it
// when its handle closes, which also happens when the process dies. Commit clears the mark just
// before the rename, so only that short step can leave a name behind, which the next run clears.
NewFile::NewFile(const wchar_t* path, FileUse) : m_path(path ? path : L"") {
    for (unsigned attempt = 0;; ++attempt) {
        const std::wstring temporary = TemporaryName(m_path, GetCurrentProcessId(), attempt);
        const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) {
                continue;
            }
            errno = EACCES;
            return;
        }
        m_temporary = temporary;
        // Where the mark cannot be set, the name stays until the next run clears it.
        FILE_DISPOSITION_INFO disposition = {TRUE};
        SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
        m_descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        if (m_descriptor < 0) {
            CloseHandle(handle);
            DeleteFileW(temporary.c_str());
            m_temporary.clear();
        }
        return;
    }
}

void NewFile::Discard() {
    const DWORD error = GetLastError();  // the caller may still report why Commit failed
    if (m_descriptor >= 0) {
        _close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_temporary.empty()) {
        DeleteFileW(m_temporary.c_str());  // gone already if the deletion mark held
        m_temporary.clear();
    }
    SetLastError(error);
}

bool NewFile::Place() {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(m_descriptor));
    FILE_DISPOSITION_INFO keep = {FALSE};
    if (!FlushFileBuffers(handle) ||
        !SetFileInformationByHandle(handle, FileDispositionInfo, &keep, sizeof keep)) {
        return false;
    }
    return PlaceNamed();
}

bool NewFile::PlaceNamed() {
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (_close(descriptor) != 0 || !ReplaceFile(m_temporary.c_str(), m_path.c_str())) {
        return false;
    }
    m_temporary.clear();
    return true;
}

void RemoveStaleTemporaries(const wchar_t* folder, const wchar_t* fileName) {
    const std::wstring folderPath = folder ? folder : L"";
    const std::wstring name = fileName ? fileName : L"";
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folderPath + L"\\" + name + L".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const DWORD notAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        if ((found.dwFileAttributes & notAFile) == 0 &&
            IsTemporaryName(std::wstring(found.cFileName), name)) {
            DeleteFileW((folderPath + L"\\" + found.cFileName).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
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
        // A refused target, folder or icon would give a link that starts nothing or shows no
        // icon, saved and reported as made. SetPath gives S_FALSE for a target not there (yet),
        // which still points at it. Without its description a link still works.
        // A link holds its target in MAX_PATH characters, the null among them. Wine's SetPath
        // answers S_OK to a longer one and keeps an empty or garbled path, so it is refused here.
        result = std::wcslen(target) < MAX_PATH ? link->SetPath(target)
                                                : HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
        if (SUCCEEDED(result)) {
            result = link->SetWorkingDirectory(workingDir);
        }
        if (SUCCEEDED(result)) {
            link->SetDescription(description);
            result = link->SetIconLocation(iconPath, 0);
        }
        if (SUCCEEDED(result)) {
            IPersistFile* file = nullptr;
            result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
            if (SUCCEEDED(result)) {
                result = file->Save(linkPath, TRUE);
                file->Release();
            }
        }
        link->Release();
    }

    if (comInitialised) {
        CoUninitialize();
    }
    return result;
}
