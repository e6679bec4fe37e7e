#include "wizard/main_frame.h"

#include <functional>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "wizard/page_fit.h"
#include "wizard/text_fit.h"

namespace {

// What every window needs now, for the labels, texts and fonts it holds now. wx keeps the size a
// window asked for until told otherwise, and is not told by every change: wxGTK's buttons keep
// the width of their first label, and a log keeps the height of the lines it held when first
// measured. A static text made with a fixed width wraps its label at that width, but is sized
// for its unwrapped lines: it is given the height of its wrapped lines.
void RenewMinSizes(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        ForgetMeasuredSize(child);
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
            const int width = text->GetMinSize().x;
            if (width > 0) {
                text->SetMinSize(wxSize(width, WrappedTextHeight(text, width)));
            }
        }
        RenewMinSizes(child);
    }
}

}  // namespace

// Each panel took its sizer's minimum when it was made, in English; labels change with the
// language and the step, and the logs fill, so every panel takes its sizer's minimum again
// before the frame fits.
void FitFrame(wxWindow* frame, wxSizer* sizer, const std::function<wxPoint(const wxSize&)>& place) {
    const wxSize before = frame->GetSize();
    RenewMinSizes(frame);
    for (wxWindow* panel : frame->GetChildren()) {
        if (wxSizer* panelSizer = panel->GetSizer()) {
            panelSizer->SetSizeHints(panel);
        }
    }
    // As wxSizer::SetSizeHints does, the minimum first, so that the old one cannot hold the size.
    const wxSize client = sizer->ComputeFittingClientSize(frame);
    frame->SetMinClientSize(client);
    if (place) {
        // Size and place in one move: a window sized at its old corner first would show there
        // for a moment, and on Windows could land on the screen it just left.
        const wxSize size = client + frame->GetSize() - frame->GetClientSize();
        frame->SetSize(wxRect(place(size), size));
    } else {
        frame->SetClientSize(client);
    }
    // A frame that kept its size gets no size event either: its sizer would leave a newly shown
    // page and a button bar of other buttons where the last step had them.
    frame->Layout();
    // A panel that kept its size gets no size event, and would keep its controls where they were.
    for (wxWindow* panel : frame->GetChildren()) {
        if (panel->GetSizer() != nullptr && panel->IsShown()) {
            panel->Layout();
        }
    }
    // A window that grew shows its new part as the system repaints it, and the controls that the
    // layout moved there are not all among what it repaints: under Wine the button bar stayed
    // blank where the window grew onto the licence page. So all of it is painted again.
    if (frame->GetSize() != before) {
        frame->Refresh();
    }
}

// The frame grows or shrinks to what the shown page, the picture column and the buttons need.
void MainFrame::FitToLayout(const std::function<wxPoint(const wxSize&)>& place) {
    SetSizer(m_topSizer, true);
    FitFrame(this, m_topSizer, place);
}
