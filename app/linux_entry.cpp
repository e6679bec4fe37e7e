// The Linux program that users start, and that sudo or pkexec runs as root: it links no toolkit.
// The copy pkexec starts is the root helper alone; root started for a desktop user splits into
// the helper and the window's process with the user's rights; a user on a display asks for the
// helper through pkexec. Only then, with the user's rights (or root's own, for a root login), does
// it start the window program beside it. The window never runs as root for anyone but root.

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/self_elevation.h"
#include "install/root_helper.h"

int main(int argc, char** argv) {
    const char* name = argc > 0 ? argv[0] : "zeltrix-setup";
    if (argc == 2 && std::strcmp(argv[1], helper::kHelperArgument) == 0) {
        const std::optional<pid_t> window = HelperStartedByWindow(STDIN_FILENO);
        if (!window) {
            std::fprintf(stderr, "%s: %s serves only the wizard that started it through pkexec; "
                         "refusing\n", name, helper::kHelperArgument);
            return 1;
        }
        if (geteuid() == 0 && !StartClean(STDIN_FILENO)) {
            std::perror("zeltrix-setup: the root helper cannot set up its own start");
            return 1;
        }
        return helper::Serve(STDIN_FILENO, *window);
    }
    const bool startedAsRoot = geteuid() == 0;
    if (const std::optional<int> ended = SplitForDesktopUser())
        return *ended;
    if (const std::optional<int> ended = StartRootHelper(name))
        return *ended;
    return StartWindow(argc, argv, startedAsRoot);
}
