// The same controls in a plain frame (bench/same_controls.h) as a Windows program: the floor of
// what the wizard's window costs under wxMSW. win_bench.exe times it from outside like the others.
// With --steps FILE it ends at its first idle moment instead and writes to FILE when each step of
// its start was done, in milliseconds since the process was created: Wine's start and the DLLs
// before the first static constructor, wx's static constructors, wx's initialisation, each step
// of the window (see NewSameControlsFrame), its showing and the first idle moment.

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/frame.h>

#include "same_controls.h"

namespace {

struct Step {
    const char* name;
    ULONGLONG time;  // 100 ns since 1601, as the process creation time
};
Step g_steps[32];
int g_stepCount = 0;

void Mark(const char* name) {
    if (g_stepCount < 32) {
        FILETIME now;
        GetSystemTimePreciseAsFileTime(&now);
        g_steps[g_stepCount++] = {
            name, (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime};
    }
}

// Before the library's own static constructors, which run at the default priority.
__attribute__((constructor(101))) void FirstStaticConstructor() {
    Mark("process started, DLLs loaded (first static constructor)");
}

void WriteSteps(const wxString& path) {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const ULONGLONG start =
        (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    FILE* out = _wfopen(path.wc_str(), L"w");
    if (out == nullptr) {
        return;
    }
    ULONGLONG last = start;
    for (int i = 0; i < g_stepCount; ++i) {
        std::fprintf(out, "step %.2f %.2f %s\n", (g_steps[i].time - start) / 10000.0,
                     (g_steps[i].time - last) / 10000.0, g_steps[i].name);
        last = g_steps[i].time;
    }
    std::fclose(out);
}

}  // namespace

class SameControlsApp : public wxApp {
  public:
    SameControlsApp() { Mark("wx static constructors"); }

    bool OnInit() override {
        Mark("wx initialised");
        const bool steps = argc == 3 && argv[1] == wxString("--steps");
        wxFrame* frame = NewSameControlsFrame(steps ? Mark : nullptr);
        frame->SetSize(200, 100);
        frame->Show(true);
        SetTopWindow(frame);
        Mark("shown");
        if (steps) {
            m_stepsFile = argv[2];
            Bind(wxEVT_IDLE, &SameControlsApp::OnFirstIdle, this);
        }
        return true;
    }

  private:
    void OnFirstIdle(wxIdleEvent&) {
        Mark("first idle");
        WriteSteps(m_stepsFile);
        std::_Exit(0);
    }

    wxString m_stepsFile;
};

wxIMPLEMENT_APP(SameControlsApp);
