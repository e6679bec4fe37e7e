#include "wizard/main_frame.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/math.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>

#include "wizard/accessibility.h"
#include "wizard/indicator_marks.h"
#include "wizard/pictures/zeltrix_icon.xpm"
#include "wizard/text_fit.h"
#include "wizard/xpm_image.h"

#ifdef __WXMSW__
#include <algorithm>

#include <wx/msw/wrapwin.h>
#endif

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_BUTTON  (ID_NEXT,     MainFrame::OnNext)
    EVT_BUTTON  (ID_CANCEL,   MainFrame::OnCancel)
    EVT_BUTTON  (ID_PREVIOUS, MainFrame::OnPrevious)
    EVT_BUTTON  (ID_BROWSE,   MainFrame::OnBrowse)
    EVT_RADIOBOX(ID_LANGUAGE, MainFrame::OnLanguageBox)
    EVT_TEXT    (wxID_ANY,    MainFrame::OnLogText)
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

#ifdef __WXMSW__
namespace {

// Centred on `suggested`, as wx places a window when it handles the change itself, and wholly
// inside the work area of the monitor that rectangle lies on. Windows suggests a rectangle under
// the pointer, on the new screen: a window that kept its old corner could fall back onto the old
// screen and be told of the old scale again, and again. A window larger than the work area keeps
// its top-left corner, and its title bar, on it.
void PlaceOnSuggestion(wxWindow* window, const wxRect& suggested) {
    const RECT asked = {suggested.GetLeft(), suggested.GetTop(), suggested.GetRight() + 1,
                        suggested.GetBottom() + 1};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromRect(&asked, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    const RECT& work = monitor.rcWork;
    const wxSize size = window->GetSize();
    const int x = suggested.x + (suggested.width - size.x) / 2;
    const int y = suggested.y + (suggested.height - size.y) / 2;
    window->Move(std::max<int>(work.left, std::min<int>(x, work.right - size.x)),
                 std::max<int>(work.top, std::min<int>(y, work.bottom - size.y)));
}

}  // namespace

WXLRESULT MainFrame::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) {
    if (message == WM_DPICHANGED) {
        const RECT& rect = *reinterpret_cast<const RECT*>(lParam);
        m_suggestedRect =
            wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }
    return wxFrame::MSWWindowProc(message, wParam, lParam);
}
#endif

// On a screen of another scale wx has scaled the fonts and the sizes it was given; what the layout
// worked out from them is worked out again, as after a language change: the wrapped texts' heights,
// the radio items' widths, and the picture, made for the new scale. The scale is the one the
// message brings: the window may still answer the old one while the message is handled. The event
// is taken, so wx leaves the size to this fit rather than to the rectangle the system suggests; the
// window then goes where that rectangle is.
void MainFrame::OnDpiChanged(wxDPIChangedEvent& event) {
    const wxSize dpi = event.GetNewDPI();
    const auto scaled = [&dpi](int pixelsAt96) { return wxMulDivInt32(pixelsAt96, dpi.y, 96); };
    ScalePicture(wxSize(wxMulDivInt32(400, dpi.x, 96), scaled(297)), scaled(2));
    FitToLayout();
    // The caption places itself, so no sizer gives it the size of its text in the new font. The
    // new scroll bars start the column at the picture's top-left again, but leave the caption
    // where scrolling had moved it.
    m_productText->SetSize(wxRect(m_picture->GetPosition(), m_productText->GetBestSize()));
    RefitRadioItems(m_languageRadio);
    RefitRadioItems(m_actionRadio);
#ifdef __WXMSW__
    if (!m_suggestedRect.IsEmpty()) {
        PlaceOnSuggestion(this, m_suggestedRect);
        m_suggestedRect = wxRect();
    }
#endif
}
