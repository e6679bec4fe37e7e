// The reference start: a wx program that shows one empty frame, built and ended like the wizard's
// start-up program (see startup_probe.h).

#include <wx/frame.h>
#include <wx/intl.h>

#include "startup_probe.h"

class StartupMinimalApp : public StartupProbeApp {
  protected:
    wxFrame* ShowFirstWindow() override {
        const wxString title = wxGetTranslation("Empty frame");
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                                     wxDEFAULT_FRAME_STYLE);
        frame->SetSize(200, 100);
        frame->Show(true);
        return frame;
    }
};

wxIMPLEMENT_APP(StartupMinimalApp);
