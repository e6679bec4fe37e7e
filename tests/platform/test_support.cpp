/*
 * Lets tests change process state and have it put back, and gives them file and text helpers built
 * on POSIX and the standard library. The guards take the old state in their constructors and write
 * it back in their destructors, so nested ones must end in reverse order. The text conversions
 * switch the calling thread's locale the same way, and restore it when they throw too.
 */
#include "test_support.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <locale.h>
#include <sys/stat.h>

namespace platform_test {

namespace {

// Names outside this list are not restored, even when changed through Set.
const char* const kGuardedVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "SUDO_UID",
                                         "PKEXEC_UID"};

// Switches this thread to C.UTF-8 for as long as it lives.
class Utf8Locale {
  public:
    Utf8Locale() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))) {
        if (locale_ == static_cast<locale_t>(0)) {
            throw std::runtime_error("the C.UTF-8 locale is missing");
        }
        previous_ = uselocale(locale_);
    }
    ~Utf8Locale() {
        // The locale must be out of use before it is freed.
        uselocale(previous_);
        freelocale(locale_);
    }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

  private:
    locale_t locale_;
    locale_t previous_;
};

}  // namespace

EnvironmentGuard::EnvironmentGuard() {
    for (const char* name : kGuardedVariables) {
        const char* value = std::getenv(name);
        // Copied because a later setenv may invalidate getenv's pointer; the flag keeps an unset
        // HOME apart from an empty one.
        saved_.push_back({name, value != nullptr, value ? value : ""});
    }
}

EnvironmentGuard::~EnvironmentGuard() {
    for (const Saved& variable : saved_) {
        Set(variable.name.c_str(), variable.present ? variable.value.c_str() : nullptr);
    }
}

void EnvironmentGuard::Set(const char* name, const char* value) {
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

UmaskGuard::UmaskGuard(mode_t mask) : previous_(umask(mask)) {}

UmaskGuard::~UmaskGuard() {
    umask(previous_);
}

std::set<std::string> FolderEntries(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives the end iterator, so the loop runs zero times.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& text, mode_t mode) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes before chmod, which ignores the umask: under 077 a new file
    // starts as 0600 and can still end as 0644.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    chmod(path.c_str(), mode);
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

mode_t PermissionBits(const std::string& path) {
    struct stat info;
    // Unlike IsDirectory this follows links; 0 also means that stat failed.
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

std::string Utf8(const std::wstring& text) {
    Utf8Locale utf8;
    std::string out;
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (const wchar_t unit : text) {
        const std::size_t length = std::wcrtomb(bytes, unit, &state);
        if (length == static_cast<std::size_t>(-1)) {
            throw std::runtime_error("not a character");
        }
        out.append(bytes, length);
    }
    return out;
}

std::wstring Wide(const std::string& utf8) {
    Utf8Locale locale;
    std::wstring out;
    std::mbstate_t state{};
    const char* at = utf8.data();
    const char* end = at + utf8.size();
    while (at < end) {
        wchar_t unit = 0;
        const std::size_t length =
            std::mbrtowc(&unit, at, static_cast<std::size_t>(end - at), &state);
        // -2 means the text ends inside a character, as a lone byte 0xC3 does.
        if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
            throw std::runtime_error("not UTF-8");
        }
        out += unit;
        // A NUL character returns 0 but takes one byte, so the position must still move; "é"
        // returns 2.
        at += length == 0 ? 1 : length;
    }
    return out;
}

}  // namespace platform_test
