#include "wizard/main_frame.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/math.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>

#include "wizard/accessibility.h"
#include "wizard/indicator_marks.h"
#include "wizard/page_fit.h"
#include "wizard/text_fit.h"
#include "wizard/toolkit_file_names.h"

#ifdef _WIN32
#include <algorithm>

#include <wx/iconbndl.h>
#include <wx/msw/wrapwin.h>

#include "wizard/program_icon.h"
#else
#include "wizard/pictures/zeltrix_icon.xpm"
#include "wizard/xpm_image.h"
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
    UseToolkitFileNames();
    DressFrame();
    CreateControls(this, true, true);
    NameControls();
    ChainPanelsForKeyboard(this);
#ifdef _WIN32
    // Elsewhere the toolkit scales the whole window itself.
    Bind(wxEVT_DPI_CHANGED, &MainFrame::OnDpiChanged, this);
#endif
    m_step = kStepChoice;
    ShowStep(kStepChoice);
}

// The wizard's own window, made by its own CreateControls, without what the wizard does around
// it: as its constructor, less the accessible names, the keyboard chain and the first step, whose
// look (the choice page shown, Previous hidden, the fit, the focus on Next) is set here directly.
MainFrame::MainFrame(PagesOnly, void (*mark)(const char* part))
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, wxFrameNameStr) {
    const auto step = [mark](const char* name) {
        if (mark != nullptr) {
            mark(name);
        }
    };
    step("frame");
    DressFrame();
    step("icon");
    CreateControls(this, true, true);
    step("picture column, pages and button bar");
    m_pageSizer->Show(m_welcomePanel, false, true);
    m_pageSizer->Show(m_choicePanel, true, true);
    m_buttonSizer->Show(m_previousButton, false, true);
    m_buttonSizer->Layout();
    m_pageSizer->Layout();
    FitFrame(this, m_topSizer);
    m_nextButton->SetFocus();
    step("layout");
}

void MainFrame::DressFrame() {
    // Before any control exists, so the first page's radio marks are styled from the start.
    UsePrerenderedIndicatorMarks();
    m_language = 1;
#ifdef _WIN32
    // The .ico's own sizes, so Windows gives the title bar, Alt+Tab and the taskbar the size each
    // needs at the display's scale instead of shrinking one picture.
    SetIcons(wxIconBundle(wxSTRINGIZE_T(ZELTRIX_PROGRAM_ICON), nullptr));
#else
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(ImageFromXpm(kIconXpm)));
    SetIcon(icon);
#endif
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

#ifdef _WIN32
namespace {

// Where a window of `size` goes: centred on `suggested`, as wx places a window when it handles the
// change itself, and wholly inside the work area of the monitor that rectangle lies on. Windows
// suggests a rectangle under the pointer, on the new screen: a window that kept its old corner
// could fall back onto the old screen and be told of the old scale again, and again. A window
// larger than the work area keeps its top-left corner, and its title bar, on it.
wxPoint PlaceOnSuggestion(const wxRect& suggested, const wxSize& size) {
    const RECT asked = {suggested.GetLeft(), suggested.GetTop(), suggested.GetRight() + 1,
                        suggested.GetBottom() + 1};
    const int x = suggested.x + (suggested.width - size.x) / 2;
    const int y = suggested.y + (suggested.height - size.y) / 2;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromRect(&asked, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return wxPoint(x, y);
    }
    const RECT& work = monitor.rcWork;
    return wxPoint(std::max<int>(work.left, std::min<int>(x, work.right - size.x)),
                   std::max<int>(work.top, std::min<int>(y, work.bottom - size.y)));
}

}  // namespace

WXLRESULT MainFrame::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) {
    if (message != WM_DPICHANGED) {
        return wxFrame::MSWWindowProc(message, wParam, lParam);
    }
    const RECT& told = *reinterpret_cast<const RECT*>(lParam);
    const wxRect rect(told.left, told.top, told.right - told.left, told.bottom - told.top);
    // Windows tells of a change while one is handled when the move that handling makes lands the
    // window on a screen of yet another scale. Handled inside, its end would be undone by the rest
    // of the first: wx would record the first's scale last, and the first's place would win. The
    // newest is kept and handled whole after the first.
    if (m_changingScale) {
        m_laterScale = wParam;
        m_laterRect = rect;
        return 0;
    }
    m_changingScale = true;
    m_suggestedRect = rect;
    WXLRESULT result = wxFrame::MSWWindowProc(message, wParam, lParam);
    // Two screens that kept sending the window back and forth would otherwise hold it here for
    // good; no real arrangement of screens needs more than a few rounds.
    constexpr int kMostRoundsInARow = 8;
    for (int round = 0; !m_laterRect.IsEmpty() && round < kMostRoundsInARow; ++round) {
        RECT later = {m_laterRect.GetLeft(), m_laterRect.GetTop(), m_laterRect.GetRight() + 1,
                      m_laterRect.GetBottom() + 1};
        m_suggestedRect = m_laterRect;
        m_laterRect = wxRect();
        result = wxFrame::MSWWindowProc(message, m_laterScale, reinterpret_cast<WXLPARAM>(&later));
    }
    m_laterRect = wxRect();
    m_changingScale = false;
    return result;
}
#endif

// On a screen of another scale wx has scaled the fonts and the sizes it was given; what the layout
// worked out from them is worked out again, as after a language change: the wrapped texts' heights,
// the radio items' widths, and the picture, made for the new scale. The scale is the one the
// message brings: the window may still answer the old one while the message is handled. The event
// is taken, so wx leaves the size to this fit rather than to the rectangle the system suggests;
// the fitted window goes where that rectangle is, size and place in one move.
void MainFrame::OnDpiChanged(wxDPIChangedEvent& event) {
    const wxSize dpi = event.GetNewDPI();
    const auto scaled = [&dpi](int pixelsAt96) { return wxMulDivInt32(pixelsAt96, dpi.y, 96); };
    ScalePicture(wxSize(wxMulDivInt32(400, dpi.x, 96), scaled(297)), scaled(2));
    std::function<wxPoint(const wxSize&)> place;
#ifdef _WIN32
    if (!m_suggestedRect.IsEmpty()) {
        place = [suggested = m_suggestedRect](const wxSize& size) {
            return PlaceOnSuggestion(suggested, size);
        };
        m_suggestedRect = wxRect();
    }
#endif
    FitToLayout(place);
    // The caption places itself, so no sizer gives it the size of its text in the new font. The
    // new scroll bars start the column at the picture's top-left again, but leave the caption
    // where scrolling had moved it.
    m_productText->SetSize(wxRect(m_picture->GetPosition(), m_productText->GetBestSize()));
    RefitRadioItems(m_languageRadio);
    RefitRadioItems(m_actionRadio);
}
