#ifndef ZELTRIX_WIZARD_MAIN_FRAME_H
#define ZELTRIX_WIZARD_MAIN_FRAME_H

#include <functional>

#include <wx/frame.h>

#include "i18n/language_tables.h"
#include "wizard/control_ids.h"
#include "wizard/wizard_steps.h"

namespace install {
class Installer;
class Progress;
}  // namespace install

class BusyWindow;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxDPIChangedEvent;
class wxGauge;
class wxPanel;
class wxRadioBox;
class wxScrolledWindow;
class wxStaticBitmap;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

/// The wizard's one window: every page, the step driver, and the installation and removal actions
/// that hand the controls' values to the installer (install/installer.h).
class MainFrame : public wxFrame {
  public:
    MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size, long style);
    // The pages alone, in English, the first one shown, with none of the wizard's own doing
    // around them: no accessible names, no keyboard chain, no step. The benchmarks' floor;
    // `mark`, when given, is called with a name after each part.
    struct PagesOnly {};
    MainFrame(PagesOnly, void (*mark)(const char* part));
    ~MainFrame() override;

    // Window layout
    void CreateControls(wxWindow* parent, bool fit, bool setSizer);

    // Step driver
    void ShowStep(int step);
    void OnNext(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnLogText(wxCommandEvent& event);

    // Language switching
    void OnLanguageBox(wxCommandEvent& event);

    // Installation
    void OnBrowse(wxCommandEvent& event);
    bool CheckInstallDir();
    void CreateInstallDir();
    void WriteApplication();
    void WriteDatabase();

    // Shortcuts
    wxString GetSpecialFolder(int csidl);
    void CreateDesktopLink();
    void CreateStartMenuLink();

    // Removal
    void RemoveInstalledFiles();
    void RemoveInstallDir();
    void RemoveDesktopLink();
    void RemoveStartMenuLink();

  private:
    // The text of a table in the current language, converted the moment it goes on a control.
    wxString Text(const LanguageTable& table) const { return wxString(table[m_language]); }

    // Before the controls: English, the icon, the title, the white background.
    void DressFrame();
    // The installer for the folder the text field holds now, reporting to `progress`.
    install::Installer InstallerFor(install::Progress& progress) const;
    // Given `place`, the fitted window goes where it puts a window of the new size, in one move.
    void FitToLayout(const std::function<wxPoint(const wxSize&)>& place = nullptr);
    // The work of steps 6 and 7, while the window is busy.
    void RunInstallation();
    void RunRemoval();
    // The picture made at `size` (pixels), its column scrolled in steps of `step` pixels.
    void ScalePicture(const wxSize& size, int step);
    // The window went onto a screen of another scale.
    void OnDpiChanged(wxDPIChangedEvent& event);
#ifdef _WIN32
    // Keeps the rectangle that WM_DPICHANGED suggests, which wx's event does not carry, and
    // handles a change told while one is handled after it.
    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;
#endif
    // Closes the frame and makes sure the event loop gets round to destroying it.
    void CloseWizard(bool force);
    // What assistive technology reads; again after every language change.
    void NameControls();
    // Has a screen reader speak the page of `step`: its title, its text, what it reports.
    void AnnouncePage(int step);

    wxStaticText* m_welcomeTitle;
    wxStaticText* m_welcomeText1;
    wxStaticText* m_welcomeText2;
    wxPanel* m_welcomePanel;
    wxStaticBoxSizer* m_welcomeSizer;
    wxStaticText* m_aboutText;
    wxStaticBoxSizer* m_buttonSizer;
    wxButton* m_nextButton;
    wxButton* m_cancelButton;
    wxButton* m_previousButton;
    wxCheckBox* m_acceptCheck;
    wxPanel* m_licensePanel;
    wxStaticText* m_licenseTitle;
    wxStaticText* m_licenseText1;
    wxStaticText* m_acceptText;
    wxStaticText* m_licenseText2;
    wxTextCtrl* m_licenseTextCtrl;
    wxStaticBoxSizer* m_licenseSizer;
    wxButton* m_browseButton;
    wxTextCtrl* m_dirText;
    wxPanel* m_optionsPanel;
    wxCheckBox* m_desktopCheck;
    wxCheckBox* m_startMenuCheck;
    wxStaticText* m_optionsTitle;
    wxStaticText* m_optionsText1;
    wxStaticBoxSizer* m_optionsSizer;
    wxPanel* m_installDonePanel;
    wxStaticText* m_installDoneTitle;
    wxStaticText* m_installDoneText1;
    wxStaticText* m_installDoneText2;
    wxStaticText* m_installDoneText3;
    wxStaticBoxSizer* m_installDoneSizer;
    wxTextCtrl* m_log;
    wxPanel* m_installPanel;
    wxGauge* m_gauge;
    wxStaticText* m_installTitle;
    wxStaticText* m_installText1;
    wxStaticBoxSizer* m_installSizer;
    wxTextCtrl* m_errorText;
    wxPanel* m_installFailedPanel;
    wxStaticText* m_installFailedTitle;
    wxStaticText* m_installFailedText1;
    wxStaticText* m_installFailedText2;
    wxStaticBoxSizer* m_installFailedSizer;
    wxPanel* m_choicePanel;
    wxStaticText* m_choiceTitle;
    wxStaticText* m_choiceText1;
    wxStaticText* m_choiceText2;
    wxStaticBoxSizer* m_choiceSizer;
    wxRadioBox* m_languageRadio;
    wxRadioBox* m_actionRadio;
    wxPanel* m_removePanel;
    wxGauge* m_removeGauge;
    wxTextCtrl* m_removeLog;
    wxStaticText* m_removeTitle;
    wxStaticText* m_removeText1;
    wxStaticText* m_removeText2;
    wxStaticBoxSizer* m_removeSizer;
    wxPanel* m_removeConfirmPanel;
    wxStaticText* m_removeConfirmTitle;
    wxStaticText* m_removeConfirmText1;
    wxStaticBoxSizer* m_removeConfirmSizer;
    wxPanel* m_removeDonePanel;
    wxStaticText* m_removeDoneTitle;
    wxStaticText* m_removeDoneText1;
    wxStaticText* m_removeDoneText2;
    wxStaticBoxSizer* m_removeDoneSizer;
    wxStaticBoxSizer* m_pictureBoxSizer;
    wxBoxSizer* m_pictureSizer;
    wxStaticText* m_productText;
    wxScrolledWindow* m_pictureWindow;
    wxStaticBitmap* m_picture;
    wxBoxSizer* m_pageSizer;
    wxBoxSizer* m_topSizer;

    int m_step;
    int m_language;
    // Where the system suggests the window go on a screen of another scale; empty when it did not.
    wxRect m_suggestedRect;
#ifdef _WIN32
    // A scale change is being handled; one told meanwhile waits in the two below.
    bool m_changingScale = false;
    WXWPARAM m_laterScale = 0;
    wxRect m_laterRect;
#endif
    // Set while the installation or the removal runs.
    BusyWindow* m_busy = nullptr;

    // The pages and steps are described where they name the members they use.
    friend struct WizardTables;
    // Tests look at the controls the way a user does, through the same pointers.
    friend class MainFrameProbe;
    // The page tour walks the window the way the buttons do.
    friend class PageTourGuide;

    wxDECLARE_EVENT_TABLE();
};

#endif  // ZELTRIX_WIZARD_MAIN_FRAME_H
