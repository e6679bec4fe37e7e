// Every text whole and every control inside its parent and the window, on every page however it
// was reached, in both languages; GTK measures what its widgets need against what they were given.
// Run again with GDK_SCALE=2 (see CMakeLists.txt).

#include "wizard_fixture.h"

#include <gtk/gtk.h>

#include <wx/scrolwin.h>
#include <wx/statbox.h>

#include "tests/common/page_walk.h"

namespace {

std::string Describe(wxWindow* window) {
    std::string name = Utf8(window->GetClassInfo()->GetClassName());
    const wxString label = window->GetLabel();
    if (!label.empty()) {
        name += " \"" + Utf8(label.BeforeFirst('\n')) + "\"";
    }
    return name;
}

std::string Describe(const wxRect& rect) {
    return wxString::Format("(%d,%d %dx%d)", rect.x, rect.y, rect.width, rect.height).ToStdString();
}

// A text of a label, radio item, check box, box title or button, as GTK shows it: each label and
// button gets at least the room it asks for at the width it was given, wrapped where it wraps.
void CheckWidgets(GtkWidget* widget, const std::string& owner, std::vector<std::string>& faults) {
    if (!gtk_widget_get_mapped(widget)) {
        return;
    }
    if (GTK_IS_LABEL(widget) || GTK_IS_BUTTON(widget)) {
        GtkAllocation given;
        gtk_widget_get_allocation(widget, &given);
        gint minWidth = 0, naturalWidth = 0, minHeight = 0, naturalHeight = 0;
        gtk_widget_get_preferred_width(widget, &minWidth, &naturalWidth);
        gtk_widget_get_preferred_height_for_width(widget, given.width, &minHeight, &naturalHeight);
        if (given.width < minWidth || given.height < minHeight) {
            std::string text;
            if (GTK_IS_LABEL(widget)) {
                text = std::string(" \"") + gtk_label_get_text(GTK_LABEL(widget)) + "\"";
            }
            faults.push_back(owner + ": " + G_OBJECT_TYPE_NAME(widget) + text + " needs " +
                             std::to_string(minWidth) + "x" + std::to_string(minHeight) +
                             ", has " + std::to_string(given.width) + "x" +
                             std::to_string(given.height));
        }
    }
    if (GTK_IS_CONTAINER(widget)) {
        struct Walk {
            const std::string& owner;
            std::vector<std::string>& faults;
        } walk{owner, faults};
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                auto* w = static_cast<Walk*>(data);
                CheckWidgets(child, w->owner, w->faults);
            },
            &walk);
    }
}

bool HasText(wxWindow* window) {
    return dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxRadioBox*>(window) ||
           dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxStaticBox*>(window) ||
           dynamic_cast<wxButton*>(window);
}

// wx's side: a control of text gets at least the size it asks its sizer for, and every shown
// window lies inside its parent (a scrolled window's whole area) and inside the frame.
void CheckWindows(wxWindow* window, const wxRect& frameOnScreen, std::vector<std::string>& faults) {
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShownOnScreen()) {
            continue;
        }
        const wxRect rect = child->GetRect();
        if (HasText(child)) {
            const wxSize wanted = child->GetEffectiveMinSize();
            if (rect.width < wanted.x || rect.height < wanted.y) {
                faults.push_back(Describe(child) + " asks for " + Describe(wxRect(wanted)) +
                                 ", has " + Describe(rect));
            }
        }
        auto* scrolled = dynamic_cast<wxScrolledWindow*>(window);
        const wxSize room = scrolled ? scrolled->GetVirtualSize() : window->GetClientSize();
        // A scrolled window's children stand where the scrolling puts them.
        wxRect inParent = rect;
        if (scrolled) {
            inParent.SetPosition(scrolled->CalcUnscrolledPosition(rect.GetPosition()));
        }
        if (!wxRect(room).Contains(inParent)) {
            faults.push_back(Describe(child) + " " + Describe(inParent) +
                             " is not inside its parent " + Describe(wxRect(room)));
        }
        if (!scrolled && !frameOnScreen.Contains(child->GetScreenRect())) {
            faults.push_back(Describe(child) + " is not inside the window");
        }
        CheckWindows(child, frameOnScreen, faults);
    }
}

class PageFitTest : public WizardTest, public testing::WithParamInterface<int> {
  protected:
    void ChooseItem(wxRadioBox* radio, int item) {
        radio->SetSelection(item);
        wxCommandEvent event(wxEVT_RADIOBOX, radio->GetId());
        event.SetInt(item);
        event.SetEventObject(radio);
        radio->ProcessWindowEvent(event);
        Settle();
    }

    void CheckPage(const std::string& where) {
        Settle();
        std::vector<std::string> faults;
        const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
        CheckWindows(frame, client, faults);
        CheckWidgets(frame->GetHandle(), "GTK", faults);
        for (const std::string& fault : faults) {
            ADD_FAILURE() << where << ": " << fault;
        }
    }
};

TEST_P(PageFitTest, EveryTextIsWholeAndEveryControlInside) {
    if (!PrivateOptAvailable()) {
        GTEST_SKIP() << "installs into /opt: needs a private /opt: " << PrivateOptFailure();
    }
    PageWalkSteps steps;
    steps.restart = [this]() -> MainFrameProbe& {
        Restart();
        NewFrame();
        return *probe;
    };
    steps.next = [this] { ClickNext(); };
    steps.previous = [this] { Click(probe->previousButton()); };
    steps.chooseLanguage = [this](int item) { ChooseItem(probe->languageRadio(), item); };
    steps.chooseAction = [this](int item) { ChooseItem(probe->actionRadio(), item); };
    steps.accept = [this] {
        if (!probe->acceptCheck()->IsChecked()) {
            Click(probe->acceptCheck());
        }
    };
    steps.chooseFolder = [this](const std::string& folder) {
        probe->dirText()->SetValue(wxString::FromUTF8(folder));
        Settle();
    };
    steps.visit = [this](const std::string& where) { CheckPage(where); };
    WalkEveryPage(steps, GetParam(), *home / "no such folder");
    // A walk cut short by a click that went nowhere must not pass for a whole one.
    EXPECT_TRUE(probe->installFailedPanel()->IsShownOnScreen()) << "the walk did not end on the not installed page";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PageFitTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "Dutch" : "English";
                         });

}  // namespace
