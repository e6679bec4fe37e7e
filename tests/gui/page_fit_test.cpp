// Every text whole, every control inside its parent and the window, and the boxes filling the
// window, on every page however it was reached and after every step, in both languages; GTK
// measures what its widgets need against what they were given. Run again with GDK_SCALE=2 (see
// CMakeLists.txt).

#include "wizard_fixture.h"

#include <gtk/gtk.h>

#include <wx/statbox.h>

#include "tests/common/control_places.h"
#include "tests/common/page_walk.h"

namespace {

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
                             std::to_string(minWidth) + "x" + std::to_string(minHeight) + ", has " +
                             std::to_string(given.width) + "x" + std::to_string(given.height));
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

// wx's side: a shown control of text gets at least the size it asks its sizer for.
void CheckWantedSizes(wxWindow* window, std::vector<std::string>& faults) {
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShownOnScreen()) {
            continue;
        }
        const wxRect rect = child->GetRect();
        const wxSize wanted = child->GetEffectiveMinSize();
        if (HasText(child) && (rect.width < wanted.x || rect.height < wanted.y)) {
            faults.push_back(DescribeWindow(child) + " asks for " + DescribeRect(wxRect(wanted)) +
                             ", has " + DescribeRect(rect));
        }
        CheckWantedSizes(child, faults);
    }
}

class PageFitTest : public WizardTest, public testing::WithParamInterface<int> {
  protected:
    void ChooseItem(wxRadioBox* radio, int item) {
        ChooseRadioItem(radio, item);
        Settle();
    }

    void CheckPage(const std::string& where) {
        Settle();
        std::vector<std::string> faults;
        CheckWantedSizes(frame, faults);
        CheckControlPlaces(frame, faults);
        CheckBoxesFill(*probe, faults);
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
    PageWalkSteps steps =
        CommonSteps([this]() -> MainFrameProbe& { return *probe; },
                    [this](wxWindow* window) { Click(window); }, [this] { Settle(); });
    steps.restart = [this]() -> MainFrameProbe& {
        Restart();
        NewFrame();
        return *probe;
    };
    steps.chooseLanguage = [this](int item) { ChooseItem(probe->languageRadio(), item); };
    steps.chooseAction = [this](int item) { ChooseItem(probe->actionRadio(), item); };
    steps.visit = [this](const std::string& where) { CheckPage(where); };
    CheckAfterEveryStep(steps, [this](const std::string& after) {
        Settle();
        std::vector<std::string> faults;
        CheckBoxesFill(*probe, faults);
        for (const std::string& fault : faults) {
            ADD_FAILURE() << after << ": " << fault;
        }
    });
    WalkEveryPage(steps, GetParam(), *home / "no such folder");
    // A walk cut short by a click that went nowhere must not pass for a whole one.
    EXPECT_TRUE(probe->installFailedPanel()->IsShownOnScreen())
        << "the walk did not end on the not installed page";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PageFitTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "Dutch" : "English";
                         });

}  // namespace
