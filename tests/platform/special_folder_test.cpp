// Where the desktop and the Start menu (the applications menu folder) resolve to, from HOME, the
// XDG base-directory variables and user-dirs.dirs.

#include "install/platform.h"

#include <string>

#include <gtest/gtest.h>

#include "test_support.h"

namespace platform_test {
namespace {

// "{T}" in any text stands for the scratch folder.
struct FolderCase {
    const char* label;
    const char* home;          // null: unset
    const char* configHome;    // XDG_CONFIG_HOME, null: unset
    const char* dataHome;      // XDG_DATA_HOME, null: unset
    const char* userDirsFile;  // where user-dirs.dirs is written, null: nowhere
    const char* userDirs;      // its content
    const wchar_t* desktop;    // expected, empty: unresolvable
    // Empty when unresolvable, like desktop.
    const wchar_t* startMenu;
};

// Each row gives one environment and both expected folders, so a desktop setting that wrongly
// moved the Start menu would show too. Malformed or relative desktop lines are passed over and
// leave the default under HOME. A well-formed last line wins even when it cannot be resolved: in
// HomeDesktopWithoutHome the earlier /srv/desk is not used, and the result is empty. In
// QuotedCharacters only the leading $HOME is expanded, while $top stays as text. Relative or empty
// XDG folders count as unset, and a trailing slash is dropped from the result.
const FolderCase kFolderCases[] = {
    {"NoHome", nullptr, nullptr, nullptr, nullptr, nullptr, L"", L""},
    {"RelativeHome", "home/user", nullptr, nullptr, nullptr, nullptr, L"", L""},
    {"HomeOnly", "{T}/home", nullptr, nullptr, nullptr, nullptr, L"{T}/home/Desktop",
     L"{T}/home/.local/share/applications"},
    {"HomeWithTrailingSlash", "{T}/home/", nullptr, nullptr, nullptr, nullptr, L"{T}/home/Desktop",
     L"{T}/home/.local/share/applications"},
    {"UserDirsUnderHome", "{T}/home", nullptr, nullptr, "{T}/home/.config/user-dirs.dirs",
     "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", L"{T}/home/Schreibtisch",
     L"{T}/home/.local/share/applications"},
    {"UserDirsAbsolute", "{T}/home", nullptr, nullptr, "{T}/home/.config/user-dirs.dirs",
     "XDG_DESKTOP_DIR=\"/srv/shared desk/\"\n", L"/srv/shared desk",
     L"{T}/home/.local/share/applications"},
    {"QuotedCharacters", "{T}/home", nullptr, nullptr, "{T}/home/.config/user-dirs.dirs",
     "XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\" \\\\ $top\"\n", L"{T}/home/My \"Desk\" \\ $top",
     L"{T}/home/.local/share/applications"},
    {"CommentsBlanksAndOtherKeys", "{T}/home", nullptr, nullptr, "{T}/home/.config/user-dirs.dirs",
     "# XDG_DESKTOP_DIR=\"$HOME/Commented\"\n"
     "\n"
     "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
     "XDG_DESKTOP_DIRS=\"$HOME/OtherKey\"\n"
     " \tXDG_DESKTOP_DIR = \"$HOME/Bureau\"  # trailing note\n",
     L"{T}/home/Bureau", L"{T}/home/.local/share/applications"},
    {"LastLineWins", "{T}/home", nullptr, nullptr, "{T}/home/.config/user-dirs.dirs",
     "XDG_DESKTOP_DIR=\"$HOME/First\"\nXDG_DESKTOP_DIR=\"$HOME/Second\"\n", L"{T}/home/Second",
     L"{T}/home/.local/share/applications"},
    {"MissingKey", "{T}/home", nullptr, nullptr, "{T}/home/.config/user-dirs.dirs",
     "XDG_MUSIC_DIR=\"$HOME/Music\"\n", L"{T}/home/Desktop", L"{T}/home/.local/share/applications"},
    {"InvalidValuesIgnored", "{T}/home", nullptr, nullptr, "{T}/home/.config/user-dirs.dirs",
     "XDG_DESKTOP_DIR=$HOME/Unquoted\n"
     "XDG_DESKTOP_DIR=\"relative/Desk\"\n"
     "XDG_DESKTOP_DIR=\"$HOMEWORK/Desk\"\n"
     "XDG_DESKTOP_DIR=\"$HOME/Unterminated\n",
     L"{T}/home/Desktop", L"{T}/home/.local/share/applications"},
    {"DisabledAsHomeSlash", "{T}/home", nullptr, nullptr, "{T}/home/.config/user-dirs.dirs",
     "XDG_DESKTOP_DIR=\"$HOME/\"\n", L"{T}/home", L"{T}/home/.local/share/applications"},
    {"DisabledAsHome", "{T}/home/", nullptr, nullptr, "{T}/home/.config/user-dirs.dirs",
     "XDG_DESKTOP_DIR=\"$HOME\"\n", L"{T}/home", L"{T}/home/.local/share/applications"},
    {"ConfigHomeSet", "{T}/home", "{T}/config", nullptr, "{T}/config/user-dirs.dirs",
     "XDG_DESKTOP_DIR=\"$HOME/FromConfigHome\"\n", L"{T}/home/FromConfigHome",
     L"{T}/home/.local/share/applications"},
    {"ConfigHomeSetHidesHomeConfig", "{T}/home", "{T}/config", nullptr,
     "{T}/home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/NotRead\"\n", L"{T}/home/Desktop",
     L"{T}/home/.local/share/applications"},
    {"ConfigHomeRelativeIgnored", "{T}/home", "config", nullptr, "{T}/home/.config/user-dirs.dirs",
     "XDG_DESKTOP_DIR=\"$HOME/FromHomeConfig\"\n", L"{T}/home/FromHomeConfig",
     L"{T}/home/.local/share/applications"},
    {"ConfigHomeEmptyIgnored", "{T}/home", "", nullptr, "{T}/home/.config/user-dirs.dirs",
     "XDG_DESKTOP_DIR=\"$HOME/FromHomeConfig\"\n", L"{T}/home/FromHomeConfig",
     L"{T}/home/.local/share/applications"},
    {"AbsoluteDesktopWithoutHome", nullptr, "{T}/config", nullptr, "{T}/config/user-dirs.dirs",
     "XDG_DESKTOP_DIR=\"/srv/desk\"\n", L"/srv/desk", L""},
    {"HomeDesktopWithoutHome", nullptr, "{T}/config", nullptr, "{T}/config/user-dirs.dirs",
     "XDG_DESKTOP_DIR=\"/srv/desk\"\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n", L"", L""},
    {"DataHomeSet", "{T}/home", nullptr, "{T}/data/", nullptr, nullptr, L"{T}/home/Desktop",
     L"{T}/data/applications"},
    {"DataHomeRelativeIgnored", "{T}/home", nullptr, "data", nullptr, nullptr, L"{T}/home/Desktop",
     L"{T}/home/.local/share/applications"},
    {"DataHomeEmptyIgnored", "{T}/home", nullptr, "", nullptr, nullptr, L"{T}/home/Desktop",
     L"{T}/home/.local/share/applications"},
    {"DataHomeWithoutHome", nullptr, nullptr, "{T}/data", nullptr, nullptr, L"",
     L"{T}/data/applications"},
    {"NonAsciiHome", "{T}/Ünïcode ñ 日本", nullptr, nullptr, nullptr, nullptr,
     L"{T}/Ünïcode ñ 日本/Desktop", L"{T}/Ünïcode ñ 日本/.local/share/applications"},
    {"NonAsciiUserDir", "{T}/home", nullptr, nullptr, "{T}/home/.config/user-dirs.dirs",
     "XDG_DESKTOP_DIR=\"$HOME/Bureau ñ 日本 😀\"\n", L"{T}/home/Bureau ñ 日本 😀",
     L"{T}/home/.local/share/applications"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FolderCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const FolderCase& folderCase, std::ostream* out) {
    *out << folderCase.label;
}

// Works for narrow and wide strings alike. Callers name Text themselves, because it cannot be
// deduced from the character pointers they pass.
template <typename Text>
Text Expand(Text text, const Text& placeholder, const Text& value) {
    // The search goes on behind the inserted value, so a value that held the placeholder itself
    // could not cause an endless loop. With "/tmp/x" for "{T}", "{T}/home" becomes "/tmp/x/home"
    // and the search resumes at 6. Text without the placeholder, such as an empty expectation,
    // comes back unchanged.
    for (std::size_t at = text.find(placeholder); at != Text::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

// GoogleTest builds a new fixture for each row, so no user-dirs.dirs from one row is left in the
// scratch folder of the next.
class SpecialFolderTest : public testing::TestWithParam<FolderCase> {
  protected:
    // The text must not be null, since a std::string cannot be built from a null pointer;
    // SetVariable and the test body check before calling.
    std::string Narrow(const char* text) const {
        return Expand<std::string>(text, "{T}", scratch_.path());
    }
    std::wstring Expected(const wchar_t* text) const {
        return Expand<std::wstring>(text, L"{T}", Wide(scratch_.path()));
    }
    void SetVariable(const char* name, const char* value) const {
        // Null is passed on as null and an empty string as an empty string, which keeps the unset
        // and the empty rows distinct. The temporary string lives until the end of the full
        // expression, so its pointer is valid throughout the call.
        EnvironmentGuard::Set(name, value ? Narrow(value).c_str() : nullptr);
    }

    ScratchFolder scratch_;
    // Set is static and changes the whole process, so the guard is held for as long as the
    // fixture. Declared after scratch_, it is destroyed before it.
    EnvironmentGuard environment_;
};

TEST_P(SpecialFolderTest, ResolvesFromEnvironmentAndUserDirs) {
    const FolderCase& c = GetParam();
    // All three variables are set in every row, even to null, so that values from the account
    // running the tests cannot reach the result.
    SetVariable("HOME", c.home);
    SetVariable("XDG_CONFIG_HOME", c.configHome);
    SetVariable("XDG_DATA_HOME", c.dataHome);
    SetVariable("SUDO_UID", nullptr);  // a root login or a plain user: the process's own folders
    SetVariable("PKEXEC_UID", nullptr);
    // The file has to be in place before the first lookup below. Rows with a null path have null
    // content too and must skip this.
    if (c.userDirsFile) {
        WriteWholeFile(Narrow(c.userDirsFile), c.userDirs);
    }

    // EXPECT rather than ASSERT, so a wrong desktop does not hide a wrong Start menu in the same
    // row.
    EXPECT_EQ(platform::SpecialFolderPath(CSIDL_DESKTOP), Expected(c.desktop));
    EXPECT_EQ(platform::SpecialFolderPath(CSIDL_STARTMENU), Expected(c.startMenu));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialFolderTest, testing::ValuesIn(kFolderCases),
                         [](const testing::TestParamInfo<FolderCase>& info) {
                             // GoogleTest makes this part of the test name, so labels must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(info.param.label);
                         });

TEST(SpecialFolderPath, OtherFoldersAreUnresolvable) {
    EnvironmentGuard environment;
    // Both variables are absolute, which is enough to resolve the desktop and the Start menu, so
    // an empty result below comes from the folder number and not from a missing HOME.
    EnvironmentGuard::Set("HOME", "/home/user");
    EnvironmentGuard::Set("XDG_DATA_HOME", "/home/user/data");
    for (const int csidl :
         {0x0002 /* programs */, 0x0005 /* documents */, 0x0016 /* all users */}) {
        EXPECT_EQ(platform::SpecialFolderPath(csidl), L"") << "CSIDL " << csidl;
    }
}

}  // namespace
}  // namespace platform_test
