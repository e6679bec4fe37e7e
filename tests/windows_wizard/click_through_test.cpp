// The whole wizard walked by real mouse clicks: install into "c:\Program Files", then a new
// wizard that removes it again.

#include <wx/app.h>

#include "tests/common/expected_logs.h"
#include "windows_files.h"
#include "wizard_test.h"

namespace {

using ClickThroughTest = WizardTest;

// The second wizard works on what the first left on disk, so the order of the two halves matters
// and a failed install step ends the test through ASSERT.
TEST_F(ClickThroughTest, InstallThenRemove) {
    NewFrame();
    ClickNext();  // choice -> welcome
    ASSERT_EQ(probe->step(), kStepWelcome);
    ClickNext();  // welcome -> licence
    ASSERT_EQ(probe->step(), kStepLicence);
    Click(probe->acceptCheck());
    ASSERT_TRUE(probe->acceptCheck()->GetValue());
    ClickNext();  // licence -> options
    ASSERT_EQ(probe->step(), kStepOptions);
    Click(probe->startMenuCheck());
    ASSERT_TRUE(probe->startMenuCheck()->GetValue());
    ClickNext();  // Install

    // The page stays on the installing step once the work is done, so its log and gauge can be
    // read before the next click.
    ASSERT_EQ(probe->step(), kStepInstalling);
    EXPECT_EQ(NativeText(probe->log()), expected_log::WholeInstallation<std::wstring>());
    EXPECT_EQ(probe->gauge()->GetValue(), 4);
    const std::wstring folder = L"c:\\Program Files\\ZELTRIX-100";
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both whole images on a mismatch.
    EXPECT_TRUE(ReadBytes(folder + L"\\ZELTRIX-100.exe") == CarriedAppImage());
    // No click touched the desktop box, so this link also shows that it starts ticked.
    EXPECT_TRUE(FileExists(DesktopLink()));
    EXPECT_TRUE(FileExists(StartMenuLink()));
    ClickNext();
    ASSERT_EQ(probe->step(), kStepInstalled);
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Finish");
    ClickNext();
    // wxWidgets deletes a destroyed top-level window in idle processing, so the frame has to be
    // checked after this call.
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame) << "Finish closes the wizard";

    NewFrame();
    ClickRadioItem(probe->actionRadio(), "Uninstall");
    ASSERT_EQ(probe->actionRadio()->GetSelection(), 1);
    ClickNext();
    ASSERT_EQ(probe->step(), kStepRemoveConfirm);
    ClickNext();
    ASSERT_EQ(probe->step(), kStepRemoving);
    EXPECT_EQ(NativeText(probe->removeLog()),
              expected_log::WholeRemoval(DesktopLink(), StartMenuLink()));
    EXPECT_EQ(probe->removeGauge()->GetValue(), 4);
    EXPECT_FALSE(DirectoryExists(folder));
    EXPECT_FALSE(FileExists(DesktopLink()));
    EXPECT_FALSE(FileExists(StartMenuLink()));
    ClickNext();
    ASSERT_EQ(probe->step(), kStepRemoved);
    EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->removeDonePanel()});
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Finish");
    ClickNext();
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame);
    // Checked last, so that errors logged in either half count.
    EXPECT_TRUE(log->errors.empty());
}

}  // namespace
