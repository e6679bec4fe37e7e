#include "windows_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <windows.h>

#include "payload/payload.h"

ScratchFolder::ScratchFolder() {
    static unsigned serial = 0;
    wchar_t temporary[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, temporary) == 0) {
        throw std::runtime_error("GetTempPathW failed");
    }
    m_path = std::wstring(temporary) + L"zeltrix-wizard-" + std::to_wstring(GetCurrentProcessId()) +
             L"-" + std::to_wstring(++serial);
    if (!CreateDirectoryW(m_path.c_str(), nullptr)) {
        throw std::runtime_error("CreateDirectoryW failed");
    }
}

ScratchFolder::~ScratchFolder() {
    RemoveTree(m_path);
}

FolderMovedAside::FolderMovedAside(const std::wstring& folder)
    : m_folder(folder),
      m_aside(folder + L".aside"),
      m_moved(MoveFileW(m_folder.c_str(), m_aside.c_str()) != FALSE) {}

FolderMovedAside::~FolderMovedAside() {
    if (m_moved) {
        MoveFileW(m_aside.c_str(), m_folder.c_str());
    }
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

std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc) << bytes;
}

void RemoveTree(const std::wstring& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string CarriedAppImage() {
    std::string image;
    for (const unsigned char* part :
         {kAppImagePart1, kAppImagePart2, kAppImagePart3, kAppImagePart4, kAppImagePart5,
          kAppImagePart6, kAppImagePart7, kAppImagePart8, kAppImagePart9}) {
        image.append(reinterpret_cast<const char*>(part), kAppImagePartSize);
    }
    image.append(reinterpret_cast<const char*>(kAppImagePart10), kAppImageLastPartSize);
    return image;
}

std::string CarriedDatabase() {
    return std::string(reinterpret_cast<const char*>(kProfileDbImage), kProfileDbImageSize);
}
