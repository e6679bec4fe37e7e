// The wizard's start, up to its first page shown and idle. ShowFirstWindow does what
// app/main_app.cpp does; only the end of the process differs (see startup_probe.h).
// With --payload-pages it also prints how much of the carried files is mapped in at that moment.

#include <cstdio>

#include <wx/intl.h>

#include "payload_residency.h"
#include "startup_probe.h"
#include "wizard/main_frame.h"

class StartupWizardApp : public StartupProbeApp {
  protected:
    wxFrame* ShowFirstWindow() override {
        const wxString title = wxGetTranslation("Joren Dravik");
        MainFrame* frame =
            new MainFrame(title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
        frame->SetSize(200, 100);
        frame->Show(true);
        return frame;
    }

    void AtFirstPageShown() override {
        if (argc > 1 && argv[1] == wxString("--payload-pages")) {
            std::printf("payload_resident_kib %ld\n", ResidentPayloadKiB());
        }
    }
};

wxIMPLEMENT_APP(StartupWizardApp);
