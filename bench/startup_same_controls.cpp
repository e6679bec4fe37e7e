// The floor of the wizard's start: the same controls, texts, fonts and picture in a plain frame
// (see same_controls.h), shown and ended like the other two start-up programs (startup_probe.h).

#include <wx/frame.h>

#include "same_controls.h"
#include "startup_probe.h"

class StartupSameControlsApp : public StartupProbeApp {
  protected:
    wxFrame* ShowFirstWindow() override {
        wxFrame* frame = NewSameControlsFrame();
        frame->SetSize(200, 100);
        frame->Show(true);
        return frame;
    }
};

wxIMPLEMENT_APP(StartupSameControlsApp);
