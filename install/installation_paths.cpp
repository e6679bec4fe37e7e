/*
 * Builds the set of paths for an installation or a removal by joining text, without looking at the
 * disk. An installation starts from the given folder text and a removal from a fixed folder.
 * Either way the caller gets a filled-in value to keep.
 */
#include "install/installation_paths.h"

#include "install/platform.h"

namespace install {

namespace {

constexpr wchar_t kFolderName[] = L"ZELTRIX-100";
constexpr wchar_t kProgramName[] = L"ZELTRIX-100.exe";
constexpr wchar_t kDatabaseName[] = L"sqlite.db";

}  // namespace

std::wstring FileIn(const std::wstring& folder, const wchar_t* name) {
    return folder + platform::kPathSeparator + name;
}

InstallationPaths InstallationPaths::ForInstallation(const std::wstring& folderText) {
    InstallationPaths paths;
    paths.parent = folderText;
    paths.folder = FileIn(folderText, kFolderName);
    paths.linkTarget = FileIn(paths.folder, kProgramName);
    std::wstring trimmed = folderText;
    const std::wstring separator = platform::kPathSeparator;
    // The size test keeps the subtraction from wrapping on short text. With "/" as separator,
    // "/opt/" gives the folder "/opt//ZELTRIX-100" but files under "/opt/ZELTRIX-100".
    if (trimmed.size() >= separator.size() &&
        trimmed.compare(trimmed.size() - separator.size(), separator.size(), separator) == 0) {
        trimmed.resize(trimmed.size() - separator.size());
    }
    const std::wstring fileFolder = FileIn(trimmed, kFolderName);
    paths.program = FileIn(fileFolder, kProgramName);
    paths.database = FileIn(fileFolder, kDatabaseName);
    return paths;
}

InstallationPaths InstallationPaths::ForRemoval() {
    InstallationPaths paths;
    paths.folder = platform::kRemovalFolder;
    // Cuts before the last separator, so the parent ends without one.
    paths.parent = paths.folder.substr(0, paths.folder.rfind(platform::kPathSeparator));
    paths.program = FileIn(paths.folder, kProgramName);
    paths.database = FileIn(paths.folder, kDatabaseName);
    paths.linkTarget = paths.program;
    return paths;
}

}  // namespace install
