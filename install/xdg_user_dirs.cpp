// The desktop folder from xdg-user-dirs' user-dirs.dirs, the Start menu from the XDG data home.
// GLib's g_get_user_special_dir would do the first, but it reads HOME and the file once per
// process and never again; this answers from the environment as it stands at each call.

#include "install/xdg_user_dirs.h"

#include <cstdlib>
#include <fstream>

namespace {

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
std::optional<std::string> DesktopFromUserDirs(std::istream& in,
                                               const std::optional<std::string>& home) {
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

}  // namespace

namespace xdg {

std::optional<std::string> DesktopFolder() {
    const std::optional<std::string> home = AbsolutePathFromEnv("HOME");
    std::optional<std::string> configHome = AbsolutePathFromEnv("XDG_CONFIG_HOME");
    if (!configHome && home) {
        configHome = JoinPath(*home, ".config");
    }
    if (configHome) {
        std::ifstream in(JoinPath(*configHome, "user-dirs.dirs"));
        if (auto named = DesktopFromUserDirs(in, home)) {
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

}  // namespace xdg
