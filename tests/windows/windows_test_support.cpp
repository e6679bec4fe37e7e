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

ScratchFolder::ScratchFolder() {
    static unsigned serial = 0;
    wchar_t temporary[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, temporary) == 0) {
        throw std::runtime_error("GetTempPathW failed");
    }
    path_ = std::wstring(temporary) + L"zeltrix-platform-" +
            std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
    if (!CreateDirectoryW(path_.c_str(), nullptr)) {
        throw std::runtime_error("CreateDirectoryW failed");
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

HRESULT ReadLink(const std::wstring& path, LinkFields& fields) {
    Released<IShellLinkW> link;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, reinterpret_cast<void**>(&link.pointer));
    if (FAILED(result)) {
        return result;
    }
    Released<IPersistFile> file;
    result =
        link.pointer->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.pointer));
    if (FAILED(result)) {
        return result;
    }
    result = file.pointer->Load(path.c_str(), STGM_READ);
    if (FAILED(result)) {
        return result;
    }
    // The target from the link's item list: Wine's GetPath answers from the link's ANSI path
    // record and loses what the code page cannot hold, the item list keeps the whole name.
    wchar_t text[INFOTIPSIZE] = {};
    LPITEMIDLIST items = nullptr;
    if (FAILED(result = link.pointer->GetIDList(&items))) {
        return result;
    }
    const BOOL resolved = items && SHGetPathFromIDListW(items, text);
    CoTaskMemFree(items);
    if (!resolved) {
        return E_FAIL;
    }
    fields.target = text;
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

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().wstring());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void WriteEmptyFile(const std::wstring& path) {
    WriteTextFile(path, std::string());
}

void WriteTextFile(const std::wstring& path, const std::string& text) {
    std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc) << text;
}

std::string ReadTextFile(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace windows_test
