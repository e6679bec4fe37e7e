#include "app/main_app.h"

#include <wx/intl.h>

#include "wizard/main_frame.h"

// The entry is app/windows_entry.cpp, which locks the DLL search before wx starts, or
// app/linux_entry.cpp, which asks for root's rights before GTK starts.
wxIMPLEMENT_APP_NO_MAIN(MainApp);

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
