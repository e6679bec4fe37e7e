// Runs the tests inside a real wx application on the display in $DISPLAY (Xvfb in CI).

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include "tests/common/private_opt.h"
#include "tests/common/skipped_tests.h"
#include "wizard_fixture.h"

namespace {

class TestApp : public wxApp {
  public:
    bool OnInit() override { return true; }
    // A failed wx assertion would otherwise only print, or open a dialog nobody answers: make it
    // a failure of the running test.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override {
        ADD_FAILURE() << "wx assertion " << Utf8(cond) << " failed in " << Utf8(func) << " ("
                      << Utf8(file) << ":" << line << "): " << Utf8(msg);
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display, so `ctest -N` works anywhere.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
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
    const int result = ExitCodeCountingSkips(RUN_ALL_TESTS());
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
