// Runs the real wizard's installation or removal step, one after another as the arguments say
// ("install <parent folder>" with both link boxes checked, "remove"), on a real MainFrame, and
// prints for each where the wizard ended and what its logs say. A first argument "split" makes it
// split as the program does when root runs it for SUDO_UID: the steps then run in the user's
// process, with the root helper. The attack tests run it, to try the split through the window;
// the fault sweeps run the same actions without one (installer_runner.cpp).

#include <cstdio>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "tests/common/main_frame_probe.h"
#include "tests/faults/runner_start.h"
#include "wizard/main_frame.h"

namespace {

class RunnerApp : public wxApp {
  public:
    bool OnInit() override { return true; }
};

void Press(wxButton* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void RunStep(const std::string& action, const std::string& parent) {
    auto* frame =
        new MainFrame("Joren Dravik", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
    MainFrameProbe probe(frame);
    const bool install = action == "install";
    if (install) {
        probe.dirText()->SetValue(wxString::FromUTF8(parent));
        probe.desktopCheck()->SetValue(true);
        probe.startMenuCheck()->SetValue(true);
    }
    const int step = install ? kStepInstalling : kStepRemoving;
    probe.SetStep(step);
    ArmFaultInjector();
    frame->ShowStep(step);
    Press(probe.nextButton());  // on to the finished or the not-completed page
    wxTextCtrl* log = install ? probe.log() : probe.removeLog();
    std::printf("== %s step %d\n%s== errors\n%s== end\n", action.c_str(), probe.step(),
                log->GetValue().utf8_str().data(), probe.errorText()->GetValue().utf8_str().data());
    std::fflush(stdout);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

}  // namespace

int main(int argc, char** argv) {
    int ended = 0;
    const std::optional<int> actions = FirstActionArgument(argc, argv, ended);
    if (!actions) {
        return ended;
    }
    const int first = *actions;
    wxApp::SetInstance(new RunnerApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start wx: is a display set?\n");
        return 2;
    }
    wxLog::SetActiveTarget(new wxLogStderr);  // no dialogs for the file layer's reports
    for (int i = first; i < argc; ++i) {
        const std::string action = argv[i];
        if (action == "install" && i + 1 < argc) {
            RunStep(action, argv[++i]);
        } else if (action == "remove") {
            RunStep(action, std::string());
        } else {
            std::fprintf(stderr, "usage: step_runner (install <parent> | remove)...\n");
            return 2;
        }
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
