#ifndef ZELTRIX_BENCH_STARTUP_PROBE_H
#define ZELTRIX_BENCH_STARTUP_PROBE_H

#include <wx/app.h>

class wxFrame;

// The start-up measure shared by the wizard and the empty-frame program: the program makes and
// shows its first window, and the process ends at the first idle moment after the X server has
// that window mapped and viewable. No tear-down is timed, and the window is found the same way for
// both (by the _NET_WM_PID that GTK puts on it), so the two differ only in what they show.
class StartupProbeApp : public wxApp {
  public:
    bool OnInit() override;

  protected:
    // Makes and shows the first window exactly as the program's own OnInit does.
    virtual wxFrame* ShowFirstWindow() = 0;
    // Called once the window is shown and the program idle, just before the process ends.
    virtual void AtFirstPageShown() {}

  private:
    void OnIdle(wxIdleEvent& event);
};

#endif  // ZELTRIX_BENCH_STARTUP_PROBE_H
