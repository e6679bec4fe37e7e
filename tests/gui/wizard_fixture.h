#ifndef ZELTRIX_TESTS_GUI_WIZARD_FIXTURE_H
#define ZELTRIX_TESTS_GUI_WIZARD_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "tests/common/main_frame_probe.h"
#include "tests/common/temp_dir.h"
#include "tests/common/window_test_helpers.h"
#include "wizard/main_frame.h"

// Empty when the test process has its own /opt, otherwise why not; skips say it.
void SetPrivateOptFailure(const std::string& failure);
bool PrivateOptAvailable();
const std::string& PrivateOptFailure();
// Says in the test output that one case of the running test did not run, and why. In the strict
// run (ZELTRIX_STRICT_TESTS=1 in the environment) it fails the test instead.
void NoteCaseSkipped(const std::string& what, const std::string& why);
// After a table of `cases`: when NoteCaseSkipped skipped every one, the test reports itself
// skipped, as it has checked nothing.
#define SKIP_IF_EVERY_CASE_SKIPPED(cases)                                                 \
    do {                                                                                  \
        if (CasesSkippedInThisTest() == (cases)) {                                        \
            GTEST_SKIP() << "every case skipped";                                         \
        }                                                                                 \
    } while (0)
size_t CasesSkippedInThisTest();

using CapturedLog = CapturedLogOf<std::string>;

// One real wizard window, with HOME and the XDG folders pointed at a temporary home that holds
// a desktop and a Start-menu folder, and the wx log captured.
class WizardTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    MainFrame* NewFrame();
    // The window opened with the test's own parent folder chosen to install into, never a real
    // one.
    MainFrame* NewFrameInstallingToTemp();
    // Next pressed as its click presses it, without the X server.
    void PressNext();
    // A fresh start within one test: new home, new window.
    void Restart() {
        TearDown();
        SetUp();
    }
    // Real clicks through the X server, then the events they cause are handled.
    void Click(wxWindow* window);
    void ClickAt(wxWindow* window, const wxPoint& offset);
    void ClickNext() { Click(probe->nextButton()); }
    void Settle();
    // Walks by real clicks from the choice page to the options page.
    void GoToOptions();

    std::unique_ptr<TempDir> home;
    std::string desktop;
    std::string startMenu;
    std::unique_ptr<TempDir> parent;  // a parent folder to install into, made for each test
    wxWeakRef<MainFrame> frame;
    std::unique_ptr<MainFrameProbe> probe;
    CapturedLog* log = nullptr;
    wxLog* previousLog = nullptr;
};

// A wizard test that installs into or removes from /opt/ZELTRIX-100: it skips, saying why, where
// no private /opt could be had, and it starts and ends with no installation folder there.
class OptFolderTest : public WizardTest {
  protected:
    void SetUp() override;
    void TearDown() override;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool IsDir(const std::string& path);
bool Exists(const std::string& path);  // anything, links included, not followed
std::vector<std::string> ListDir(const std::string& path);
std::string Utf8(const wxString& text);
// Picks an item as the radio box does when clicked: selection first, then its event.
void ChooseRadioItem(wxRadioBox* radio, int item);

#endif  // ZELTRIX_TESTS_GUI_WIZARD_FIXTURE_H
