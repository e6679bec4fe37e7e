// The Linux program's entry, instead of the one wxIMPLEMENT_APP writes. Before any toolkit code:
// the copy pkexec starts is the root helper alone; root started for a desktop user splits into
// the helper and the window's process with the user's rights; a user on a display asks for the
// helper through pkexec. The window never runs as root for anyone but root.

#include <wx/app.h>

#include <unistd.h>

#include <cstring>

#include "app/self_elevation.h"
#include "install/root_helper.h"

int main(int argc, char** argv) {
    // pkexec became the helper in place: its parent is the window's process that started it.
    if (argc == 2 && std::strcmp(argv[1], helper::kHelperArgument) == 0)
        return helper::Serve(STDIN_FILENO, getppid());
    if (const std::optional<int> ended = SplitForDesktopUser())
        return *ended;
    if (const std::optional<int> ended = StartRootHelper(argc > 0 ? argv[0] : "zeltrix-setup"))
        return *ended;
    // As in the entry wxIMPLEMENT_APP writes.
    wxDISABLE_DEBUG_SUPPORT();
    return wxEntry(argc, argv);
}
