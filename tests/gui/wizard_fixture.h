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

#include "wizard/main_frame.h"

void SetPrivateOptAvailable(bool available);
bool PrivateOptAvailable();

// Reaches the frame's members the way the user sees them: the same controls, nothing copied.
class MainFrameProbe {
  public:
    explicit MainFrameProbe(MainFrame* frame) : f(frame) {}
    MainFrame* f;

// clang-format off
#define ZELTRIX_PROBE(name) \
    auto name() const { return f->m_##name; }
    ZELTRIX_PROBE(welcomeTitle)
    ZELTRIX_PROBE(welcomeText1)
    ZELTRIX_PROBE(welcomeText2)
    ZELTRIX_PROBE(welcomePanel)
    ZELTRIX_PROBE(welcomeSizer)
    ZELTRIX_PROBE(aboutText)
    ZELTRIX_PROBE(buttonSizer)
    ZELTRIX_PROBE(nextButton)
    ZELTRIX_PROBE(cancelButton)
    ZELTRIX_PROBE(previousButton)
    ZELTRIX_PROBE(acceptCheck)
    ZELTRIX_PROBE(licensePanel)
    ZELTRIX_PROBE(licenseTitle)
    ZELTRIX_PROBE(licenseText1)
    ZELTRIX_PROBE(acceptText)
    ZELTRIX_PROBE(licenseText2)
    ZELTRIX_PROBE(licenseTextCtrl)
    ZELTRIX_PROBE(licenseSizer)
    ZELTRIX_PROBE(browseButton)
    ZELTRIX_PROBE(dirText)
    ZELTRIX_PROBE(optionsPanel)
    ZELTRIX_PROBE(desktopCheck)
    ZELTRIX_PROBE(startMenuCheck)
    ZELTRIX_PROBE(optionsTitle)
    ZELTRIX_PROBE(optionsText1)
    ZELTRIX_PROBE(optionsSizer)
    ZELTRIX_PROBE(installDonePanel)
    ZELTRIX_PROBE(installDoneTitle)
    ZELTRIX_PROBE(installDoneText1)
    ZELTRIX_PROBE(installDoneText2)
    ZELTRIX_PROBE(installDoneText3)
    ZELTRIX_PROBE(installDoneSizer)
    ZELTRIX_PROBE(log)
    ZELTRIX_PROBE(installPanel)
    ZELTRIX_PROBE(gauge)
    ZELTRIX_PROBE(installTitle)
    ZELTRIX_PROBE(installText1)
    ZELTRIX_PROBE(installSizer)
    ZELTRIX_PROBE(errorText)
    ZELTRIX_PROBE(installFailedPanel)
    ZELTRIX_PROBE(installFailedTitle)
    ZELTRIX_PROBE(installFailedText1)
    ZELTRIX_PROBE(installFailedText2)
    ZELTRIX_PROBE(installFailedSizer)
    ZELTRIX_PROBE(choicePanel)
    ZELTRIX_PROBE(choiceTitle)
    ZELTRIX_PROBE(choiceText1)
    ZELTRIX_PROBE(choiceText2)
    ZELTRIX_PROBE(choiceSizer)
    ZELTRIX_PROBE(languageRadio)
    ZELTRIX_PROBE(actionRadio)
    ZELTRIX_PROBE(removePanel)
    ZELTRIX_PROBE(removeGauge)
    ZELTRIX_PROBE(removeLog)
    ZELTRIX_PROBE(removeTitle)
    ZELTRIX_PROBE(removeText1)
    ZELTRIX_PROBE(removeText2)
    ZELTRIX_PROBE(removeSizer)
    ZELTRIX_PROBE(removeConfirmPanel)
    ZELTRIX_PROBE(removeConfirmTitle)
    ZELTRIX_PROBE(removeConfirmText1)
    ZELTRIX_PROBE(removeConfirmSizer)
    ZELTRIX_PROBE(removeDonePanel)
    ZELTRIX_PROBE(removeDoneTitle)
    ZELTRIX_PROBE(removeDoneText1)
    ZELTRIX_PROBE(removeDoneText2)
    ZELTRIX_PROBE(removeDoneSizer)
    ZELTRIX_PROBE(pictureBoxSizer)
    ZELTRIX_PROBE(pictureSizer)
    ZELTRIX_PROBE(productText)
    ZELTRIX_PROBE(pageSizer)
    ZELTRIX_PROBE(topSizer)
    ZELTRIX_PROBE(step)
    ZELTRIX_PROBE(language)
#undef ZELTRIX_PROBE
    // clang-format on

    void SetStep(int step) {
        f->m_step = step;
    }

    // The ten pages in the order of the steps that show them (steps 9 and 11 share one).
    std::vector<wxPanel*> PagesByStep() const;
    // The pages that are shown right now.
    std::vector<wxPanel*> ShownPages() const;
};

// Collects what the wizard and wx report through the log instead of letting dialogs pop up.
class CapturedLog : public wxLog {
  public:
    std::vector<std::string> errors;

  protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Warning) {
            errors.push_back(msg.ToStdString());
        }
    }
};

// A temporary folder removed with everything in it at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

  private:
    std::string m_path;
};

// One real wizard window, with HOME and the XDG folders pointed at a temporary home that holds
// a desktop and a Start-menu folder, and the wx log captured.
class WizardTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    MainFrame* NewFrame();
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
    wxWeakRef<MainFrame> frame;
    std::unique_ptr<MainFrameProbe> probe;
    CapturedLog* log = nullptr;
    wxLog* previousLog = nullptr;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool IsDir(const std::string& path);
bool Exists(const std::string& path);  // anything, links included, not followed
std::vector<std::string> ListDir(const std::string& path);
std::string Utf8(const wxString& text);

#endif  // ZELTRIX_TESTS_GUI_WIZARD_FIXTURE_H
