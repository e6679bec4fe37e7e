// The window as it opens on Windows, the step table, and where Next leads.

#include <memory>

#include "install/platform.h"
#include "tests/common/step_table.h"
#include "windows_files.h"
#include "wizard_test.h"

namespace {

class StepDriverTest : public WizardTest {
  protected:
    // Installs go into a temporary parent folder, never into a real one.
    MainFrame* NewFrameInstallingToScratch() {
        NewFrame();
        probe->dirText()->SetValue(parent.path());
        return frame;
    }
    ScratchFolder parent;
};

TEST_F(StepDriverTest, OpensOnTheChoicePageWithTheWindowsDefaults) {
    NewFrame();
    EXPECT_EQ(frame->GetTitle(), "Install, uninstall ZELTRIX (1.0.0)");
    EXPECT_EQ(probe->dirText()->GetValue(), "c:\\Program Files");
    EXPECT_EQ(probe->step(), kStepChoice);
    EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->choicePanel()});
    EXPECT_FALSE(probe->previousButton()->IsShown());
    EXPECT_TRUE(probe->cancelButton()->IsShown());
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Next");
    EXPECT_EQ(probe->actionRadio()->GetSelection(), 0);
    EXPECT_TRUE(probe->desktopCheck()->GetValue());
    EXPECT_FALSE(probe->startMenuCheck()->GetValue());
}

// Windows asks the window for a small icon (title bar, Alt+Tab) and a big one (taskbar, Alt+Tab)
// at the sizes it shows them; each must be one of the .ico's own images at that size, not one
// picture for both that Windows shrinks.
TEST_F(StepDriverTest, WindowIconsComeInTheSizesWindowsShowsThem) {
    NewFrame();
    const struct {
        const char* kind;
        WPARAM which;
        int width;
        int height;
    } icons[] = {
        {"small", ICON_SMALL, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)},
        {"big", ICON_BIG, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)},
    };
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.kind);
        const HICON handle = reinterpret_cast<HICON>(
            SendMessageW(static_cast<HWND>(frame->GetHWND()), WM_GETICON, icon.which, 0));
        ASSERT_NE(handle, nullptr);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(handle, &info));
        BITMAP colour = {};
        const bool read = info.hbmColor && GetObjectW(info.hbmColor, sizeof colour, &colour);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        ASSERT_TRUE(read);
        EXPECT_EQ(colour.bmWidth, icon.width);
        EXPECT_EQ(colour.bmHeight, icon.height);
    }
}

// ShowStep on a window just opened on the choice step (Previous hidden, Cancel shown, Next
// "Next").
TEST_F(StepDriverTest, EachStepShowsItsPageAndButtons) {
    for (const StepLook& c : kStepLooks) {
        NewFrameInstallingToScratch();
        frame->ShowStep(c.step);
        EXPECT_EQ(probe->nextButton()->GetLabel(), c.next) << "step " << c.step;
        EXPECT_EQ(probe->previousButton()->IsShown(), c.previous) << "step " << c.step;
        EXPECT_EQ(probe->cancelButton()->IsShown(), c.cancel) << "step " << c.step;
        EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->Page(c.page)})
            << "step " << c.step;
        EXPECT_EQ(frame->GetClientSize(), probe->topSizer()->GetMinSize()) << "step " << c.step;
        EXPECT_EQ(probe->step(), kStepChoice) << "ShowStep never moves the step itself";
        CloseFrame();
        RemoveTree(parent / L"ZELTRIX-100");
    }
}

TEST_F(StepDriverTest, NextFollowsTheChoiceTheLicenceAndTheFolderCheck) {
    constexpr int kClosed = 0;
    const struct {
        int from;
        int action;     // selection of the install/uninstall box
        bool accepted;  // licence box
        bool parentOk;  // the folder check finds the parent folder
        int to;         // kClosed: the frame is closed
    } cases[] = {
        {kStepChoice, 0, false, true, kStepWelcome},
        {kStepChoice, 1, false, true, kStepRemoveConfirm},
        {kStepWelcome, 0, false, true, kStepLicence},
        {kStepRemoveConfirm, 0, false, true, kStepRemoving},
        {kStepLicence, 0, false, true, kStepLicence},
        {kStepLicence, 0, true, true, kStepOptions},
        {kStepOptions, 0, false, true, kStepInstalling},
        {kStepOptions, 0, false, false, kStepCheckFailed},
        {kStepInstalling, 0, false, true, kStepInstalled},
        {kStepRemoving, 0, false, true, kStepRemoved},
        {kStepInstalled, 0, false, true, kClosed},
        {kStepCheckFailed, 0, false, true, kClosed},
        {kStepRemoved, 0, false, true, kClosed},
        {kStepInstallFailed, 0, false, true, kClosed},
    };
    for (const auto& c : cases) {
        NewFrameInstallingToScratch();
        probe->actionRadio()->SetSelection(c.action);
        probe->acceptCheck()->SetValue(c.accepted);
        if (!c.parentOk) {
            probe->dirText()->SetValue(parent / L"missing");
        }
        probe->SetStep(c.from);
        PressNext();
        if (c.to == kClosed) {
            EXPECT_FALSE(frame) << "from " << c.from;
            continue;
        }
        ASSERT_TRUE(frame) << "from " << c.from;
        EXPECT_EQ(probe->step(), c.to) << "from " << c.from;
        if (c.to != c.from) {
            EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->Page(ExpectedPage(c.to))})
                << "from " << c.from;
        }
        CloseFrame();
        RemoveTree(parent / L"ZELTRIX-100");
    }
}

}  // namespace
