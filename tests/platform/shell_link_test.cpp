// Shell links as Desktop Entry files: their keys, that the command runs exactly the target
// whatever its folder is called, their mode, their names as bytes, the folders made for them, and
// a refused folder. What both systems share is in tests/platform_contract/.

#include "install/platform.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "desktop_entry_reader.h"
#include "test_support.h"
#include "tests/platform_contract/link_cases.h"

namespace platform_test {
namespace {

using contract::FolderName;
using contract::kDescription;

// What Windows gives for the same failure.
constexpr HRESULT kAccessDenied = -2147024891;  // 0x80070005

// Folder names (no '/': each is one level) that would change the command if Exec were not quoted
// and escaped right, beside contract::kFolderNames: those Windows cannot give a folder.
const FolderName kLinuxFolderNames[] = {
    {"DoubleQuotes", L"say \"hi\" \""},
    {"Backslashes", L"back\\slash \\\\ \\n \\\" \\$x end\\"},
    {"Newline", L"line\nbreak\nExec=false"},
    {"TabAndReturn", L"tab\there\rreturn"},
    {"OuterSpaces", L" padded "},
    {"ShellOperators", L"a;b|c&d>e<f*g?h~i#j(k)l"},
    {"Everything", L"\"; `touch pwned` $(touch pwned) \\\" %% \n' & rm -rf ~ #"},
};

// Runs argv directly, not through a shell, in folder cwd with ZELTRIX_MARKER set.
// Returns the exit status, or -1 when it did not exit normally.
int RunDirectly(const std::vector<std::string>& argv, const std::string& cwd,
                const std::string& marker) {
    std::vector<char*> args;
    for (const std::string& argument : argv) {
        args.push_back(const_cast<char*>(argument.c_str()));
    }
    args.push_back(nullptr);
    const std::string markerVariable = "ZELTRIX_MARKER=" + marker;
    char* const environment[] = {const_cast<char*>(markerVariable.c_str()),
                                 const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(cwd.c_str()) == 0) {
            execve(args[0], args.data(), environment);
        }
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Each case: an install folder with that name holding a small program named like the real one,
// and a link to it. What the link holds is read back in contract::LinkRoundTripTest.
class HostileFolderTest : public testing::TestWithParam<FolderName> {
  protected:
    void SetUp() override {
        const std::wstring folder =
            std::wstring(Wide(scratch_ / "install")) + L"/" + GetParam().folder;
        const std::wstring target = folder + L"/ZELTRIX-100.exe";
        const std::string link = scratch_ / "ZELTRIX(100).desktop";
        ASSERT_EQ(mkdir((scratch_ / "install").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(Utf8(folder).c_str(), 0755), 0);
        // Records how many arguments it got, where the test says.
        WriteWholeFile(Utf8(target), "#!/bin/sh\nprintf '%s' \"$#\" > \"$ZELTRIX_MARKER\"\n", 0755);

        ASSERT_EQ(CreateShellLink(target.c_str(), folder.c_str(), kDescription.c_str(),
                                  target.c_str(), Wide(link).c_str()),
                  0);
        ASSERT_TRUE(ReadDesktopEntry(ReadWholeFile(link), values_));
    }

    ScratchFolder scratch_;
    std::map<std::string, std::string> values_;
};

TEST_P(HostileFolderTest, EntryHasTheApplicationKeysOnly) {
    std::set<std::string> keys;
    for (const auto& [key, value] : values_) {
        keys.insert(key);
    }
    EXPECT_EQ(keys, (std::set<std::string>{"Type", "Version", "Name", "Comment", "Exec", "Path",
                                           "Icon"}));
    std::string type, name;
    EXPECT_TRUE(UnescapeString(values_["Type"], type));
    EXPECT_EQ(type, "Application");
    EXPECT_TRUE(UnescapeString(values_["Name"], name));
    EXPECT_EQ(name, "ZELTRIX(100)");
}

TEST_P(HostileFolderTest, CommandRunsOnlyTheTarget) {
    std::vector<std::string> argv;
    ASSERT_TRUE(CommandOfEntry(values_, argv));
    const std::string sandbox = scratch_ / "sandbox";
    ASSERT_EQ(mkdir(sandbox.c_str(), 0755), 0);

    ASSERT_EQ(RunDirectly(argv, sandbox, sandbox + "/marker"), 0);

    // Anything the name could have smuggled in would have left its own file here.
    EXPECT_EQ(FolderEntries(sandbox), std::set<std::string>{"marker"});
    EXPECT_EQ(ReadWholeFile(sandbox + "/marker"), "0");
}

INSTANTIATE_TEST_SUITE_P(Names, HostileFolderTest, testing::ValuesIn(contract::kFolderNames),
                         contract::CaseName());
INSTANTIATE_TEST_SUITE_P(LinuxNames, HostileFolderTest, testing::ValuesIn(kLinuxFolderNames),
                         contract::CaseName());

class ShellLinkTest : public testing::Test {
  protected:
    HRESULT Save(const std::string& link, const std::wstring& description = kDescription) {
        const std::wstring target = L"/opt/ZELTRIX-100/ZELTRIX-100.exe";
        return CreateShellLink(target.c_str(), L"/opt/ZELTRIX-100", description.c_str(),
                               target.c_str(), Wide(link).c_str());
    }

    ScratchFolder scratch_;
};

TEST_F(ShellLinkTest, LinkIsExecutableWhateverTheUmask) {
    UmaskGuard umask(077);
    const std::string link = scratch_ / "ZELTRIX(100).desktop";
    ASSERT_EQ(Save(link), 0);
    EXPECT_EQ(PermissionBits(link), 0755u);
}

TEST_F(ShellLinkTest, NonAsciiLinkPathIsWrittenUnderItsUtf8Name) {
    const std::string folder = scratch_ / "Ünïcode ñ 日本";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(Save(folder + "/Bureau ñ.desktop"), 0);

    EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"Bureau ñ.desktop"});
    std::map<std::string, std::string> values;
    ASSERT_TRUE(ReadDesktopEntry(ReadWholeFile(folder + "/Bureau ñ.desktop"), values));
    EXPECT_EQ(values["Name"], "Bureau ñ");
}

// Names that are not UTF-8 come from the environment as they are and must reach the disk as the
// same bytes.
TEST_F(ShellLinkTest, FolderNamesThatAreNotUtf8RoundTrip) {
    EnvironmentGuard environment;
    const std::string home = scratch_ / "h\xff\xfe\xc3(\xed\xa0\x80";
    EnvironmentGuard::Set("HOME", home.c_str());
    EnvironmentGuard::Set("XDG_DATA_HOME", nullptr);

    const std::wstring suffix = L"/.local/share/applications";
    const std::wstring startMenu = platform::SpecialFolderPath(CSIDL_STARTMENU);
    ASSERT_GT(startMenu.size(), suffix.size());
    ASSERT_EQ(startMenu.substr(startMenu.size() - suffix.size()), suffix);
    const std::wstring homeWide = startMenu.substr(0, startMenu.size() - suffix.size());
    for (const wchar_t* level :
         {L"", L"/.local", L"/.local/share", L"/.local/share/applications"}) {
        ASSERT_EQ(platform::MakeDirectory((homeWide + level).c_str()), 0) << Utf8(level);
    }
    ASSERT_TRUE(IsDirectory(home + "/.local/share/applications"));

    const std::wstring link = startMenu + L"/" + platform::kLinkFileName;
    ASSERT_EQ(CreateShellLink(link.c_str(), L"", L"", L"", link.c_str()), 0);
    EXPECT_EQ(FolderEntries(home + "/.local/share/applications"),
              std::set<std::string>{"ZELTRIX(100).desktop"});
}

// A fresh account has no applications folder yet: it is made, with the folders above it that are
// missing, each with mode 0700 whatever the umask, and the link goes in it.
TEST_F(ShellLinkTest, MissingApplicationsFolderIsMadeWithMode0700) {
    EnvironmentGuard environment;
    const std::string home = scratch_ / "fresh";
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    EnvironmentGuard::Set("HOME", home.c_str());
    EnvironmentGuard::Set("XDG_DATA_HOME", nullptr);
    const mode_t umaskBefore = umask(0);
    const std::wstring link =
        platform::SpecialFolderPath(CSIDL_STARTMENU) + L"/" + platform::kLinkFileName;
    const HRESULT result = CreateShellLink(link.c_str(), L"", L"", L"", link.c_str());
    umask(umaskBefore);
    ASSERT_EQ(result, 0);
    for (const char* level : {"/.local", "/.local/share", "/.local/share/applications"}) {
        struct stat info;
        ASSERT_EQ(stat((home + level).c_str(), &info), 0) << level;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << level;
    }
    EXPECT_EQ(FolderEntries(home + "/.local/share/applications"),
              std::set<std::string>{"ZELTRIX(100).desktop"});
}

// Root passes through permission bits, but sysfs refuses it new files; for a normal user a
// read-only folder does.
TEST(ShellLinkFailure, RefusedFolderGivesAccessDenied) {
    ScratchFolder scratch;
    std::string folder = "/sys";
    if (geteuid() != 0) {
        folder = scratch / "read-only";
        ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
    }
    const std::set<std::string> before = FolderEntries(folder);
    const std::wstring target = L"/opt/ZELTRIX-100/ZELTRIX-100.exe";

    EXPECT_EQ(CreateShellLink(target.c_str(), L"/opt/ZELTRIX-100", kDescription.c_str(),
                              target.c_str(), Wide(folder + "/ZELTRIX(100).desktop").c_str()),
              kAccessDenied);
    EXPECT_EQ(FolderEntries(folder), before);
}

}  // namespace
}  // namespace platform_test

namespace contract {

// What the link holds, for the names only Linux can give a folder.
INSTANTIATE_TEST_SUITE_P(LinuxNames, LinkRoundTripTest,
                         testing::ValuesIn(platform_test::kLinuxFolderNames), CaseName());

}  // namespace contract
