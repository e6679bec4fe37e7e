// Desktop Entry text (freedesktop Desktop Entry Specification).

#include "install/desktop_entry.h"

namespace {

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
std::string EntryName(const std::string& linkPath) {
    std::string name = linkPath.substr(linkPath.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

}  // namespace

namespace xdg {

std::string DesktopEntryText(const std::string& target, const std::string& workingDir,
                             const std::string& description, const std::string& iconPath,
                             const std::string& linkPath) {
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    text += "Name=" + StringValue(EntryName(linkPath)) + "\n";
    if (!description.empty()) {
        text += "Comment=" + StringValue(description) + "\n";
    }
    text += "Exec=" + StringValue(ExecCommand(target)) + "\n";
    if (!workingDir.empty()) {
        text += "Path=" + StringValue(workingDir) + "\n";
    }
    if (!iconPath.empty()) {
        text += "Icon=" + StringValue(iconPath) + "\n";
    }
    return text;
}

}  // namespace xdg
