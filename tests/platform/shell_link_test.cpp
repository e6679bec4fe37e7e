// Shell links as Desktop Entry files: what they hold, that the command runs exactly the target
// whatever its folder is called, the HRESULTs of failures, and that files are written whole.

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

namespace platform_test {
namespace {

// What Windows gives for the same failures.
constexpr HRESULT kAccessDenied = -2147024891;  // 0x80070005
constexpr HRESULT kPathNotFound = -2147024893;  // 0x80070003

const std::wstring kDescription = L"J. Dravik Hardware/Software Engineering";

struct HostileName {
    const char* label;
    const wchar_t* folder;
};

// Folder names (no '/': each is one level) that would change the command if Exec were not quoted
// and escaped right.
const HostileName kHostileNames[] = {
    {"Spaces", L"Program Files"},
    {"DoubleQuotes", L"say \"hi\" \""},
    {"SingleQuotes", L"it's 'quoted'"},
    {"Variable", L"$HOME ${PATH}"},
    {"CommandSubstitution", L"$(touch pwned)"},
    {"Backquotes", L"`touch pwned`"},
    {"Backslashes", L"back\\slash \\\\ \\n \\\" \\$x end\\"},
    {"Percent", L"100% %f %U %%"},
    {"Newline", L"line\nbreak\nExec=false"},
    {"TabAndReturn", L"tab\there\rreturn"},
    {"OuterSpaces", L" padded "},
    {"ShellOperators", L"a;b|c&d>e<f*g?h~i#j(k)l"},
    {"Equals", L"key=value [Desktop Entry]"},
    {"NonAscii", L"Ünïcode ñ 日本 😀"},
    {"Everything", L"\"; `touch pwned` $(touch pwned) \\\" %% \n' & rm -rf ~ #"},
};

void PrintTo(const HostileName& name, std::ostream* out) {
    *out << name.label;
}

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
// and a link to it.
class HostileFolderTest : public testing::TestWithParam<HostileName> {
  protected:
    void SetUp() override {
        folder_ = std::wstring(Wide(scratch_ / "install")) + L"/" + GetParam().folder;
        target_ = folder_ + L"/ZELTRIX-100.exe";
        description_ = kDescription + L" " + GetParam().folder;
        linkFolder_ = scratch_ / "links";
        link_ = linkFolder_ + "/ZELTRIX(100).desktop";
        ASSERT_EQ(mkdir((scratch_ / "install").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(Utf8(folder_).c_str(), 0755), 0);
        ASSERT_EQ(mkdir(linkFolder_.c_str(), 0755), 0);
        // Records how many arguments it got, where the test says.
        WriteWholeFile(Utf8(target_), "#!/bin/sh\nprintf '%s' \"$#\" > \"$ZELTRIX_MARKER\"\n",
                       0755);

        ASSERT_EQ(CreateShellLink(target_.c_str(), folder_.c_str(), description_.c_str(),
                                  target_.c_str(), Wide(link_).c_str()),
                  0);
        ASSERT_TRUE(ReadDesktopEntry(ReadWholeFile(link_), values_));
    }

    std::string Value(const std::string& key) {
        std::string text;
        EXPECT_TRUE(UnescapeString(values_[key], text)) << key;
        return text;
    }

    ScratchFolder scratch_;
    std::wstring folder_, target_, description_;
    std::string linkFolder_, link_;
    std::map<std::string, std::string> values_;
};

TEST_P(HostileFolderTest, EntryHoldsEveryFieldUnchanged) {
    std::set<std::string> keys;
    for (const auto& [key, value] : values_) {
        keys.insert(key);
    }
    EXPECT_EQ(keys, (std::set<std::string>{"Type", "Version", "Name", "Comment", "Exec", "Path",
                                           "Icon"}));
    EXPECT_EQ(Value("Type"), "Application");
    EXPECT_EQ(Value("Name"), "ZELTRIX(100)");
    EXPECT_EQ(Value("Comment"), Utf8(description_));
    EXPECT_EQ(Value("Path"), Utf8(folder_));
    EXPECT_EQ(Value("Icon"), Utf8(target_));

    std::vector<std::string> argv;
    ASSERT_TRUE(CommandOfEntry(values_, argv));
    EXPECT_EQ(argv, std::vector<std::string>{Utf8(target_)});
    EXPECT_EQ(FolderEntries(linkFolder_), std::set<std::string>{"ZELTRIX(100).desktop"});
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

INSTANTIATE_TEST_SUITE_P(Names, HostileFolderTest, testing::ValuesIn(kHostileNames),
                         [](const testing::TestParamInfo<HostileName>& info) {
                             return std::string(info.param.label);
                         });

class ShellLinkTest : public testing::Test {
  protected:
    HRESULT Save(const std::string& link, const std::wstring& description = kDescription) {
        const std::wstring target = L"/opt/ZELTRIX-100/ZELTRIX-100.exe";
        return CreateShellLink(target.c_str(), L"/opt/ZELTRIX-100", description.c_str(),
                               target.c_str(), Wide(link).c_str());
    }

    std::string Comment(const std::string& link) {
        std::map<std::string, std::string> values;
        std::string comment;
        EXPECT_TRUE(ReadDesktopEntry(ReadWholeFile(link), values));
        EXPECT_TRUE(UnescapeString(values["Comment"], comment));
        return comment;
    }

    ScratchFolder scratch_;
};

TEST_F(ShellLinkTest, SecondSaveOverwritesTheFirst) {
    const std::string link = scratch_ / "ZELTRIX(100).desktop";
    ASSERT_EQ(Save(link, L"first"), 0);
    ASSERT_EQ(Save(link, L"second"), 0);

    EXPECT_EQ(Comment(link), "second");
    EXPECT_EQ(FolderEntries(scratch_.path()), std::set<std::string>{"ZELTRIX(100).desktop"});
}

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

// Returns a folder the process may not create files in. A read-only folder does that for a
// normal user; root passes through permission bits, but sysfs refuses it new files.
std::string RefusedFolder(const ScratchFolder& scratch) {
    if (geteuid() != 0) {
        const std::string folder = scratch / "read-only";
        mkdir(folder.c_str(), 0555);
        return folder;
    }
    return "/sys";
}

struct FailureCase {
    const char* label;
    HRESULT expected;
    // Prepares the scratch folder; returns the link path and the folder to watch for leftovers.
    std::pair<std::string, std::string> (*prepare)(const ScratchFolder&);
};

const FailureCase kFailureCases[] = {
    {"MissingFolder", kPathNotFound,
     [](const ScratchFolder& s) {
         return std::make_pair(s / "missing/ZELTRIX(100).desktop", s.path());
     }},
    {"ParentIsAFile", kPathNotFound,
     [](const ScratchFolder& s) {
         WriteWholeFile(s / "file", "plain");
         return std::make_pair(s / "file/ZELTRIX(100).desktop", s.path());
     }},
    {"RefusedFolder", kAccessDenied,
     [](const ScratchFolder& s) {
         const std::string folder = RefusedFolder(s);
         return std::make_pair(folder + "/ZELTRIX(100).desktop", folder);
     }},
    {"LinkPathIsAFolder", kAccessDenied,
     [](const ScratchFolder& s) {
         mkdir((s / "ZELTRIX(100).desktop").c_str(), 0755);
         return std::make_pair(s / "ZELTRIX(100).desktop", s.path());
     }},
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.label;
}

class ShellLinkFailureTest : public testing::TestWithParam<FailureCase> {
  protected:
    ScratchFolder scratch_;
};

TEST_P(ShellLinkFailureTest, ReportsWindowsResultAndLeavesNothing) {
    const auto [link, watched] = GetParam().prepare(scratch_);
    const std::set<std::string> before = FolderEntries(watched);
    const std::wstring target = L"/opt/ZELTRIX-100/ZELTRIX-100.exe";

    EXPECT_EQ(CreateShellLink(target.c_str(), L"/opt/ZELTRIX-100", kDescription.c_str(),
                              target.c_str(), Wide(link).c_str()),
              GetParam().expected);
    EXPECT_EQ(FolderEntries(watched), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellLinkFailureTest, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.label);
                         });

TEST(ShellLinkFailure, FolderAtLinkPathIsLeftAlone) {
    ScratchFolder scratch;
    const std::string link = scratch / "ZELTRIX(100).desktop";
    ASSERT_EQ(mkdir(link.c_str(), 0755), 0);
    WriteWholeFile(link + "/inside", "kept");
    const std::wstring target = L"/opt/ZELTRIX-100/ZELTRIX-100.exe";

    EXPECT_LT(CreateShellLink(target.c_str(), L"", L"", L"", Wide(link).c_str()), 0);
    EXPECT_TRUE(IsDirectory(link));
    EXPECT_EQ(ReadWholeFile(link + "/inside"), "kept");
}

}  // namespace
}  // namespace platform_test
