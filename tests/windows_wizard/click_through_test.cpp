// The whole wizard walked by real mouse clicks: install into "c:\Program Files", then a new
// wizard that removes it again.

#include <wx/app.h>

#include "windows_files.h"
#include "wizard_test.h"

namespace {

using ClickThroughTest = WizardTest;

TEST_F(ClickThroughTest, InstallThenRemove) {
    NewFrame();
    ClickNext();  // choice -> welcome
    ASSERT_EQ(probe->step(), 2);
    ClickNext();  // welcome -> licence
    ASSERT_EQ(probe->step(), 4);
    Click(probe->acceptCheck());
    ASSERT_TRUE(probe->acceptCheck()->GetValue());
    ClickNext();  // licence -> options
    ASSERT_EQ(probe->step(), 5);
    Click(probe->startMenuCheck());
    ASSERT_TRUE(probe->startMenuCheck()->GetValue());
    ClickNext();  // Install

    ASSERT_EQ(probe->step(), 6);
    EXPECT_EQ(NativeText(probe->log()),
              L"Directory ZELTRIX-100 created \r\n"
              L"File copied : ZELTRIX-100.exe (666560)\r\n"
              L"File copied : sqlite.db (16384)\r\n"
              L"Desktop shortcut created (0) !!\r\n"
              L"Startmenu shortcut created (0) !!\r\n"
              L"\r\n Installation finished !\r\n");
    EXPECT_EQ(probe->gauge()->GetValue(), 4);
    const std::wstring folder = L"c:\\Program Files\\ZELTRIX-100";
    EXPECT_TRUE(ReadBytes(folder + L"\\ZELTRIX-100.exe") == CarriedAppImage());
    EXPECT_TRUE(FileExists(DesktopLink()));
    EXPECT_TRUE(FileExists(StartMenuLink()));
    ClickNext();
    ASSERT_EQ(probe->step(), 8);
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Finish");
    ClickNext();
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame) << "Finish closes the wizard";

    NewFrame();
    ClickRadioItem(probe->actionRadio(), "Uninstall");
    ASSERT_EQ(probe->actionRadio()->GetSelection(), 1);
    ClickNext();
    ASSERT_EQ(probe->step(), 3);
    ClickNext();
    ASSERT_EQ(probe->step(), 7);
    const std::wstring filesRemoved =
        L"File ZELTRIX-100.exe removed \r\n"
        L"File ZELTRIX-100.txt not existing \r\n"
        L"File sqlite.db removed \r\n"
        L"Directory ZELTRIX-100 removed \r\n";
    const std::wstring linksRemoved =
        L"File " + DesktopLink() + L" removed !\r\nFile " + StartMenuLink() + L" removed !\r\n";
    EXPECT_EQ(NativeText(probe->removeLog()),
              filesRemoved + linksRemoved + L"\r\n Removal completed !\r\n");
    EXPECT_EQ(probe->removeGauge()->GetValue(), 4);
    EXPECT_FALSE(DirectoryExists(folder));
    EXPECT_FALSE(FileExists(DesktopLink()));
    EXPECT_FALSE(FileExists(StartMenuLink()));
    ClickNext();
    ASSERT_EQ(probe->step(), 10);
    EXPECT_EQ(probe->ShownPages(), std::vector<wxPanel*>{probe->removeDonePanel()});
    EXPECT_EQ(probe->nextButton()->GetLabel(), "Finish");
    ClickNext();
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(frame);
    EXPECT_TRUE(log->errors.empty());
}

}  // namespace
