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

#include "wizard/main_frame.h"

// Reaches the frame's members the way the user sees them: the same controls, nothing copied.
class MainFrameProbe {
  public:
    explicit MainFrameProbe(MainFrame* frame) : f(frame) {}
    MainFrame* f;

    // clang-format off
#define ZELTRIX_PROBE(name) \
    auto name() const { return f->m_##name; }
    ZELTRIX_PROBE(nextButton) ZELTRIX_PROBE(cancelButton) ZELTRIX_PROBE(previousButton)
    ZELTRIX_PROBE(acceptCheck) ZELTRIX_PROBE(dirText) ZELTRIX_PROBE(desktopCheck)
    ZELTRIX_PROBE(startMenuCheck) ZELTRIX_PROBE(log) ZELTRIX_PROBE(gauge)
    ZELTRIX_PROBE(errorText) ZELTRIX_PROBE(removeLog) ZELTRIX_PROBE(removeGauge)
    ZELTRIX_PROBE(actionRadio) ZELTRIX_PROBE(choicePanel) ZELTRIX_PROBE(welcomePanel)
    ZELTRIX_PROBE(removeConfirmPanel) ZELTRIX_PROBE(licensePanel) ZELTRIX_PROBE(optionsPanel)
    ZELTRIX_PROBE(installPanel) ZELTRIX_PROBE(removePanel) ZELTRIX_PROBE(installDonePanel)
    ZELTRIX_PROBE(installFailedPanel) ZELTRIX_PROBE(removeDonePanel) ZELTRIX_PROBE(pageSizer)
    ZELTRIX_PROBE(topSizer) ZELTRIX_PROBE(step)
#undef ZELTRIX_PROBE

    void SetStep(int step) { f->m_step = step; }
    // clang-format on

    // The ten pages in the order of the steps that show them (steps 9 and 11 share one).
    std::vector<wxPanel*> PagesByStep() const;
    // The pages that are shown right now.
    std::vector<wxPanel*> ShownPages() const;
};

// Collects what the wizard and wx report through the log instead of letting dialogs pop up.
class CapturedLog : public wxLog {
  public:
    std::vector<std::wstring> errors;

  protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Warning) {
            errors.push_back(msg.ToStdWstring());
        }
    }
};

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
