// The Windows reference start: one empty wxFrame, built with the same static wxMSW and flags as
// the wizard, shown as bench/startup_minimal.cpp shows it. win_bench.exe times it from outside
// and ends it, so it needs no probe of its own.

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/intl.h>

class BareFrameApp : public wxApp {
  public:
    bool OnInit() override {
        const wxString title = wxGetTranslation("Empty frame");
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                                     wxDEFAULT_FRAME_STYLE);
        frame->SetSize(200, 100);
        frame->Show(true);
        SetTopWindow(frame);
        return true;
    }
};

wxIMPLEMENT_APP(BareFrameApp);
