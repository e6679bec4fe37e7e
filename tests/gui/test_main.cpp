// Runs the tests inside a real wx application on the display in $DISPLAY (Xvfb in CI).

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>

#include "wizard_fixture.h"

namespace {

class TestApp : public wxApp {
  public:
    bool OnInit() override { return true; }
};

// The removal works on the fixed folder under /opt. Each test process gets its own empty /opt
// in a private mount namespace, so no test ever touches the machine's real /opt.
bool PrivateOpt() {
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", "/opt", "tmpfs", 0, "size=64m,mode=0755") == 0;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    SetPrivateOptAvailable(PrivateOpt());

    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "cannot start wx: is a display set?\n");
        return 2;
    }
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
