#ifndef ZELTRIX_TESTS_PLATFORM_CONTRACT_LINK_CASES_H
#define ZELTRIX_TESTS_PLATFORM_CONTRACT_LINK_CASES_H

// The installation a link points at, and the folder names every link must carry unchanged. Each
// system's own link tests use them too, and Linux adds the names Windows cannot hold.

#include "install/platform.h"

#include <string>

#include <gtest/gtest.h>

#include "contract_fixture.h"

namespace contract {

inline const std::wstring kDescription = L"J. Dravik Hardware/Software Engineering";

// An installation as the wizard lays it out: <parent>/ZELTRIX-100/ZELTRIX-100.exe.
struct Installation {
    explicit Installation(const std::wstring& parent)
        : folder(parent + platform::kPathSeparator + L"ZELTRIX-100"),
          target(folder + platform::kPathSeparator + L"ZELTRIX-100.exe") {
        MakeFolder(parent);  // may be there already
        MakeFolder(folder);
        WriteBytes(target, "");
    }
    HRESULT Link(const std::wstring& linkPath,
                 const std::wstring& description = kDescription) const {
        return CreateShellLink(target.c_str(), folder.c_str(), description.c_str(), target.c_str(),
                               linkPath.c_str());
    }

    std::wstring folder;
    std::wstring target;
};

struct FolderName {
    const char* label;
    const wchar_t* folder;  // one level
};

// Names that would change a link's command if it were not quoted and escaped right, and that
// both systems can give a folder.
inline const FolderName kFolderNames[] = {
    {"Spaces", L"Program Files"},
    {"SingleQuotes", L"it's 'quoted'"},
    {"Variable", L"$HOME ${PATH}"},
    {"CommandSubstitution", L"$(touch pwned)"},
    {"Backquotes", L"`touch pwned`"},
    {"Percent", L"100% %f %U %%"},
    {"Punctuation", L"Programs (x86) & 100% $HOME"},
    {"Equals", L"key=value [Desktop Entry]"},
    {"NonAscii", L"Ünïcode ñ 日本 😀"},
};

// A link to an installation in a folder of that name, read back.
class LinkRoundTripTest : public testing::TestWithParam<FolderName> {};

}  // namespace contract

#endif  // ZELTRIX_TESTS_PLATFORM_CONTRACT_LINK_CASES_H
