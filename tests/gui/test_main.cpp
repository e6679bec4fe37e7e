// Runs the tests inside a real wx application on the display in $DISPLAY (Xvfb in CI).

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include "tests/common/private_opt.h"
#include "wizard_fixture.h"

namespace {

class TestApp : public wxApp {
  public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::string noPrivateOpt = MakePrivateOpt();
    SetPrivateOptFailure(noPrivateOpt);
    if (!noPrivateOpt.empty()) {
        fprintf(stderr, "The tests that need a private /opt will skip: %s\n", noPrivateOpt.c_str());
    }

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
