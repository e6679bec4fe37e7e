// Every control shows its own table's text, and the language box relabels all of them.

#include "wizard_fixture.h"

#include <functional>

#include <wx/statbox.h>

namespace {

// Switches the wizard between Dutch and English and compares what the controls show with the
// tables that feed them. AllShownTexts pairs a way of reading each text with its table, and
// ExpectAllIn walks that list for one slot: 0 is Dutch, 1 is English. The tests call NewFrame
// first, because the reads go through the probe of a live frame. ProgressBoxLabel takes the label
// of the first static box nested in a page's sizer, since the progress boxes are reached through
// their sizers rather than through a window of their own.
wxString ProgressBoxLabel(wxStaticBoxSizer* pageSizer) {
    for (wxSizerItem* item : pageSizer->GetChildren()) {
        // An item that holds a window or a spacer has no sizer; the cast of that null pointer
        // gives null again, so the item is passed over.
        if (auto* box = dynamic_cast<wxStaticBoxSizer*>(item->GetSizer())) {
            return box->GetStaticBox()->GetLabel();
        }
    }
    // This text can never equal the expected label, so a page without a box fails the comparison
    // instead of ending the run.
    return "(no progress box)";
}

class LanguageTest : public WizardTest {
  protected:
    // The text is a function and the table a pointer, so nothing is read until ExpectAllIn calls
    // it for a given slot.
    struct Shown {
        const char* what;
        std::function<wxString()> text;
        const LanguageTable* table;
    };

    // Every text a table feeds, read back from the control that shows it.
    std::vector<Shown> AllShownTexts() {
        // The lambdas below refer to the object behind probe, so a list must be used while that
        // frame lives; ExpectAllIn builds a new one on each call.
        MainFrameProbe& p = *probe;
        // Keeps the window pointer and asks for the label only when called, so the answer is what
        // the control shows at that moment.
        auto label = [](wxWindow* w) { return [w] { return w->GetLabel(); }; };
        return {
            {"title", [this] { return frame->GetTitle(); }, &kFrameTitle},
            {"product", label(p.productText()), &kProductText},
            {"choiceTitle", label(p.choiceTitle()), &kChoiceTitle},
            {"choiceText1", label(p.choiceText1()), &kChoiceText1},
            {"choiceText2", label(p.choiceText2()), &kChoiceText2},
            {"actionLabel", label(p.actionRadio()), &kActionLabel},
            {"actionInstall", [&p] { return p.actionRadio()->GetString(0); }, &kActionInstall},
            {"actionUninstall", [&p] { return p.actionRadio()->GetString(1); }, &kActionUninstall},
            {"languageLabel", label(p.languageRadio()), &kLanguageLabel},
            {"languageDutch", [&p] { return p.languageRadio()->GetString(0); }, &kLanguageDutch},
            {"languageEnglish", [&p] { return p.languageRadio()->GetString(1); },
             &kLanguageEnglish},
            {"welcomeTitle", label(p.welcomeTitle()), &kWelcomeTitle},
            {"welcomeText1", label(p.welcomeText1()), &kWelcomeText1},
            {"welcomeText2", label(p.welcomeText2()), &kWelcomeText2},
            {"removeConfirmTitle", label(p.removeConfirmTitle()), &kRemoveConfirmTitle},
            {"removeConfirmText1", label(p.removeConfirmText1()), &kRemoveConfirmText1},
            {"licenseTitle", label(p.licenseTitle()), &kLicenseTitle},
            {"licenseText1", label(p.licenseText1()), &kLicenseText1},
            {"agreement", [&p] { return p.licenseTextCtrl()->GetValue(); }, &kLicenseAgreement},
            {"acceptText", label(p.acceptText()), &kAcceptText},
            {"licenseText2", label(p.licenseText2()), &kLicenseText2},
            {"optionsTitle", label(p.optionsTitle()), &kOptionsTitle},
            {"optionsText1", label(p.optionsText1()), &kOptionsText1},
            {"desktopCheck", label(p.desktopCheck()), &kDesktopCheck},
            {"startMenuCheck", label(p.startMenuCheck()), &kStartMenuCheck},
            {"browse", label(p.browseButton()), &kBrowseButton},
            {"installTitle", label(p.installTitle()), &kInstallTitle},
            {"installText1", label(p.installText1()), &kInstallText1},
            {"removeTitle", label(p.removeTitle()), &kRemoveTitle},
            {"removeText1", label(p.removeText1()), &kRemoveText1},
            {"removeText2", label(p.removeText2()), &kRemoveText2},
            {"installDoneTitle", label(p.installDoneTitle()), &kInstallDoneTitle},
            {"installDoneText1", label(p.installDoneText1()), &kInstallDoneText1},
            {"installDoneText2", label(p.installDoneText2()), &kInstallDoneText2},
            {"installDoneText3", label(p.installDoneText3()), &kInstallDoneText3},
            {"installFailedTitle", label(p.installFailedTitle()), &kInstallFailedTitle},
            {"installFailedText1", label(p.installFailedText1()), &kInstallFailedText1},
            {"installFailedText2", label(p.installFailedText2()), &kInstallFailedText2},
            {"removeDoneTitle", label(p.removeDoneTitle()), &kRemoveDoneTitle},
            {"removeDoneText1", label(p.removeDoneText1()), &kRemoveDoneText1},
            {"removeDoneText2", label(p.removeDoneText2()), &kRemoveDoneText2},
            {"previous", label(p.previousButton()), &kPreviousButton},
            {"next", label(p.nextButton()), &kNextButton},
            {"cancel", label(p.cancelButton()), &kCancelButton},
            {"about", label(p.aboutText()), &kAboutText},
        };
    }

    void ExpectAllIn(int slot) {
        for (const Shown& shown : AllShownTexts()) {
            // EXPECT rather than ASSERT, so one wrong label does not hide the others; the message
            // names the control and the slot.
            EXPECT_EQ(Utf8(shown.text()), (*shown.table)[slot]) << shown.what << ", slot " << slot;
        }
        // The progress boxes keep the label they were made with.
        EXPECT_EQ(ProgressBoxLabel(probe->installSizer()), "Progres");
        EXPECT_EQ(ProgressBoxLabel(probe->removeSizer()), "Progres");
    }

    void ExpectFittedToLayout() {
        // Texts differ in length between the languages, so the layout's minimum can change with
        // each switch and the window has to follow it, both growing and shrinking.
        EXPECT_EQ(frame->GetClientSize(), probe->topSizer()->GetMinSize());
        // A lower limit left over from the shorter language would let the window be made too small
        // for the longer texts.
        EXPECT_EQ(frame->GetMinClientSize(), probe->topSizer()->GetMinSize());
    }
};

TEST_F(LanguageTest, EveryControlFollowsTheChosenLanguage) {
    NewFrame();
    ExpectAllIn(1);

    ChooseRadioItem(probe->languageRadio(), 0);
    EXPECT_EQ(probe->language(), 0);
    ExpectAllIn(0);
    // The literal pins the Dutch title itself; the comparison with the tables would also pass if
    // the two slots were swapped.
    EXPECT_EQ(frame->GetTitle(), "Installatie, deinstallatie ZELTRIX (1.0.0)");
    ExpectFittedToLayout();

    // Going back shows that the first switch did not overwrite or lose the English texts.
    ChooseRadioItem(probe->languageRadio(), 1);
    EXPECT_EQ(probe->language(), 1);
    ExpectAllIn(1);
    ExpectFittedToLayout();
}

TEST_F(LanguageTest, ChoicesAndStatesSurviveALanguageChange) {
    NewFrame();
    // In wx these setters send no command event, so they change the state of the controls without
    // running a handler.
    probe->actionRadio()->SetSelection(1);
    probe->startMenuCheck()->SetValue(true);
    probe->desktopCheck()->SetValue(false);

    ChooseRadioItem(probe->languageRadio(), 0);

    EXPECT_EQ(probe->actionRadio()->GetSelection(), 1);
    EXPECT_EQ(probe->languageRadio()->GetSelection(), 0);
    EXPECT_TRUE(probe->startMenuCheck()->GetValue());
    EXPECT_FALSE(probe->desktopCheck()->GetValue());
    // The test never writes the folder text, so this is the value the frame began with, and
    // relabelling must leave it alone.
    EXPECT_EQ(probe->dirText()->GetValue(), "/opt");
    EXPECT_EQ(probe->step(), kStepChoice);
    EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->choicePanel()});
}

TEST_F(LanguageTest, DutchCarriesOnThroughTheStepsAndTheLog) {
    NewFrame();
    ChooseRadioItem(probe->languageRadio(), 0);
    // Item 1 is the uninstall choice, which is why Next leads to the removal's confirmation and
    // not to the install pages.
    probe->actionRadio()->SetSelection(1);
    ClickNext();
    EXPECT_EQ(probe->step(), kStepRemoveConfirm);
    EXPECT_EQ(probe->previousButton()->GetLabel(), "Vorige");
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Volgende");
    // The skip comes only here so that the button labels above are checked on every machine; the
    // next click starts the removal in /opt.
    if (!PrivateOptAvailable()) {
        GTEST_SKIP() << "the removal needs a private /opt: " << PrivateOptFailure();
    }
    ClickNext();
    // Only the closing line is compared, as the lines before it depend on what was there to
    // remove.
    EXPECT_TRUE(probe->removeLog()->GetValue().EndsWith("\r\n Verwijdering voltooid !\r\n"));
    ClickNext();
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Beeindigen");
}

}  // namespace
