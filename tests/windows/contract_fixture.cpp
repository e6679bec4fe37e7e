// The contract tests' fixture on Windows: scratch folders in the temporary folder, the prefix
// user's shell folders, links read back through the shell's IShellLinkW.

#include "tests/platform_contract/contract_fixture.h"

#include <io.h>

#include <cstdio>

#include <knownfolders.h>

#include "windows_test_support.h"

namespace contract {

namespace {

// COM held on the main thread for the whole run, apartment-threaded, as the wizard's GUI thread
// holds it when it saves links.
class ComForTheRun : public testing::Environment {
    void SetUp() override { com_ = std::make_unique<windows_test::ComScope>(); }
    void TearDown() override { com_.reset(); }
    std::unique_ptr<windows_test::ComScope> com_;
};

testing::Environment* const kComForTheRun = testing::AddGlobalTestEnvironment(new ComForTheRun);

}  // namespace

class Scratch::Folder : public windows_test::ScratchFolder {};

Scratch::Scratch() : folder_(std::make_unique<Folder>()), path_(folder_->path()) {}

Scratch::~Scratch() = default;

// The shell's own folders need no setting up.
class UserFolders::Setting {};

UserFolders::UserFolders() = default;

UserFolders::~UserFolders() = default;

std::wstring UserFolders::Expected(int csidl) const {
    if (csidl == CSIDL_DESKTOP) {
        return windows_test::KnownFolder(FOLDERID_Desktop);
    }
    if (csidl == CSIDL_STARTMENU) {
        return windows_test::KnownFolder(FOLDERID_StartMenu);
    }
    return std::wstring();
}

testing::AssertionResult ReadLink(const std::wstring& path, LinkFields& fields) {
    windows_test::LinkFields read;
    const HRESULT result = windows_test::ReadLink(path, read);
    if (result != S_OK) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08lx", static_cast<unsigned long>(result));
        return testing::AssertionFailure() << "the shell could not read the link: " << hex;
    }
    fields = {read.target, read.workingDir, read.description, read.iconPath};
    return testing::AssertionSuccess();
}

bool IsFile(const std::wstring& path) {
    return windows_test::FileExists(path);
}

bool IsFolder(const std::wstring& path) {
    return windows_test::DirectoryExists(path);
}

bool MakeFolder(const std::wstring& path) {
    return CreateDirectoryW(path.c_str(), nullptr) != 0;
}

std::set<std::wstring> FolderEntries(const std::wstring& folder) {
    const std::vector<std::wstring> names = windows_test::FolderEntries(folder);
    return std::set<std::wstring>(names.begin(), names.end());
}

std::string ReadBytes(const std::wstring& path) {
    return windows_test::ReadBytes(path);
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    windows_test::WriteBytes(path, bytes);
}

bool WriteToDescriptor(int descriptor, const std::string& bytes) {
    return _write(descriptor, bytes.data(), static_cast<unsigned>(bytes.size())) ==
           static_cast<int>(bytes.size());
}

}  // namespace contract
