#include "app/main_app.h"

#include <wx/intl.h>

#include "wizard/main_frame.h"

#ifdef __WXMSW__
// app/windows_entry.cpp is the entry: it locks the DLL search before wx starts.
wxIMPLEMENT_APP_NO_MAIN(MainApp);
#else
wxIMPLEMENT_APP(MainApp);
#endif

bool MainApp::OnInit() {
    // Deliberately not wxApp::OnInit: the wizard reads no command line.
    const wxString title = wxGetTranslation("Joren Dravik");
    MainFrame* frame =
        new MainFrame(title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
    frame->SetSize(200, 100);
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}
