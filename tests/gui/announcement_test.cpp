// What a screen reader is told when a page appears: the page's words as the description of the
// control with the focus, and, where that control was renamed while it had the focus, by ATK's
// announcement signal as well (a reader that takes the rename as news of the control drops the
// description that comes with it).

#include "wizard_fixture.h"

#include <string>
#include <vector>

#include <gtk/gtk.h>

#include <wx/app.h>

namespace {

void OnAnnouncement(AtkObject*, const gchar* words, gpointer heard) {
    static_cast<std::vector<std::string>*>(heard)->push_back(words);
}

class AnnouncementTest : public WizardTest {
  protected:
    void SetUp() override {
        WizardTest::SetUp();
        NewFrameInstallingToTemp();
        next = gtk_widget_get_accessible(probe->nextButton()->GetHandle());
        g_signal_connect(next, "announcement", G_CALLBACK(OnAnnouncement), &heard);
    }
    void TearDown() override {
        if (frame) {
            g_signal_handlers_disconnect_by_func(next, reinterpret_cast<gpointer>(OnAnnouncement),
                                                 &heard);
        }
        WizardTest::TearDown();
    }
    std::string Description() const { return atk_object_get_description(next); }

    AtkObject* next = nullptr;
    std::vector<std::string> heard;
};

// The keyboard user's installation: the focus stays on Next, which is renamed Install on the
// options page, Next again while installing and Finish on the last page.
TEST_F(AnnouncementTest, OnlyTheStepsThatRenameTheFocusedButtonAnnounce) {
    ASSERT_NE(g_signal_lookup("announcement", ATK_TYPE_OBJECT), 0u)
        << "this ATK has no announcement signal";
    ASSERT_TRUE(gtk_widget_is_focus(probe->nextButton()->GetHandle()));
    struct Step {
        const char* page;
        bool renamed;
    };
    const Step steps[] = {
        {"welcome", false}, {"licence", false}, {"options", true},
        {"installing", true}, {"installed", true},
    };
    for (const Step& step : steps) {
        if (std::string(step.page) == "options") {
            probe->acceptCheck()->SetValue(true);
        }
        heard.clear();
        PressNext();
        ASSERT_TRUE(gtk_widget_is_focus(probe->nextButton()->GetHandle())) << step.page;
        EXPECT_FALSE(Description().empty()) << step.page << ": no words on the focused button";
        if (step.renamed) {
            EXPECT_EQ(heard, std::vector<std::string>{Description()}) << step.page;
        } else {
            EXPECT_TRUE(heard.empty()) << step.page << ": announced without a rename";
        }
    }
    EXPECT_EQ(Utf8(probe->nextButton()->GetLabel()), "Finish");
}

// Renamed while another control has the focus (the language chosen on the first page), the
// button is spoken of afresh when the focus comes to it: no announcement.
TEST_F(AnnouncementTest, ARenameOutOfFocusIsNotAnnounced) {
    probe->languageRadio()->SetFocus();
    ChooseRadioItem(probe->languageRadio(), 0);  // Dutch
    ASSERT_EQ(Utf8(probe->nextButton()->GetLabel()), "Volgende");
    probe->nextButton()->SetFocus();
    heard.clear();
    PressNext();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(Description().empty());
}

}  // namespace
