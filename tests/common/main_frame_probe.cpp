/*
 * Lists page panels in two ways: from the wizard's fixed table of pages, and from the page sizer's
 * items that are marked as shown.
 */
#include "tests/common/main_frame_probe.h"

std::vector<wxPanel*> MainFrameProbe::Pages() const {
    std::vector<wxPanel*> pages;
    for (WindowPart part : kPagesSideBySide) {
        pages.push_back(Page(part));
    }
    return pages;
}

std::vector<wxPanel*> MainFrameProbe::ShownPages() const {
    std::vector<wxPanel*> shown;
    for (wxSizerItem* item : pageSizer()->GetChildren()) {
        // The cast gives null for a spacer or a window that is not a panel, and such items are
        // left out.
        wxPanel* panel = dynamic_cast<wxPanel*>(item->GetWindow());
        if (panel && item->IsShown()) {
            shown.push_back(panel);
        }
    }
    return shown;
}
