#ifndef ZELTRIX_TESTS_WINDOWS_WIZARD_WIZARD_TEST_H
#define ZELTRIX_TESTS_WINDOWS_WIZARD_WIZARD_TEST_H

// The real wizard window on Windows (Wine), its members reached through MainFrameProbe, and the
// shell folders it installs into.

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
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "tests/common/main_frame_probe.h"
#include "tests/common/window_test_helpers.h"
#include "wizard/main_frame.h"

#if !wxUSE_STD_IOSTREAM
// The static wxMSW is built without C++ stream support; GoogleTest's messages and printed values
// get the text as UTF-8.
inline std::ostream& operator<<(std::ostream& out, const wxString& text) {
    return out << text.utf8_string();
}
#endif

using CapturedLog = CapturedLogOf<std::wstring>;

// One real wizard window with the wx log captured. Every test starts and ends without an
// installation in "c:\Program Files" or at the root of drive C: and without the two links.
class WizardTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    MainFrame* NewFrame();
    void CloseFrame();
    // Next as the button sends it, without the mouse.
    void PressNext();
    // Real clicks through the system's input queue, then the events they cause are handled.
    void Click(wxWindow* window);
    void ClickAt(wxWindow* window, const wxPoint& offset);
    void ClickNext() { Click(probe->nextButton()); }
    // Clicks the item of a radio box that carries the label.
    void ClickRadioItem(wxRadioBox* radio, const wxString& label);
    // The native button of the radio box's item that carries the label; null when none shows it.
    static WXHWND RadioItem(wxRadioBox* radio, const wxString& label);
    void Settle();

    static std::wstring Desktop();
    static std::wstring StartMenu();
    static std::wstring DesktopLink() { return Desktop() + L"\\ZELTRIX(100).lnk"; }
    static std::wstring StartMenuLink() { return StartMenu() + L"\\ZELTRIX(100).lnk"; }
    static void RemoveInstallations();
    // The text as the native control holds it; wxMSW's GetValue turns its "\r\n" into "\n".
    static std::wstring NativeText(wxTextCtrl* text);

    wxWeakRef<MainFrame> frame;
    std::unique_ptr<MainFrameProbe> probe;
    CapturedLog* log = nullptr;
    wxLog* previousLog = nullptr;
};

#endif  // ZELTRIX_TESTS_WINDOWS_WIZARD_WIZARD_TEST_H
