#include "wizard/main_frame.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include "wizard/indicator_marks.h"
#include "wizard/pictures/zeltrix_icon.xpm"
#include "wizard/xpm_image.h"

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_BUTTON  (ID_NEXT,     MainFrame::OnNext)
    EVT_BUTTON  (ID_CANCEL,   MainFrame::OnCancel)
    EVT_BUTTON  (ID_PREVIOUS, MainFrame::OnPrevious)
    EVT_BUTTON  (ID_BROWSE,   MainFrame::OnBrowse)
    EVT_RADIOBOX(ID_LANGUAGE, MainFrame::OnLanguageBox)
wxEND_EVENT_TABLE()
// clang-format on

MainFrame::MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(nullptr, wxID_ANY, title, pos, size, style, wxFrameNameStr) {
    // Before any control exists, so the first page's radio marks are styled from the start.
    UsePrerenderedIndicatorMarks();
    m_language = 1;
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(ImageFromXpm(kIconXpm)));
    SetIcon(icon);
    SetTitle(Text(kFrameTitle));
    SetBackgroundColour(wxColour(255, 255, 255, 255));
    CreateControls(this, true, true);
    m_step = 1;
    ShowStep(1);
}

// The picture sizer belongs to no window, so no window deletes it. Its two windows still exist
// here: the base class destroys the children after this body.
MainFrame::~MainFrame() {
    delete m_pictureSizer;
}

void MainFrame::OnCancel(wxCommandEvent&) {
    CloseWizard(true);
}

// The frame is destroyed when the event loop next runs idle. A click through an accessibility
// action comes without the input event that would wake the loop, so it is woken here; otherwise
// the wizard would stay until the mouse next moves.
void MainFrame::CloseWizard(bool force) {
    Close(force);
    wxWakeUpIdle();
}
