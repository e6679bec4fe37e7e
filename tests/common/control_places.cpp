/*
 * Measures a live window and appends one text line per layout fault to the caller's vector, so a
 * single run can gather several. One check walks the window tree recursively, the other compares
 * the screen rectangles of three static boxes. Both read the geometry as it stands, so the layout
 * must have settled first.
 */
#include "tests/common/control_places.h"

#include <algorithm>
#include <cstdlib>

#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/window.h>

#include "tests/common/main_frame_probe.h"

std::string DescribeWindow(wxWindow* window) {
    std::string name = wxString(window->GetClassInfo()->GetClassName()).utf8_string();
    const wxString label = window->GetLabel();
    if (!label.empty()) {
        name += " \"" + label.BeforeFirst('\n').utf8_string() + "\"";
    }
    return name;
}

std::string DescribeRect(const wxRect& rect) {
    return wxString::Format("(%d,%d %dx%d)", rect.x, rect.y, rect.width, rect.height).utf8_string();
}

namespace {

void CheckChildren(wxWindow* window, const wxRect& frameOnScreen,
                   std::vector<std::string>& faults) {
    // C++'s cast: wxDynamicCast converts before it checks, which the sanitizers report.
    auto* scrolled = dynamic_cast<wxScrolledWindow*>(window);
    // A scrolled window's room is its virtual size, which may exceed what is visible; any other
    // window offers just its client area.
    const wxSize room = scrolled ? scrolled->GetVirtualSize() : window->GetClientSize();
    for (wxWindow* child : window->GetChildren()) {
        // Skipping a hidden child skips its whole subtree too, since nothing below it can be on
        // screen.
        if (!child->IsShownOnScreen()) {
            continue;
        }
        // A scrolled window's children stand where the scrolling puts them.
        wxRect inParent = child->GetRect();
        if (scrolled) {
            // With the view scrolled down 100 pixels, a child laid out at y 20 reports -80; this
            // turns it back into 20.
            inParent.SetPosition(scrolled->CalcUnscrolledPosition(inParent.GetPosition()));
        }
        if (!wxRect(room).Contains(inParent)) {
            faults.push_back(DescribeWindow(child) + " " + DescribeRect(inParent) +
                             " is not inside its parent " + DescribeRect(wxRect(room)));
        }
        // A child scrolled out of view may rightly lie outside the frame, so direct children of a
        // scrolled window are not held to it.
        if (!scrolled && !frameOnScreen.Contains(child->GetScreenRect())) {
            faults.push_back(DescribeWindow(child) + " is not inside the window");
        }
        CheckChildren(child, frameOnScreen, faults);
    }
}

}  // namespace

void CheckControlPlaces(wxWindow* frame, std::vector<std::string>& faults) {
    CheckChildren(frame, wxRect(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize()),
                  faults);
}

void CheckBoxesFill(const MainFrameProbe& probe, std::vector<std::string>& faults) {
    std::vector<wxWindow*> pageBoxes;
    for (wxPanel* page : probe.Pages()) {
        auto* sizer = dynamic_cast<wxStaticBoxSizer*>(page->GetSizer());
        // A box reached through more than one page is kept once, so the size checked below is the
        // number of distinct boxes.
        if (page->IsShownOnScreen() && sizer &&
            std::find(pageBoxes.begin(), pageBoxes.end(), sizer->GetStaticBox()) ==
                pageBoxes.end()) {
            pageBoxes.push_back(sizer->GetStaticBox());
        }
    }
    if (pageBoxes.size() != 1) {
        faults.push_back(std::to_string(pageBoxes.size()) + " pages show instead of one");
        return;
    }
    const wxRect page = pageBoxes[0]->GetScreenRect();
    const wxRect picture = probe.pictureBoxSizer()->GetStaticBox()->GetScreenRect();
    const wxRect buttons = probe.buttonSizer()->GetStaticBox()->GetScreenRect();
    const std::string boxes = "the page's box " + DescribeRect(page) +
                              ", the picture column's box " + DescribeRect(picture) +
                              ", the button bar's box " + DescribeRect(buttons);
    // A difference of 2 pixels still passes: 500 and 502 count as level, 500 and 503 as apart.
    const auto apart = [](int a, int b) { return std::abs(a - b) > 2; };
    if (apart(page.GetBottom(), picture.GetBottom())) {
        faults.push_back("the page's box and the picture column's box end at different heights: " +
                         boxes);
    }
    // Where the buttons need more room than the row above, the row stands centred over them.
    const int rowLeft = std::min(page.GetLeft(), picture.GetLeft());
    const int rowRight = std::max(page.GetRight(), picture.GetRight());
    // wxRect's right edge is inclusive, so a row from 10 to 609 is 600 wide. The bar must then
    // start at 12 or less and end at 607 or more. If it is wider than 602, its overhangs on the
    // left and right must also agree within 2 pixels.
    if (buttons.GetLeft() > rowLeft + 2 || buttons.GetRight() < rowRight - 2) {
        faults.push_back("the button bar's box does not span the two boxes above it: " + boxes);
    } else if (buttons.width > rowRight - rowLeft + 1 + 2 &&
               apart(rowLeft - buttons.GetLeft(), buttons.GetRight() - rowRight)) {
        faults.push_back("the two boxes do not stand centred over the button bar's box: " + boxes);
    }
}
