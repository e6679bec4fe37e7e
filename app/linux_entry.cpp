// The Linux program's entry, instead of the one wxIMPLEMENT_APP writes: a user who starts it on a
// display is asked for root's rights through pkexec before GTK starts in this process; run as root
// for a desktop user, it finds that user's accessibility bus before GTK looks for one, and keeps
// the toolkit out of root's home.

#include <wx/app.h>

#include "app/self_elevation.h"

int main(int argc, char** argv) {
    if (const std::optional<int> ended = RunElevatedCopy(argc > 0 ? argv[0] : "zeltrix-setup"))
        return *ended;
    const std::string runtime = PrepareForDesktopUser();
    // As in the entry wxIMPLEMENT_APP writes.
    wxDISABLE_DEBUG_SUPPORT();
    const int code = wxEntry(argc, argv);
    RemoveRuntimeFolder(runtime);
    return code;
}
