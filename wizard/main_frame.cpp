#include "wizard/main_frame.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/math.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "wizard/accessibility.h"
#include "wizard/indicator_marks.h"
#include "wizard/pictures/zeltrix_icon.xpm"
#include "wizard/text_fit.h"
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
    DressFrame();
    CreateControls(this, true, true);
    NameControls();
    ChainPanelsForKeyboard(this);
#ifdef __WXMSW__
    // Elsewhere the toolkit scales the whole window itself.
    Bind(wxEVT_DPI_CHANGED, &MainFrame::OnDpiChanged, this);
#endif
    m_step = kStepChoice;
    ShowStep(kStepChoice);
}

void MainFrame::DressFrame() {
    // Before any control exists, so the first page's radio marks are styled from the start.
    UsePrerenderedIndicatorMarks();
    m_language = 1;
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(ImageFromXpm(kIconXpm)));
    SetIcon(icon);
    SetTitle(Text(kFrameTitle));
    SetBackgroundColour(wxColour(255, 255, 255, 255));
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

// On a screen of another scale wx has scaled the fonts and the sizes it was given; what the layout
// worked out from them is worked out again, as after a language change: the wrapped texts' heights,
// the radio items' widths, and the picture, made for the new scale. The scale is the one the
// message brings: the window may still answer the old one while the message is handled. The event
// is taken, so wx leaves the size to this fit rather than to the rectangle the system suggests.
void MainFrame::OnDpiChanged(wxDPIChangedEvent& event) {
    const wxSize dpi = event.GetNewDPI();
    const auto scaled = [&dpi](int pixelsAt96) { return wxMulDivInt32(pixelsAt96, dpi.y, 96); };
    ScalePicture(wxSize(wxMulDivInt32(400, dpi.x, 96), scaled(297)), scaled(2));
    FitToLayout();
    // The caption places itself, so no sizer gives it the size of its text in the new font.
    m_productText->SetSize(m_productText->GetBestSize());
    RefitRadioItems(m_languageRadio);
    RefitRadioItems(m_actionRadio);
}
