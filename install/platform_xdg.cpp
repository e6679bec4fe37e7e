// Linux stand-in for the Windows shell: freedesktop special folders, Desktop Entry files as
// shell links, and plain mkdir. No wx and no locale: paths are converted here.

#include "install/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

const wchar_t* const kDefaultParentFolder = L"/opt";
const wchar_t* const kRemovalFolder = L"/opt/ZELTRIX-100";
const wchar_t* const kPathSeparator = L"/";
const wchar_t* const kLinkFileName = L"ZELTRIX(100).desktop";

}  // namespace platform

namespace {

// The HRESULTs Windows gives for the same failures, so callers report alike on both systems.
constexpr HRESULT kOk = 0;
constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005u);  // E_ACCESSDENIED
constexpr HRESULT kPathNotFound = platform::kPathNotFoundResult;
constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005u);  // E_FAIL

// ---- Path text. wchar_t is UTF-32 here and file names are bytes, read as UTF-8. A byte that is
// not part of valid UTF-8 travels as U+DC80..U+DCFF and turns back into the same byte, so every
// existing name survives the round trip, whatever the process locale says.

constexpr char32_t kEscapedByteBase = 0xDC00;

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Utf8FromWide(const std::wstring& text) {
    std::string out;
    for (const wchar_t unit : text) {
        const auto code = static_cast<char32_t>(unit);
        if (code >= kEscapedByteBase + 0x80 && code <= kEscapedByteBase + 0xFF) {
            out += static_cast<char>(code - kEscapedByteBase);
        } else if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            AppendUtf8(out, 0xFFFD);  // not a character; nothing better to write
        } else {
            AppendUtf8(out, code);
        }
    }
    return out;
}

std::wstring WideFromUtf8(const std::string& bytes) {
    std::wstring out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t smallest = 0;  // below it the sequence is overlong
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            smallest = 0x10000;
        }
        bool valid = length != 0 && at + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[at + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        valid =
            valid && code >= smallest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (valid) {
            out += static_cast<wchar_t>(code);
            at += length;
        } else {
            out += static_cast<wchar_t>(kEscapedByteBase + lead);
            ++at;
        }
    }
    return out;
}

std::wstring WideOrEmpty(const wchar_t* text) {
    return text ? std::wstring(text) : std::wstring();
}

// ---- Special folders (XDG base directories and xdg-user-dirs).

// An environment variable that holds an absolute path; the base-directory rules say a relative
// one is to be ignored, and a relative HOME would make every folder depend on the working folder.
std::optional<std::string> AbsolutePathFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return std::string(value);
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    std::string joined = WithoutTrailingSlashes(folder);
    if (joined != "/") {
        joined += '/';
    }
    return joined + name;
}

void SkipBlanks(const std::string& line, std::size_t& at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
        ++at;
    }
}

// The double-quoted value of one `XDG_DESKTOP_DIR="..."` line, a backslash quoting the next
// character as the xdg-user-dirs tools read it; nothing for any other line.
std::optional<std::string> QuotedDesktopValue(const std::string& line) {
    static const std::string kKey = "XDG_DESKTOP_DIR";
    std::size_t at = 0;
    SkipBlanks(line, at);
    if (line.compare(at, kKey.size(), kKey) != 0) {
        return std::nullopt;
    }
    at += kKey.size();
    SkipBlanks(line, at);
    if (at >= line.size() || line[at] != '=') {
        return std::nullopt;
    }
    ++at;
    SkipBlanks(line, at);
    if (at >= line.size() || line[at] != '"') {
        return std::nullopt;
    }
    std::string value;
    for (++at; at < line.size(); ++at) {
        if (line[at] == '"') {
            return value;
        }
        if (line[at] == '\\' && at + 1 < line.size()) {
            ++at;
        }
        value += line[at];
    }
    return std::nullopt;  // no closing quote
}

// The desktop folder named by user-dirs.dirs: the last valid XDG_DESKTOP_DIR line wins. A value
// is "$HOME", "$HOME/..." or an absolute path; anything else is ignored as the xdg-user-dirs
// tools do. "$HOME" alone is how those tools mark the folder as disabled; the desktop then shows
// the home folder, so that is the answer (as xdg-user-dir and GLib give it).
std::optional<std::string> DesktopFromUserDirs(const std::string& file,
                                               const std::optional<std::string>& home) {
    std::ifstream in(file);
    std::optional<std::string> found;
    std::string line;
    while (std::getline(in, line)) {
        const std::optional<std::string> value = QuotedDesktopValue(line);
        if (!value) {
            continue;
        }
        const bool fromHome =
            value->compare(0, 5, "$HOME") == 0 && (value->size() == 5 || (*value)[5] == '/');
        if (fromHome) {
            const std::size_t rest = value->find_first_not_of('/', 5);
            if (!home) {
                found.reset();  // unresolvable; the fallback needs HOME as well
            } else if (rest == std::string::npos) {
                found = WithoutTrailingSlashes(*home);
            } else {
                found = JoinPath(*home, value->substr(rest));
            }
        } else if (!value->empty() && (*value)[0] == '/') {
            found = WithoutTrailingSlashes(*value);
        }
    }
    return found;
}

std::optional<std::string> DesktopFolder() {
    const std::optional<std::string> home = AbsolutePathFromEnv("HOME");
    std::optional<std::string> configHome = AbsolutePathFromEnv("XDG_CONFIG_HOME");
    if (!configHome && home) {
        configHome = JoinPath(*home, ".config");
    }
    if (configHome) {
        if (auto named = DesktopFromUserDirs(JoinPath(*configHome, "user-dirs.dirs"), home)) {
            return named;
        }
    }
    if (!home) {
        return std::nullopt;
    }
    return JoinPath(*home, "Desktop");
}

std::optional<std::string> StartMenuFolder() {
    std::optional<std::string> dataHome = AbsolutePathFromEnv("XDG_DATA_HOME");
    if (!dataHome) {
        const std::optional<std::string> home = AbsolutePathFromEnv("HOME");
        if (!home) {
            return std::nullopt;
        }
        dataHome = JoinPath(*home, ".local/share");
    }
    return JoinPath(*dataHome, "applications");
}

// ---- Desktop Entry text (freedesktop Desktop Entry Specification).

// A value of type string: backslash, line breaks and tab escaped, and a space at either end
// written \s so that no reader trims it.
std::string StringValue(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case ' ':
                out += (at == 0 || at + 1 == text.size()) ? "\\s" : " ";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The command line that runs target with no arguments: one double-quoted argument with the four
// characters the quoting rules name backslash-escaped, and % doubled so it is no field code. The
// result still needs StringValue, which doubles those backslashes again.
std::string ExecCommand(const std::string& target) {
    std::string out = "\"";
    for (const char c : target) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '%') {
            out += "%%";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The name shown for the entry: the link's file name without its extension, as the Windows shell
// shows a .lnk.
std::wstring EntryName(const std::wstring& linkPath) {
    std::wstring name = linkPath.substr(linkPath.find_last_of(L'/') + 1);
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

std::string DesktopEntryText(const std::wstring& target, const std::wstring& workingDir,
                             const std::wstring& description, const std::wstring& iconPath,
                             const std::wstring& linkPath) {
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    text += "Name=" + StringValue(Utf8FromWide(EntryName(linkPath))) + "\n";
    if (!description.empty()) {
        text += "Comment=" + StringValue(Utf8FromWide(description)) + "\n";
    }
    text += "Exec=" + StringValue(ExecCommand(Utf8FromWide(target))) + "\n";
    if (!workingDir.empty()) {
        text += "Path=" + StringValue(Utf8FromWide(workingDir)) + "\n";
    }
    if (!iconPath.empty()) {
        text += "Icon=" + StringValue(Utf8FromWide(iconPath)) + "\n";
    }
    return text;
}

// ---- Writing a file whole or not at all.

int WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// Writes text to a new file in the same folder and renames it over path, so path holds either
// its old content or all of the new. Returns 0 or the errno of the first failing step.
int WriteFileWhole(const std::string& path, const std::string& text, mode_t mode) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string temporary = folder + ".zeltrix-link-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return errno;
    }
    int error = WriteAll(fd, text);
    // Launchers only trust a desktop file with its run bit set; mkstemp made it 0600.
    if (error == 0 && fchmod(fd, mode) != 0) {
        error = errno;
    }
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
    }
    return error;
}

HRESULT HresultFromErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:  // Windows refuses to write a file over a folder the same way
            return kAccessDenied;
        case ENOENT:
        case ENOTDIR:
            return kPathNotFound;
        default:
            return kFail;
    }
}

}  // namespace

namespace platform {

std::wstring SpecialFolderPath(int csidl) {
    std::optional<std::string> folder;
    if (csidl == CSIDL_DESKTOP) {
        folder = DesktopFolder();
    } else if (csidl == CSIDL_STARTMENU) {
        folder = StartMenuFolder();
    }
    return folder ? WideFromUtf8(*folder) : std::wstring();
}

int MakeDirectory(const wchar_t* path) {
    return mkdir(Utf8FromWide(WideOrEmpty(path)).c_str(), 0777) == 0 ? 0 : -1;
}

bool ReplaceFile(const wchar_t* from, const wchar_t* to) {
    return std::rename(Utf8FromWide(WideOrEmpty(from)).c_str(),
                       Utf8FromWide(WideOrEmpty(to)).c_str()) == 0;
}

}  // namespace platform

HRESULT CreateShellLink(const wchar_t* target, const wchar_t* workingDir,
                        const wchar_t* description, const wchar_t* iconPath,
                        const wchar_t* linkPath) {
    const std::wstring link = WideOrEmpty(linkPath);
    const std::string text =
        DesktopEntryText(WideOrEmpty(target), WideOrEmpty(workingDir), WideOrEmpty(description),
                         WideOrEmpty(iconPath), link);
    const int error = WriteFileWhole(Utf8FromWide(link), text, 0755);
    return error == 0 ? kOk : HresultFromErrno(error);
}
