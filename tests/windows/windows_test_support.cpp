/*
 * Gives the Windows tests real files, folders, links and a second process to work against. A held
 * file is a child process that reports through a named event, and its process handle then serves
 * for waiting on it or ending it. Link reading goes through the shell's own COM objects, inside a
 * COM scope that outlives them. Set-up failures in constructors throw, while link reading hands
 * back the HRESULT of the step that failed.
 */
#include "windows_test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace windows_test {

namespace {

// Releases a COM pointer on scope exit, so each early return in ReadFields drops its references.
// The pointer stays null when the call meant to fill it fails.
template <typename Interface>
class Released {
  public:
    ~Released() {
        if (pointer) {
            pointer->Release();
        }
    }
    Interface* pointer = nullptr;
};

}  // namespace

HeldFile::HeldFile(const std::wstring& path, unsigned milliseconds, const std::wstring& after) {
    static unsigned serial = 0;
    // Process id and serial keep names apart between test processes and between holders in one
    // process: the second holder of process 4120 gets zeltrix-held-file-4120-2.
    const std::wstring eventName = L"zeltrix-held-file-" + std::to_wstring(GetCurrentProcessId()) +
                                   L"-" + std::to_wstring(++serial);
    // Created before the child starts, because the child only opens an existing event. Manual
    // reset, initially unset.
    const HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring holder =
        std::filesystem::path(self).replace_filename(L"hold_file.exe").wstring();
    // Quotes keep a path with spaces one argument. CreateProcessW may write into the command line,
    // hence a mutable string.
    std::wstring commandLine = L"\"" + holder + L"\" \"" + path + L"\" " +
                               std::to_wstring(milliseconds) + L" " + eventName;
    if (!after.empty()) {
        commandLine += L" \"" + after + L"\"";
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!opened || !CreateProcessW(holder.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                   nullptr, nullptr, &startup, &started)) {
        if (opened) {
            CloseHandle(opened);
        }
        throw std::runtime_error("hold_file.exe could not be started");
    }
    CloseHandle(started.hThread);
    process_ = started.hProcess;
    const HANDLE waited[] = {opened, process_};
    // The event comes first because the lowest signalled index is returned: a holder that has set
    // it and already ended still counts as started. An early exit gives index 1, and 30 seconds
    // without either gives a timeout.
    const DWORD first = WaitForMultipleObjects(2, waited, FALSE, 30000);
    CloseHandle(opened);
    // The destructor does not run when a constructor throws, so the child and its handle are dealt
    // with here.
    if (first != WAIT_OBJECT_0) {
        TerminateProcess(process_, 1);
        CloseHandle(process_);
        throw std::runtime_error("hold_file.exe could not open the file");
    }
}

HeldFile::~HeldFile() {
    if (process_) {
        TerminateProcess(process_, 1);
        // TerminateProcess returns before the process is gone. Waiting ensures its handle on the
        // file is closed, so a scratch folder destroyed afterwards can delete that file.
        WaitForSingleObject(process_, INFINITE);
        CloseHandle(process_);
    }
}

bool HeldFile::Released() {
    DWORD exitCode = 1;
    // Exit code 0 comes only after the full hold; a terminated holder gives 1.
    const bool ended = WaitForSingleObject(process_, 30000) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(process_, &exitCode) && exitCode == 0;
    CloseHandle(process_);
    // Null tells the destructor that nothing is left to end.
    process_ = nullptr;
    return ended;
}

ScratchFolder::ScratchFolder() {
    static unsigned serial = 0;
    wchar_t temporary[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, temporary) == 0) {
        throw std::runtime_error("GetTempPathW failed");
    }
    // GetTempPathW's result ends in a backslash, so the name follows directly.
    path_ = std::wstring(temporary) + L"zeltrix-test-" + std::to_wstring(GetCurrentProcessId()) +
            L"-" + std::to_wstring(++serial);
    // Fails on an existing folder too, so leftovers of an earlier process with the same id are
    // never reused.
    if (!CreateDirectoryW(path_.c_str(), nullptr)) {
        throw std::runtime_error("CreateDirectoryW failed");
    }
}

ScratchFolder::~ScratchFolder() {
    RemoveTree(path_);
}

namespace {

HRESULT ReadFields(const std::wstring& path, LinkFields& fields) {
    Released<IShellLinkW> link;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, reinterpret_cast<void**>(&link.pointer));
    if (FAILED(result)) {
        return result;
    }
    Released<IPersistFile> file;
    result =
        link.pointer->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.pointer));
    if (FAILED(result) || FAILED(result = file.pointer->Load(path.c_str(), STGM_READ))) {
        return result;
    }
    wchar_t text[INFOTIPSIZE] = {};
    if (FAILED(result = link.pointer->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) {
        return result;
    }
    // GetPath answers S_FALSE, a success code, when the link has no path.
    fields.path = result == S_OK ? text : L"";
    LPITEMIDLIST items = nullptr;
    if (FAILED(result = link.pointer->GetIDList(&items))) {
        return result;
    }
    // Without an item list the target keeps its previous value, so callers pass fresh LinkFields.
    if (items) {
        text[0] = L'\0';
        const BOOL resolved = SHGetPathFromIDListW(items, text);
        CoTaskMemFree(items);
        if (!resolved) {
            return E_FAIL;
        }
        fields.target = text;
    }
    if (FAILED(result = link.pointer->GetWorkingDirectory(text, MAX_PATH))) {
        return result;
    }
    fields.workingDir = text;
    if (FAILED(result = link.pointer->GetDescription(text, INFOTIPSIZE))) {
        return result;
    }
    fields.description = text;
    if (FAILED(result = link.pointer->GetIconLocation(text, MAX_PATH, &fields.iconIndex))) {
        return result;
    }
    fields.iconPath = text;
    return S_OK;
}

}  // namespace

HRESULT ReadLink(const std::wstring& path, LinkFields& fields) {
    ComScope com;  // balanced, also where the caller holds COM already
    // A separate function, so its COM pointers are released before the scope above uninitialises
    // COM.
    return ReadFields(path, fields);
}

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) {
        result = path;
    }
    // Accepts null, so it needs no check after a failure.
    CoTaskMemFree(path);
    return result;
}

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included; without the first test
    // a missing path would pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    std::error_code error;
    // With an error code the iterator does not throw on a missing folder but equals the end, so
    // the loop is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().wstring());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened reads as an empty string, just like an empty one.
std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    // Binary mode keeps "\n" from becoming "\r\n".
    std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc) << bytes;
}

void RemoveTree(const std::wstring& path) {
    // Called from a destructor, so errors are swallowed rather than thrown.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace windows_test
