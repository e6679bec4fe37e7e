// Runs the tests inside a real wxMSW application; under Wine the windows go to $DISPLAY.

#include <gtest/gtest.h>

#include <cstdio>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

class TestApp : public wxApp {
  public:
    bool OnInit() override { return true; }
    // A failed wx assertion would open a message box and stop the run: make it a test failure.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override {
        // The static wxMSW has no C++ stream support: hand GoogleTest UTF-8 text.
        ADD_FAILURE() << "wx assertion " << wxString(cond).utf8_string() << " failed in "
                      << wxString(func).utf8_string() << " (" << wxString(file).utf8_string() << ":"
                      << line << "): " << wxString(msg).utf8_string();
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);

    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start wx\n");
        return 2;
    }
    // Outside the tests' own log targets wx reports to stderr, never in a message box.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int result = 0;
    {
        // wxMSW dispatches messages while yielding only through an active loop; the tests yield
        // instead of running one.
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        result = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
