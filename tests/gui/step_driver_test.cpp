// The step table, the forward and backward moves, and the gauge ranges of the installation.

#include "wizard_fixture.h"

#include <filesystem>

#include <wx/app.h>

#include "tests/common/step_table.h"

namespace {

// Checks the wizard's step logic from tables: which page and buttons a step shows, where Next and
// Previous lead, and how the installation sets its gauge. SetStep only sets the step number,
// ShowStep shows a step and runs its actions, and the button events make the moves, so a case can
// start at a step without having gone through the earlier ones. Table cases each open a fresh
// window, and the idle pass after Destroy lets wx delete it before the next. Cases that would
// remove files are skipped and noted when there is no private /opt.
class StepDriverTest : public WizardTest {
  protected:
    void PressPrevious() {
        wxCommandEvent event(wxEVT_BUTTON, ID_PREVIOUS);
        event.SetEventObject(probe->previousButton());
        probe->previousButton()->ProcessWindowEvent(event);
    }
};

// ShowStep on a window just opened on the choice step (Previous hidden, Cancel shown, Next
// "Next").
TEST_F(StepDriverTest, EachStepShowsItsPageAndButtons) {
    for (const StepLook& c : kStepLooks) {
        // Showing this step runs the removal at once, so the check must come before the window is
        // opened.
        if (c.step == kStepRemoving && !PrivateOptAvailable()) {
            NoteCaseSkipped("the removing step",
                            "the removal needs a private /opt: " + PrivateOptFailure());
            continue;
        }
        // Showing the installing step really installs, so the target has to be the temporary
        // parent and not the default /opt.
        NewFrameInstallingToTemp();
        frame->ShowStep(c.step);
        EXPECT_EQ(probe->nextButton()->GetLabel(), c.next) << "step " << c.step;
        EXPECT_EQ(probe->previousButton()->IsShown(), c.previous) << "step " << c.step;
        EXPECT_EQ(probe->cancelButton()->IsShown(), c.cancel) << "step " << c.step;
        // Comparing the whole list also proves that the page shown before is hidden again.
        EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->Page(c.page)})
            << "step " << c.step;
        // The window is fitted to the page on show, so its client area is exactly the sizer's
        // minimum.
        EXPECT_EQ(frame->GetClientSize(), probe->topSizer()->GetMinSize()) << "step " << c.step;
        EXPECT_EQ(probe->step(), kStepChoice) << "ShowStep never moves the step itself";
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    SKIP_IF_EVERY_CASE_SKIPPED(std::size(kStepLooks));
}

TEST_F(StepDriverTest, StepsOutsideOneToElevenChangeNothing) {
    // 0 and 12 lie just outside the valid range, -1 and 1000 further out.
    for (int step : {0, 12, -1, 1000}) {
        NewFrameInstallingToTemp();
        // The welcome step shows Previous, which the opening page hides, so a fall back to the
        // opening state would be noticed.
        frame->ShowStep(kStepWelcome);
        const wxSize size = frame->GetSize();
        const auto pages = probe->ShownPages();
        // Showing the licence step clears this box, so a tick that survives shows that no such
        // reset ran.
        probe->acceptCheck()->SetValue(true);

        frame->ShowStep(step);
        EXPECT_EQ(probe->ShownPages(), pages) << step;
        EXPECT_EQ(frame->GetSize(), size) << step;
        EXPECT_TRUE(probe->previousButton()->IsShown()) << step;
        EXPECT_EQ(probe->nextButton()->GetLabel(), "Next") << step;
        EXPECT_TRUE(probe->acceptCheck()->GetValue()) << step;
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
}

TEST_F(StepDriverTest, NextMovesForwardFromEveryStep) {
    // These two values are used only in the to column. A 0 in the from column is the invalid step
    // number 0.
    constexpr int kClosed = 0;  // the frame is closed
    constexpr int kStays = -1;  // nothing happens
    const struct {
        int from;
        int action;     // selection of the install/uninstall box
        // Matters only on the licence step, where Next stays put without it and goes on to the
        // options with it.
        bool accepted;  // licence box
        bool parentOk;  // the folder check finds the parent folder
        bool failed;    // an action left a line on the failed page
        int to;
    } cases[] = {
        {kStepChoice, 0, false, true, false, kStepWelcome},
        {kStepChoice, 1, false, true, false, kStepRemoveConfirm},
        {kStepWelcome, 0, false, true, false, kStepLicence},
        {kStepRemoveConfirm, 0, false, true, false, kStepRemoving},
        {kStepLicence, 0, false, true, false, kStepLicence},
        {kStepLicence, 0, true, true, false, kStepOptions},
        {kStepOptions, 0, false, true, false, kStepInstalling},
        {kStepOptions, 0, false, false, false, kStepCheckFailed},
        {kStepInstalling, 0, false, true, false, kStepInstalled},
        {kStepInstalling, 0, false, true, true, kStepInstallFailed},
        {kStepRemoving, 0, false, true, false, kStepRemoved},
        {kStepInstalled, 0, false, true, false, kClosed},
        {kStepCheckFailed, 0, false, true, false, kClosed},
        {kStepRemoved, 0, false, true, false, kClosed},
        {kStepInstallFailed, 0, false, true, false, kClosed},
        {0, 0, false, true, false, kStays},
        {12, 0, false, true, false, kStays},
    };
    for (const auto& c : cases) {
        // Next on the confirmation page starts the removal in /opt, so these rows need the private
        // one.
        if ((c.from == kStepRemoveConfirm || c.from == kStepRemoving) && !PrivateOptAvailable()) {
            NoteCaseSkipped("from step " + std::to_string(c.from),
                            "the removal needs a private /opt: " + PrivateOptFailure());
            continue;
        }
        NewFrameInstallingToTemp();
        probe->actionRadio()->SetSelection(c.action);
        probe->acceptCheck()->SetValue(c.accepted);
        if (!c.parentOk) {
            // A folder never created inside the temporary parent makes the check fail, which leads
            // from the options to kStepCheckFailed.
            probe->dirText()->SetValue(*parent / "missing");
        }
        if (c.failed) {
            // Next on the installing step decides by this text: empty leads to kStepInstalled, a
            // line in it to kStepInstallFailed.
            probe->errorText()->AppendText("File sqlite.db not copied \r\n");
        }
        // Without ShowStep the installing step's actions do not run, so the error text stays as
        // prepared above, and the choice page stays on the screen.
        probe->SetStep(c.from);
        PressNext();
        // wx deletes a closed top-level window only in idle time; after that, frame tests false.
        wxTheApp->ProcessIdle();
        if (c.to == kClosed) {
            EXPECT_FALSE(frame) << "from " << c.from;
            continue;
        }
        // The checks below use the window through the probe, so the test has to stop if it is
        // gone.
        ASSERT_TRUE(frame) << "from " << c.from;
        // For a row that stays, the expected step is its own start: from 12 with kStays gives 12,
        // not -1.
        const int expected = c.to == kStays ? c.from : c.to;
        EXPECT_EQ(probe->step(), expected) << "from " << c.from;
        // Where the step did not change, no page was drawn for it and the choice page is still
        // showing, so the page is compared only after a real move.
        if (c.to != kStays && c.to != c.from) {
            EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->Page(ExpectedPage(c.to))})
                << "from " << c.from;
        }
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    SKIP_IF_EVERY_CASE_SKIPPED(std::size(cases));
}

TEST_F(StepDriverTest, PreviousMovesBackOnlyFromTwoToFive) {
    const struct {
        int from;
        int to;
    } cases[] = {{kStepChoice, kStepChoice},
                 {kStepWelcome, kStepChoice},
                 {kStepRemoveConfirm, kStepChoice},
                 {kStepLicence, kStepWelcome},
                 {kStepOptions, kStepLicence},
                 {kStepInstalling, kStepInstalling},
                 {kStepInstalled, kStepInstalled},
                 {kStepRemoved, kStepRemoved},
                 {kStepInstallFailed, kStepInstallFailed},
                 {0, 0},
                 {12, 12}};
    for (const auto& c : cases) {
        NewFrameInstallingToTemp();
        probe->SetStep(c.from);
        PressPrevious();
        EXPECT_EQ(probe->step(), c.to) << "from " << c.from;
        // As with Next, a row without a move still shows the choice page and has no page of its
        // own to compare.
        if (c.to != c.from) {
            EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->Page(ExpectedPage(c.to))});
        }
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
}

TEST_F(StepDriverTest, LicenceMustBeAcceptedAnewOnEveryVisit) {
    NewFrameInstallingToTemp();
    // Goes there with real clicks and ticks the licence box on the way, so the unticked box found
    // below was cleared by coming back.
    GoToOptions();
    ASSERT_EQ(probe->step(), kStepOptions);
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Install");
    EXPECT_TRUE(probe->previousButton()->IsShown());

    Click(probe->previousButton());
    EXPECT_EQ(probe->step(), kStepLicence);
    EXPECT_FALSE(probe->acceptCheck()->GetValue());
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Next");
    ClickNext();
    EXPECT_EQ(probe->step(), kStepLicence) << "Next does nothing until the box is checked";

    Click(probe->previousButton());
    EXPECT_EQ(probe->step(), kStepWelcome);
    ClickNext();
    EXPECT_EQ(probe->step(), kStepLicence);
    EXPECT_FALSE(probe->acceptCheck()->GetValue());
}

TEST_F(StepDriverTest, GaugeRangeCountsTheChosenShortcuts) {
    // The range is 2 plus one for each chosen shortcut, and the log has 3 action lines plus one
    // for each.
    const struct {
        bool desktop;
        bool startMenu;
        int range;
        int lines;  // action lines before the closing line
    } cases[] = {
        {false, false, 2, 3}, {true, false, 3, 4}, {false, true, 3, 4}, {true, true, 4, 5}};
    for (const auto& c : cases) {
        NewFrameInstallingToTemp();
        probe->desktopCheck()->SetValue(c.desktop);
        probe->startMenuCheck()->SetValue(c.startMenu);
        // ShowStep does not move the step itself, so it is set first; the call below returns with
        // the installation finished.
        probe->SetStep(kStepInstalling);
        frame->ShowStep(kStepInstalling);
        EXPECT_EQ(probe->gauge()->GetRange(), c.range);
        EXPECT_EQ(probe->gauge()->GetValue(), c.range) << "every action succeeded";
        const wxString text = probe->log()->GetValue();
        EXPECT_TRUE(text.EndsWith("\r\n Installation finished !\r\n"));
        // The closing text holds two line feeds of its own, so with both shortcuts 5 action lines
        // give 7.
        EXPECT_EQ(static_cast<int>(text.Freq('\n')), c.lines + 2);
        frame->Destroy();
        wxTheApp->ProcessIdle();
        // SetUp runs once for all cases, so the parent folder is shared and the installed files
        // must go before the next installation.
        std::filesystem::remove_all(*parent / "ZELTRIX-100");
    }
}

}  // namespace
