// The Linux window program's entry, instead of the one wxIMPLEMENT_APP writes. It is started by
// zeltrix-setup beside it (app/linux_entry.cpp) once that process has the user's rights, with the
// descriptor of the root helper it connected, if any.

#include <wx/app.h>

#include <charconv>
#include <cstdio>
#include <cstring>

#include "app/self_elevation.h"
#include "install/root_helper.h"
#include "install/acting_user.h"

int main(int argc, char** argv) {
    // Root started for another user runs no window: zeltrix-setup splits first.
    const acting::ActingFor acting = acting::UserActedFor();
    if (acting.user || !acting.refusal.empty()) {
        std::fprintf(stderr, "%s: started as root for another user; start zeltrix-setup instead\n",
                     kWindowProgram);
        return 1;
    }
    if (argc >= 3 && std::strcmp(argv[1], kHelperSocketArgument) == 0) {
        const char* end = argv[2] + std::strlen(argv[2]);
        int fd = -1;
        const std::from_chars_result parsed = std::from_chars(argv[2], end, fd);
        if (parsed.ec != std::errc() || parsed.ptr != end || !helper::Adopt(fd)) {
            std::fprintf(stderr, "%s: %s %s is no connection to a root helper\n", kWindowProgram,
                         argv[1], argv[2]);
            return 1;
        }
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    // As in the entry wxIMPLEMENT_APP writes.
    wxDISABLE_DEBUG_SUPPORT();
    return wxEntry(argc, argv);
}
