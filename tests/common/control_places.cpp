#include "tests/common/control_places.h"

#include <wx/scrolwin.h>
#include <wx/window.h>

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

void CheckChildren(wxWindow* window, const wxRect& frameOnScreen, std::vector<std::string>& faults) {
    // C++'s cast: wxDynamicCast converts before it checks, which the sanitizers report.
    auto* scrolled = dynamic_cast<wxScrolledWindow*>(window);
    const wxSize room = scrolled ? scrolled->GetVirtualSize() : window->GetClientSize();
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShownOnScreen()) {
            continue;
        }
        // A scrolled window's children stand where the scrolling puts them.
        wxRect inParent = child->GetRect();
        if (scrolled) {
            inParent.SetPosition(scrolled->CalcUnscrolledPosition(inParent.GetPosition()));
        }
        if (!wxRect(room).Contains(inParent)) {
            faults.push_back(DescribeWindow(child) + " " + DescribeRect(inParent) +
                             " is not inside its parent " + DescribeRect(wxRect(room)));
        }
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
