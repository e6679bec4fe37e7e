// Shell links as both systems must save them: what they hold read back the way the system's shell
// reads them, the failures the wizard's log lines stand on, and removal that takes only a link.

#include "install/platform.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "contract_fixture.h"
#include "link_cases.h"

namespace contract {
namespace {

// What Windows gives for the failures below.
constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005);

TEST_P(LinkRoundTripTest, LinkReadsBackAsWritten) {
    Scratch scratch;
    const Installation installation(scratch / GetParam().folder);
    const std::wstring description = kDescription + L" " + GetParam().folder;
    const std::wstring links = scratch / L"links";
    ASSERT_TRUE(MakeFolder(links));
    const std::wstring link = links + platform::kPathSeparator + platform::kLinkFileName;
    ASSERT_EQ(installation.Link(link, description), 0);

    LinkFields fields;
    ASSERT_TRUE(ReadLink(link, fields));
    EXPECT_EQ(fields.target, installation.target);
    EXPECT_EQ(fields.workingDir, installation.folder);
    EXPECT_EQ(fields.description, description);
    EXPECT_EQ(fields.iconPath, installation.target);
    EXPECT_EQ(FolderEntries(links), std::set<std::wstring>{platform::kLinkFileName});
}

INSTANTIATE_TEST_SUITE_P(Names, LinkRoundTripTest, testing::ValuesIn(kFolderNames), CaseName());

TEST(ShellLink, SecondSaveOverwritesTheFirst) {
    Scratch scratch;
    const Installation installation(scratch / L"Program Files");
    const std::wstring link = scratch / platform::kLinkFileName;
    ASSERT_EQ(installation.Link(link, L"first"), 0);
    ASSERT_EQ(installation.Link(link, L"second"), 0);

    LinkFields fields;
    ASSERT_TRUE(ReadLink(link, fields));
    EXPECT_EQ(fields.description, L"second");
    EXPECT_EQ(FolderEntries(scratch.path()),
              (std::set<std::wstring>{L"Program Files", platform::kLinkFileName}));
}

struct FailureCase {
    const char* label;
    const wchar_t* folder;  // the link's, relative to the scratch folder
    HRESULT expected;
    void (*prepare)(const Scratch&);
};

const FailureCase kFailureCases[] = {
    {"MissingFolder", L"missing/", platform::kPathNotFoundResult, [](const Scratch&) {}},
    {"ParentIsAFile", L"file/", platform::kPathNotFoundResult,
     [](const Scratch& s) { WriteBytes(s / L"file", "plain"); }},
    {"LinkPathIsAFolder", L"", kAccessDenied,
     [](const Scratch& s) { MakeFolder(s / platform::kLinkFileName); }},
};

class ShellLinkFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(ShellLinkFailureTest, ReportsWindowsResultAndLeavesNothing) {
    Scratch scratch;
    const Installation installation(scratch / L"Program Files");
    GetParam().prepare(scratch);
    const std::set<std::wstring> before = FolderEntries(scratch.path());

    EXPECT_EQ(
        installation.Link(scratch / (GetParam().folder + std::wstring(platform::kLinkFileName))),
        GetParam().expected);
    EXPECT_EQ(FolderEntries(scratch.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellLinkFailureTest, testing::ValuesIn(kFailureCases), CaseName());

// Neither saving nor removing a link takes a folder that stands at the link's path.
TEST(ShellLink, FolderAtLinkPathIsLeftAlone) {
    Scratch scratch;
    const Installation installation(scratch / L"Program Files");
    const std::wstring link = scratch / platform::kLinkFileName;
    ASSERT_TRUE(MakeFolder(link));
    WriteBytes(link + platform::kPathSeparator + L"inside", "kept");

    EXPECT_LT(installation.Link(link), 0);
    EXPECT_EQ(platform::RemoveShellLink(link.c_str()), platform::LinkRemoval::kNotExisting);
    EXPECT_TRUE(IsFolder(link));
    EXPECT_EQ(ReadBytes(link + platform::kPathSeparator + L"inside"), "kept");
}

class UserFolderLinkTest : public testing::TestWithParam<UserFolderCase> {
  protected:
    UserFolders user_;
    Scratch scratch_;
};

// The path the wizard composes: the special folder, a separator, the link's file name; the
// removal then takes that link, and finds none the second time.
TEST_P(UserFolderLinkTest, LinkLiesDirectlyInTheFolderAndIsRemovedAgain) {
    const std::wstring folder = platform::SpecialFolderPath(GetParam().csidl);
    ASSERT_FALSE(folder.empty());
    const Installation installation(scratch_ / L"Program Files");
    const std::wstring link = folder + platform::kPathSeparator + platform::kLinkFileName;

    ASSERT_EQ(installation.Link(link), 0);
    EXPECT_TRUE(IsFile(link));
    EXPECT_FALSE(IsFile(folder + platform::kPathSeparator + L"Programs" + platform::kPathSeparator +
                        platform::kLinkFileName));
    LinkFields fields;
    EXPECT_TRUE(ReadLink(link, fields));
    EXPECT_EQ(fields.target, installation.target);

    EXPECT_EQ(platform::RemoveShellLink(link.c_str()), platform::LinkRemoval::kRemoved);
    EXPECT_FALSE(IsFile(link));
    EXPECT_TRUE(IsFolder(folder));
    EXPECT_EQ(platform::RemoveShellLink(link.c_str()), platform::LinkRemoval::kNotExisting);
}

INSTANTIATE_TEST_SUITE_P(Folders, UserFolderLinkTest, testing::ValuesIn(kUserFolderCases),
                         CaseName());

}  // namespace
}  // namespace contract
