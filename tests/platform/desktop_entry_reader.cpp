/*
 * Turns the text of a desktop entry back into the argument list its command stands for, and
 * reports the first broken rule as a failed assertion. ReadDesktopEntry splits the lines into a
 * map of still-escaped values. CommandOfEntry takes that map, passes the Exec value through
 * UnescapeString and hands the result to SplitExec. These three parsers clear their output on
 * entry and may leave a partial result behind on failure, so the output counts only on success.
 */
#include "desktop_entry_reader.h"

#include <cstring>

namespace platform_test {

namespace {

// Brackets are not in the set, so a localized key such as Name[de] is refused.
bool IsKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Blanks around '=' carry no meaning, so a reader may drop them; a value that needs them escapes
// them. Dropping them here too makes a missing escape show.
std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Text of blanks only must return here, because substr throws when it starts at npos.
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Characters that force an argument into quotes.
bool IsReserved(char c) {
    // strchr also finds the terminating null, so without the first test '\0' would count as
    // reserved.
    return c != '\0' && std::strchr(" \t\n\"'\\><~|&;$*?#()`", c) != nullptr;
}

}  // namespace

testing::AssertionResult ReadDesktopEntry(const std::string& text,
                                          std::map<std::string, std::string>& values) {
    values.clear();
    // The last newline guarantees that the find below succeeds for each line; with npos, end + 1
    // would wrap to 0 and reading would start over.
    if (text.empty() || text.back() != '\n') {
        return testing::AssertionFailure() << "file does not end with a newline";
    }
    std::size_t start = 0;
    bool header = true;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (header) {
            if (line != "[Desktop Entry]") {
                return testing::AssertionFailure() << "first line is '" << line << "'";
            }
            header = false;
            continue;
        }
        for (const char c : line) {
            // Without the cast, UTF-8 bytes would be negative where char is signed and be taken
            // for control characters.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                return testing::AssertionFailure()
                       << "raw control character " << int(c) << " in '" << line << "'";
            }
        }
        const std::size_t equals = line.find('=');
        const std::string key = TrimBlanks(line.substr(0, equals));
        // This must come before the value is cut out: with no '=' found, equals + 1 would wrap to
        // 0 and the whole line would pass as the value.
        if (equals == std::string::npos || key.empty()) {
            return testing::AssertionFailure() << "not a key line: '" << line << "'";
        }
        for (const char c : key) {
            if (!IsKeyCharacter(c)) {
                return testing::AssertionFailure() << "bad key '" << key << "'";
            }
        }
        // emplace leaves an existing key alone and returns false. Keys are already trimmed, so
        // "A=1" and "A =2" collide.
        if (!values.emplace(key, TrimBlanks(line.substr(equals + 1))).second) {
            return testing::AssertionFailure() << "key '" << key << "' repeated";
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult UnescapeString(const std::string& raw, std::string& text) {
    text.clear();
    for (std::size_t at = 0; at < raw.size(); ++at) {
        if (raw[at] != '\\') {
            text += raw[at];
            continue;
        }
        // Steps onto the escaped character, so each pair is consumed once: two backslashes and an
        // n give a backslash and an n, not a newline.
        if (++at == raw.size()) {
            return testing::AssertionFailure() << "value ends in a backslash: '" << raw << "'";
        }
        switch (raw[at]) {
            case 's':
                text += ' ';
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case '\\':
                text += '\\';
                break;
            default:
                return testing::AssertionFailure()
                       << "unknown escape \\" << raw[at] << " in '" << raw << "'";
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult SplitExec(const std::string& command, std::vector<std::string>& argv) {
    argv.clear();
    std::string argument;
    // Kept apart from argument.empty() so that a quoted empty argument counts: a "" b gives three
    // arguments, the second one empty.
    bool inArgument = false;
    for (std::size_t at = 0; at < command.size(); ++at) {
        const char c = command[at];
        if (c == ' ') {
            if (inArgument) {
                argv.push_back(argument);
                argument.clear();
                inArgument = false;
            }
        } else if (c == '%') {
            if (at + 1 == command.size() || command[at + 1] != '%') {
                return testing::AssertionFailure()
                       << "field code at " << at << " of '" << command << "'";
            }
            argument += '%';
            inArgument = true;
            ++at;
        } else if (c == '"') {
            // Quotes may open in the middle of an argument: a"b c"d gives the single argument ab
            // cd.
            inArgument = true;
            for (++at;; ++at) {
                if (at == command.size()) {
                    return testing::AssertionFailure() << "open quote in '" << command << "'";
                }
                const char q = command[at];
                if (q == '"') {
                    break;
                }
                if (q == '\\') {
                    // The size test comes first because the character past the end reads as null,
                    // which strchr would find in any set.
                    if (at + 1 == command.size() ||
                        std::strchr("\"`$\\", command[at + 1]) == nullptr) {
                        return testing::AssertionFailure()
                               << "stray backslash at " << at << " of '" << command << "'";
                    }
                    argument += command[++at];
                } else if (q == '$' || q == '`') {
                    return testing::AssertionFailure()
                           << "unescaped '" << q << "' inside quotes at " << at << " of '"
                           << command << "'";
                } else if (q == '%') {
                    if (at + 1 == command.size() || command[at + 1] != '%') {
                        return testing::AssertionFailure()
                               << "field code inside quotes at " << at << " of '" << command << "'";
                    }
                    argument += '%';
                    ++at;
                } else {
                    argument += q;
                }
            }
        } else if (IsReserved(c)) {
            return testing::AssertionFailure()
                   << "unquoted reserved '" << c << "' at " << at << " of '" << command << "'";
        } else {
            argument += c;
            inArgument = true;
        }
    }
    if (inArgument) {
        argv.push_back(argument);
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult CommandOfEntry(const std::map<std::string, std::string>& values,
                                        std::vector<std::string>& argv) {
    const auto exec = values.find("Exec");
    if (exec == values.end()) {
        return testing::AssertionFailure() << "no Exec key";
    }
    std::string command;
    // String escapes go first, quoting second: four backslashes inside quotes in the file become
    // two here and one in the argument.
    if (testing::AssertionResult unescaped = UnescapeString(exec->second, command); !unescaped) {
        return unescaped;
    }
    return SplitExec(command, argv);
}

}  // namespace platform_test
