#ifndef ZELTRIX_TESTS_PLATFORM_CONTRACT_CONTRACT_FIXTURE_H
#define ZELTRIX_TESTS_PLATFORM_CONTRACT_CONTRACT_FIXTURE_H

// What the contract tests need from the system they run on, in the platform layer's own wide
// paths. tests/platform/contract_fixture.cpp gives it on Linux, tests/windows/contract_fixture.cpp
// on Windows; the contract tests beside this file are compiled into both test programs.

#include "install/platform.h"

#include <memory>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace contract {

// A fresh folder under the system's temporary folder, removed with everything in it.
class Scratch {
  public:
    Scratch();
    ~Scratch();

    const std::wstring& path() const { return path_; }
    // A path below the folder; '/' in `relative` separates its levels on either system.
    std::wstring operator/(const std::wstring& relative) const;

  private:
    class Folder;  // the system's own scratch folder
    std::unique_ptr<Folder> folder_;
    std::wstring path_;
};

inline std::wstring Scratch::operator/(const std::wstring& relative) const {
    std::wstring path = path_ + platform::kPathSeparator;
    for (const wchar_t c : relative) {
        path += c == L'/' ? platform::kPathSeparator[0] : c;
    }
    return path;
}

// The user's desktop and Start menu while it lives: on Linux a fresh home of the test's own, on
// Windows the Wine prefix user's shell folders.
class UserFolders {
  public:
    UserFolders();
    ~UserFolders();

    // Where the system keeps that folder for this user (CSIDL_DESKTOP, CSIDL_STARTMENU), asked
    // for without the platform layer.
    std::wstring Expected(int csidl) const;

  private:
    class Setting;
    std::unique_ptr<Setting> setting_;
};

// The two folders the wizard puts links in.
struct UserFolderCase {
    const char* label;
    int csidl;
};
inline const UserFolderCase kUserFolderCases[] = {
    {"Desktop", CSIDL_DESKTOP},
    {"StartMenu", CSIDL_STARTMENU},
};

// A link read back the way the system's shell reads it: a .lnk through IShellLinkW, a Desktop
// Entry by the freedesktop specification, strictly (its command must be the target alone).
struct LinkFields {
    std::wstring target;
    std::wstring workingDir;
    std::wstring description;
    std::wstring iconPath;
};
testing::AssertionResult ReadLink(const std::wstring& path, LinkFields& fields);

bool IsFile(const std::wstring& path);
bool IsFolder(const std::wstring& path);
bool MakeFolder(const std::wstring& path);
// Names in a folder, without "." and ".."; empty when it cannot be read.
std::set<std::wstring> FolderEntries(const std::wstring& folder);
// The whole file; empty when there is none.
std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);
// Writes all of `bytes` to a C runtime descriptor (NewFile's).
bool WriteToDescriptor(int descriptor, const std::string& bytes);

// The case tables name their cases by `label`, in test names and in failure messages.
template <typename Case>
auto operator<<(std::ostream& out, const Case& testCase) -> decltype(testCase.label, out) {
    return out << testCase.label;
}

struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.label;
    }
};

}  // namespace contract

#endif  // ZELTRIX_TESTS_PLATFORM_CONTRACT_CONTRACT_FIXTURE_H
