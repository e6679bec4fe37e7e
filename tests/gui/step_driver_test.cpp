// The step table, the forward and backward moves, and the gauge ranges of the installation.

#include "wizard_fixture.h"

#include <filesystem>

#include <wx/app.h>

#include "tests/common/step_table.h"

namespace {

class StepDriverTest : public WizardTest {
  protected:
    void PressPrevious() {
        wxCommandEvent event(wxEVT_BUTTON, ID_PREVIOUS);
        event.SetEventObject(probe->previousButton());
        probe->previousButton()->ProcessWindowEvent(event);
    }
};

// ShowStep on a window just opened at step 1 (Previous hidden, Cancel shown, Next "Next").
TEST_F(StepDriverTest, EachStepShowsItsPageAndButtons) {
    for (const StepLook& c : kStepLooks) {
        if (c.step == 7 && !PrivateOptAvailable()) {
            NoteCaseSkipped("step 7", "the removal needs a private /opt: " + PrivateOptFailure());
            continue;
        }
        NewFrameInstallingToTemp();
        frame->ShowStep(c.step);
        EXPECT_EQ(probe->nextButton()->GetLabel(), c.next) << "step " << c.step;
        EXPECT_EQ(probe->previousButton()->IsShown(), c.previous) << "step " << c.step;
        EXPECT_EQ(probe->cancelButton()->IsShown(), c.cancel) << "step " << c.step;
        EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->PagesByStep()[c.step - 1]})
            << "step " << c.step;
        EXPECT_EQ(frame->GetClientSize(), probe->topSizer()->GetMinSize()) << "step " << c.step;
        EXPECT_EQ(probe->step(), 1) << "ShowStep never moves the step itself";
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    SKIP_IF_EVERY_CASE_SKIPPED(std::size(kStepLooks));
}

TEST_F(StepDriverTest, StepsOutsideOneToElevenChangeNothing) {
    for (int step : {0, 12, -1, 1000}) {
        NewFrameInstallingToTemp();
        frame->ShowStep(2);
        const wxSize size = frame->GetSize();
        const auto pages = probe->ShownPages();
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
    const struct {
        int from;
        int action;     // selection of the install/uninstall box
        bool accepted;  // licence box
        bool parentOk;  // the folder check finds the parent folder
        bool failed;    // an action left a line on the failed page
        int to;         // 0: the frame is closed
    } cases[] = {
        {1, 0, false, true, false, 2},   {1, 1, false, true, false, 3},
        {2, 0, false, true, false, 4},   {3, 0, false, true, false, 7},
        {4, 0, false, true, false, 4},   {4, 0, true, true, false, 5},
        {5, 0, false, true, false, 6},   {5, 0, false, false, false, 9},
        {6, 0, false, true, false, 8},   {6, 0, false, true, true, 11},
        {7, 0, false, true, false, 10},  {8, 0, false, true, false, 0},
        {9, 0, false, true, false, 0},   {10, 0, false, true, false, 0},
        {11, 0, false, true, false, 0},  {0, 0, false, true, false, -1},
        {12, 0, false, true, false, -1},
    };
    for (const auto& c : cases) {
        if ((c.from == 3 || c.from == 7) && !PrivateOptAvailable()) {
            NoteCaseSkipped("from step " + std::to_string(c.from),
                            "the removal needs a private /opt: " + PrivateOptFailure());
            continue;
        }
        NewFrameInstallingToTemp();
        probe->actionRadio()->SetSelection(c.action);
        probe->acceptCheck()->SetValue(c.accepted);
        if (!c.parentOk) {
            probe->dirText()->SetValue(*parent / "missing");
        }
        if (c.failed) {
            probe->errorText()->AppendText("File sqlite.db not copied \r\n");
        }
        probe->SetStep(c.from);
        PressNext();
        wxTheApp->ProcessIdle();
        if (c.to == 0) {
            EXPECT_FALSE(frame) << "from " << c.from;
            continue;
        }
        ASSERT_TRUE(frame) << "from " << c.from;
        const int expected = c.to < 0 ? c.from : c.to;
        EXPECT_EQ(probe->step(), expected) << "from " << c.from;
        if (c.to > 0 && c.to != c.from) {
            EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->PagesByStep()[c.to - 1]})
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
    } cases[] = {{1, 1}, {2, 1},   {3, 1},   {4, 2}, {5, 4},  {6, 6},
                 {8, 8}, {10, 10}, {11, 11}, {0, 0}, {12, 12}};
    for (const auto& c : cases) {
        NewFrameInstallingToTemp();
        probe->SetStep(c.from);
        PressPrevious();
        EXPECT_EQ(probe->step(), c.to) << "from " << c.from;
        if (c.to != c.from) {
            EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->PagesByStep()[c.to - 1]});
        }
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
}

TEST_F(StepDriverTest, LicenceMustBeAcceptedAnewOnEveryVisit) {
    NewFrameInstallingToTemp();
    GoToOptions();
    ASSERT_EQ(probe->step(), 5);
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Install");
    EXPECT_TRUE(probe->previousButton()->IsShown());

    Click(probe->previousButton());
    EXPECT_EQ(probe->step(), 4);
    EXPECT_FALSE(probe->acceptCheck()->GetValue());
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Next");
    ClickNext();
    EXPECT_EQ(probe->step(), 4) << "Next does nothing until the box is checked";

    Click(probe->previousButton());
    EXPECT_EQ(probe->step(), 2);
    ClickNext();
    EXPECT_EQ(probe->step(), 4);
    EXPECT_FALSE(probe->acceptCheck()->GetValue());
}

TEST_F(StepDriverTest, GaugeRangeCountsTheChosenShortcuts) {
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
        probe->SetStep(6);
        frame->ShowStep(6);
        EXPECT_EQ(probe->gauge()->GetRange(), c.range);
        EXPECT_EQ(probe->gauge()->GetValue(), c.range) << "every action succeeded";
        const wxString text = probe->log()->GetValue();
        EXPECT_TRUE(text.EndsWith("\r\n Installation finished !\r\n"));
        EXPECT_EQ(static_cast<int>(text.Freq('\n')), c.lines + 2);
        frame->Destroy();
        wxTheApp->ProcessIdle();
        std::filesystem::remove_all(*parent / "ZELTRIX-100");
    }
}

}  // namespace
