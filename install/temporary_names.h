#ifndef ZELTRIX_INSTALL_TEMPORARY_NAMES_H
#define ZELTRIX_INSTALL_TEMPORARY_NAMES_H

// The name a file gets while it is written beside its final name, "<final>.<pid>-<n>.tmp", and
// the test that recognises one of ours left by a run that did not finish. Both systems share it,
// in their own character type.

#include <string>

namespace platform {

template <class Char>
std::basic_string<Char> TemporaryName(const std::basic_string<Char>& finalName, unsigned long pid,
                                      unsigned attempt) {
    std::basic_string<Char> name = finalName;
    name += Char('.');
    for (const char c : std::to_string(pid) + "-" + std::to_string(attempt) + ".tmp") {
        name += Char(c);
    }
    return name;
}

// True only for exactly finalName + "." + digits + "-" + digits + ".tmp".
template <class Char>
bool IsTemporaryName(const std::basic_string<Char>& name,
                     const std::basic_string<Char>& finalName) {
    if (name.compare(0, finalName.size(), finalName) != 0) {
        return false;
    }
    std::size_t at = finalName.size();
    const auto expect = [&](Char c) { return at < name.size() && name[at++] == c; };
    const auto digits = [&] {
        const std::size_t first = at;
        while (at < name.size() && name[at] >= Char('0') && name[at] <= Char('9')) {
            ++at;
        }
        return at > first;
    };
    return expect(Char('.')) && digits() && expect(Char('-')) && digits() && expect(Char('.')) &&
           expect(Char('t')) && expect(Char('m')) && expect(Char('p')) && at == name.size();
}

}  // namespace platform

#endif  // ZELTRIX_INSTALL_TEMPORARY_NAMES_H
