// The contract tests' fixture on Linux: scratch folders under /tmp, a home of the test's own for
// the user's folders, links read as Desktop Entry files.

#include "tests/platform_contract/contract_fixture.h"

#include <map>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "desktop_entry_reader.h"
#include "test_support.h"

namespace contract {

using platform_test::Utf8;
using platform_test::Wide;

// Gives the nested type a Linux body simply by inheriting the platform tests' scratch folder.
class Scratch::Folder : public platform_test::ScratchFolder {};

// path_ is computed from folder_, so folder_ must be initialised first. The order of the members
// in the class decides that, not the order written here.
Scratch::Scratch() : folder_(std::make_unique<Folder>()), path_(Wide(folder_->path())) {}

// Defined here, where Folder is complete, because a unique_ptr cannot delete an incomplete type.
// The same holds for UserFolders below.
Scratch::~Scratch() = default;

class UserFolders::Setting {
  public:
    // Both members, though declared further down, are already constructed when this body runs, so
    // home has a path to put in HOME.
    Setting() {
        platform_test::EnvironmentGuard::Set("HOME", home.path().c_str());
        // No user-dirs.dirs and no XDG variables: the freedesktop defaults. Neither sudo's nor
        // pkexec's user: the process's own folders.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "SUDO_UID", "PKEXEC_UID"}) {
            platform_test::EnvironmentGuard::Set(name, nullptr);
        }
        // A desktop session makes the desktop folder at login; the applications folder comes
        // with the first link.
        mkdir((home / "Desktop").c_str(), 0755);
    }

    // Members are destroyed in reverse order, so home goes first and this guard after it.
    platform_test::EnvironmentGuard environment;
    platform_test::ScratchFolder home;
};

UserFolders::UserFolders() : setting_(std::make_unique<Setting>()) {}

UserFolders::~UserFolders() = default;

// Knows the desktop and the start menu, which here is the applications folder under the home. Any
// other id gives an empty string.
std::wstring UserFolders::Expected(int csidl) const {
    if (csidl == CSIDL_DESKTOP) {
        return Wide(setting_->home / "Desktop");
    }
    if (csidl == CSIDL_STARTMENU) {
        return Wide(setting_->home / ".local/share/applications");
    }
    return std::wstring();
}

// Reads the entry's fields, then its command, then the plain strings, and returns the first
// failure for the caller to print. The fields stay untouched until the command is accepted, but a
// string that fails later leaves the earlier ones filled in.
testing::AssertionResult ReadLink(const std::wstring& path, LinkFields& fields) {
    std::map<std::string, std::string> values;
    testing::AssertionResult read =
        platform_test::ReadDesktopEntry(platform_test::ReadWholeFile(Utf8(path)), values);
    std::vector<std::string> argv;
    // The command is taken apart only if the file was read; the assignment keeps whichever result
    // failed.
    if (!read || !(read = platform_test::CommandOfEntry(values, argv))) {
        return read;
    }
    if (argv.size() != 1) {
        return testing::AssertionFailure()
               << "the command has " << argv.size() << " arguments, not the target alone";
    }
    fields.target = Wide(argv[0]);
    const std::pair<const char*, std::wstring*> strings[] = {
        {"Path", &fields.workingDir}, {"Comment", &fields.description}, {"Icon", &fields.iconPath}};
    for (const auto& [key, field] : strings) {
        std::string text;
        // values[key] adds an empty string for an absent key, so a link without a comment or icon
        // goes through as empty text.
        if (!(read = platform_test::UnescapeString(values[key], text))) {
            return read << " in " << key;
        }
        *field = Wide(text);
    }
    return testing::AssertionSuccess();
}

bool IsFile(const std::wstring& path) {
    struct stat info;
    // lstat does not follow symbolic links, so a link that points to a file does not count as one.
    return lstat(Utf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::wstring& path) {
    return platform_test::IsDirectory(Utf8(path));
}

bool MakeFolder(const std::wstring& path) {
    // Makes one level only. It gives false when the parent is absent and also when the folder
    // already exists.
    return mkdir(Utf8(path).c_str(), 0755) == 0;
}

std::set<std::wstring> FolderEntries(const std::wstring& folder) {
    std::set<std::wstring> names;
    for (const std::string& name : platform_test::FolderEntries(Utf8(folder))) {
        names.insert(Wide(name));
    }
    return names;
}

std::string ReadBytes(const std::wstring& path) {
    return platform_test::ReadWholeFile(Utf8(path));
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    platform_test::WriteWholeFile(Utf8(path), bytes);
}

bool WriteToDescriptor(int descriptor, const std::string& bytes) {
    // One write call must take all the bytes, so a partial write counts as failure. The size is
    // cast to the signed type so that -1 compares as an error. The descriptor stays open for the
    // caller.
    return write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

}  // namespace contract
