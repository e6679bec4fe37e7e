// The whole wizard walked by real mouse clicks: install, then a new wizard that removes.

#include "wizard_fixture.h"

#include <wx/app.h>
#include <wx/dirdlg.h>

#include "payload/payload.h"
#include "tests/common/carried_files.h"
#include "tests/common/expected_logs.h"

namespace {

// Walks one wizard through an installation and a second one through the removal, checking pages,
// logs, gauges and the files on disk as it goes. The clicks go to the controls that the probe
// exposes, and the probe also reads back what they show. Both halves sit in one test because the
// removal needs the files and links that the installation has just written. The paths under /opt
// are fixed, so the test is skipped when no private /opt can be had.
class ClickThroughTest : public WizardTest {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns at once, so the base SetUp runs only when the test body will.
        if (!PrivateOptAvailable()) {
            GTEST_SKIP() << "installs into /opt: needs a private /opt: " << PrivateOptFailure();
        }
        WizardTest::SetUp();
    }
};

// The explicit size keeps zero bytes as content; a file that is shorter or longer than the data is
// unequal.
bool SameAs(const std::string& file, const unsigned char* data, std::size_t size) {
    const std::string content = ReadFile(file);
    return content == std::string(reinterpret_cast<const char*>(data), size);
}

TEST_F(ClickThroughTest, InstallThenRemove) {
    NewFrame();
    GoToOptions();
    ASSERT_EQ(probe->step(), kStepOptions);
    Click(probe->startMenuCheck());
    ASSERT_TRUE(probe->startMenuCheck()->GetValue());
    ClickNext();  // Install

    ASSERT_EQ(probe->step(), kStepInstalling);
    const std::string desktopLink = desktop + "/ZELTRIX(100).desktop";
    const std::string startMenuLink = startMenu + "/ZELTRIX(100).desktop";
    EXPECT_EQ(Utf8(probe->log()->GetValue()), expected_log::WholeInstallation<std::string>());
    EXPECT_EQ(probe->gauge()->GetValue(), 4);
    EXPECT_EQ(probe->gauge()->GetRange(), 4);
    EXPECT_FALSE(probe->previousButton()->IsShown());
    EXPECT_FALSE(probe->cancelButton()->IsShown());

    EXPECT_TRUE(ReadFile("/opt/ZELTRIX-100/ZELTRIX-100.exe") == CarriedAppImage());
    EXPECT_TRUE(SameAs("/opt/ZELTRIX-100/sqlite.db", kProfileDbImage, kProfileDbImageSize));
    EXPECT_TRUE(Exists(desktopLink));
    EXPECT_TRUE(Exists(startMenuLink));

    ClickNext();
    EXPECT_EQ(probe->step(), kStepInstalled);
    EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->installDonePanel()});
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Finish");
    ClickNext();
    // wx deletes a closed frame in idle handling, so frame can be checked only after this call.
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame) << "Finish closes the wizard";

    NewFrame();
    // "Uninstall" stands right after "Install": past its round button, its label and a gap.
    const int installWidth = probe->actionRadio()->GetTextExtent("Install").x;
    // Three fifths of the height lies below the box's own title: a height of 50 gives y = 30.
    ClickAt(probe->actionRadio(),
            wxPoint(installWidth + 50, probe->actionRadio()->GetSize().y * 3 / 5));
    // Stops here if the click missed, since Next would otherwise lead into a second installation.
    ASSERT_EQ(probe->actionRadio()->GetSelection(), 1);
    ClickNext();
    ASSERT_EQ(probe->step(), kStepRemoveConfirm);
    ClickNext();
    ASSERT_EQ(probe->step(), kStepRemoving);
    EXPECT_EQ(Utf8(probe->removeLog()->GetValue()),
              expected_log::WholeRemoval(desktopLink, startMenuLink));
    EXPECT_EQ(probe->removeGauge()->GetValue(), 4);
    EXPECT_FALSE(Exists("/opt/ZELTRIX-100"));
    EXPECT_FALSE(Exists(desktopLink));
    EXPECT_FALSE(Exists(startMenuLink));
    ClickNext();
    EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->removeDonePanel()});
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Finish");
    ClickNext();
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame);
    EXPECT_TRUE(log->errors.empty());
}

}  // namespace
