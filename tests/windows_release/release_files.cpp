/*
 * Wraps Win32 file, folder and text calls so that a failure comes back as an empty value or false,
 * not as an error code. The functions share no state, and those that open a handle close it before
 * returning.
 */
#include "release_files.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>

std::optional<std::string> ReadBytes(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    DWORD read = 0;
    bool ok = true;
    // A successful read of zero bytes marks the end of the file; `ok` keeps that apart from a
    // failed read, which discards what was gathered. An empty file thus gives an empty string, not
    // nullopt.
    while ((ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr)) && read > 0) {
        bytes.append(buffer, read);
    }
    CloseHandle(file);
    if (!ok) {
        return std::nullopt;
    }
    return bytes;
}

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A folder that cannot be searched gives the same empty list as one without entries.
std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // Compares code units, so capitals come first: "ZELTRIX-100.exe" before "sqlite.db", the order
    // the driver's expected list uses.
    std::sort(names.begin(), names.end());
    return names;
}

std::wstring SpecialFolder(int csidl) {
    wchar_t path[MAX_PATH] = L"";
    if (!SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE)) {
        return std::wstring();
    }
    return path;
}

std::string Narrow(const std::wstring& text) {
    // WideCharToMultiByte fails on a length of zero.
    if (text.empty()) {
        return std::string();
    }
    // The first call only measures. With an explicit length no terminator is counted: "é" gives
    // size 2.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string narrow(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size,
                        nullptr, nullptr);
    return narrow;
}

std::string Quoted(const std::wstring& text) {
    std::string quoted = "\"";
    // Testing single bytes is enough, as UTF-8 never uses CR or LF inside a longer sequence.
    for (const char c : Narrow(text)) {
        if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\n') {
            quoted += "\\n";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}
