#include "wizard/wizard_steps.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "i18n/accessible_name_tables.h"
#include "wizard/main_frame.h"

namespace {

template <auto member>
wxWindow* Control(const MainFrame& frame) {
    return frame.*member;
}

// Next always leads to `step`.
template <int step>
int To(MainFrame&) {
    return step;
}

// What a progress log says last: how the installation or removal ended.
wxString LastLine(const wxTextCtrl* log) {
    wxString text = log->GetValue();
    text.Replace("\r\n", "\n");
    text.Trim(true);
    return text.AfterLast('\n');
}

using B = ButtonShow;
using S = Spoken;
using P = WindowPart;

}  // namespace

// Defined here, where the frame's members may be named.
struct WizardTables {
    static const WizardPage kPages[];
    static const WizardStepRow kSteps[];
};

const WizardPage WizardTables::kPages[] = {
    {P::kChoicePage,
     &MainFrame::m_choicePanel,
     &MainFrame::m_choiceSizer,
     &MainFrame::m_choiceTitle,
     {&MainFrame::m_choiceText1, &MainFrame::m_choiceText2},
     {S::kTitle, S::kText1, S::kText2},
     nullptr,
     {}},
    {P::kWelcomePage,
     &MainFrame::m_welcomePanel,
     &MainFrame::m_welcomeSizer,
     &MainFrame::m_welcomeTitle,
     {&MainFrame::m_welcomeText1, &MainFrame::m_welcomeText2},
     {S::kTitle, S::kText1, S::kText2},
     nullptr,
     {}},
    {P::kRemoveConfirmPage,
     &MainFrame::m_removeConfirmPanel,
     &MainFrame::m_removeConfirmSizer,
     &MainFrame::m_removeConfirmTitle,
     {&MainFrame::m_removeConfirmText1},
     {S::kTitle, S::kText1},
     nullptr,
     {}},
    {P::kLicencePage,
     &MainFrame::m_licensePanel,
     &MainFrame::m_licenseSizer,
     &MainFrame::m_licenseTitle,
     {&MainFrame::m_licenseText1, &MainFrame::m_licenseText2},
     {S::kTitle, S::kText1, S::kText2},
     nullptr,
     {{Control<&MainFrame::m_licenseTextCtrl>, &kLicenseTitle, Control<&MainFrame::m_licenseTitle>},
      {Control<&MainFrame::m_acceptCheck>, &kAcceptText, Control<&MainFrame::m_acceptText>}}},
    {P::kOptionsPage,
     &MainFrame::m_optionsPanel,
     &MainFrame::m_optionsSizer,
     &MainFrame::m_optionsTitle,
     {&MainFrame::m_optionsText1},
     {S::kTitle, S::kReport, S::kText1},
     // The folder field's name and the folder it holds.
     [](const MainFrame& f) { return f.Text(kFolderFieldName) + " " + f.m_dirText->GetValue(); },
     {{Control<&MainFrame::m_dirText>, &kFolderFieldName, nullptr},
      {Control<&MainFrame::m_desktopCheck>, &kDesktopCheck, nullptr},
      {Control<&MainFrame::m_startMenuCheck>, &kStartMenuCheck, nullptr}}},
    {P::kInstallPage,
     &MainFrame::m_installPanel,
     &MainFrame::m_installSizer,
     &MainFrame::m_installTitle,
     {&MainFrame::m_installText1},
     {S::kTitle, S::kText1, S::kReport},
     [](const MainFrame& f) { return LastLine(f.m_log); },
     {{Control<&MainFrame::m_log>, &kInstallTitle, Control<&MainFrame::m_installTitle>}}},
    {P::kRemovePage,
     &MainFrame::m_removePanel,
     &MainFrame::m_removeSizer,
     &MainFrame::m_removeTitle,
     {&MainFrame::m_removeText1, &MainFrame::m_removeText2},
     {S::kTitle, S::kText1, S::kReport, S::kText2},
     [](const MainFrame& f) { return LastLine(f.m_removeLog); },
     {{Control<&MainFrame::m_removeLog>, &kRemoveTitle, Control<&MainFrame::m_removeTitle>}}},
    {P::kInstallDonePage,
     &MainFrame::m_installDonePanel,
     &MainFrame::m_installDoneSizer,
     &MainFrame::m_installDoneTitle,
     {&MainFrame::m_installDoneText1, &MainFrame::m_installDoneText2,
      &MainFrame::m_installDoneText3},
     {S::kTitle, S::kText1, S::kText2, S::kText3},
     nullptr,
     {}},
    {P::kInstallFailedPage,
     &MainFrame::m_installFailedPanel,
     &MainFrame::m_installFailedSizer,
     &MainFrame::m_installFailedTitle,
     {&MainFrame::m_installFailedText1, &MainFrame::m_installFailedText2},
     {S::kTitle, S::kReport, S::kText1, S::kText2},
     // Why nothing, or not everything, was installed.
     [](const MainFrame& f) { return f.m_errorText->GetValue(); },
     {{Control<&MainFrame::m_errorText>, &kInstallFailedTitle,
       Control<&MainFrame::m_installFailedTitle>}}},
    {P::kRemoveDonePage,
     &MainFrame::m_removeDonePanel,
     &MainFrame::m_removeDoneSizer,
     &MainFrame::m_removeDoneTitle,
     {&MainFrame::m_removeDoneText1, &MainFrame::m_removeDoneText2},
     {S::kTitle, S::kText1, S::kText2},
     nullptr,
     {}},
};

// clang-format off
const WizardStepRow WizardTables::kSteps[] = {
    // step, name, page, Next's label, Previous, Cancel, licence cleared, work, Next leads, Previous leads
    {kStepChoice, "choice", P::kChoicePage, nullptr, B::kHidden, B::kUnchanged, false, nullptr,
     [](MainFrame& f) {
         switch (f.m_actionRadio->GetSelection()) {
             case 0: return int(kStepWelcome);
             case 1: return int(kStepRemoveConfirm);
             default: return int(kStepChoice);
         }
     },
     kNowhere},
    {kStepWelcome, "welcome", P::kWelcomePage, nullptr, B::kShown, B::kUnchanged, false, nullptr,
     To<kStepLicence>, kStepChoice},
    {kStepRemoveConfirm, "remove-confirm", P::kRemoveConfirmPage, nullptr, B::kShown,
     B::kUnchanged, false, nullptr, To<kStepRemoving>, kStepChoice},
    {kStepLicence, "licence", P::kLicencePage, &kNextButton, B::kShown, B::kUnchanged, true, nullptr,
     [](MainFrame& f) { return f.m_acceptCheck->IsChecked() ? int(kStepOptions) : kNowhere; },
     kStepWelcome},
    {kStepOptions, "options", P::kOptionsPage, &kInstallButton, B::kUnchanged, B::kUnchanged,
     false, nullptr,
     // A failed check shows its reasons on the failed page instead of doing nothing.
     [](MainFrame& f) { return f.CheckInstallDir() ? int(kStepInstalling) : int(kStepCheckFailed); },
     kStepLicence},
    {kStepInstalling, "installing", P::kInstallPage, &kNextButton, B::kHidden, B::kHidden, false,
     &MainFrame::RunInstallation,
     // Any failed action left its line in m_errorText: never report that as a success.
     [](MainFrame& f) {
         return f.m_errorText->IsEmpty() ? int(kStepInstalled) : int(kStepInstallFailed);
     },
     kNowhere},
    {kStepRemoving, "removing", P::kRemovePage, &kNextButton, B::kHidden, B::kHidden, false,
     &MainFrame::RunRemoval, To<kStepRemoved>, kNowhere},
    {kStepInstalled, "installed", P::kInstallDonePage, &kFinishButton, B::kUnchanged,
     B::kUnchanged, false, nullptr, To<kEndWizard>, kNowhere},
    {kStepCheckFailed, "not-installed", P::kInstallFailedPage, &kFinishButton, B::kHidden,
     B::kHidden, false, nullptr, To<kEndWizard>, kNowhere},
    {kStepRemoved, "removed", P::kRemoveDonePage, &kFinishButton, B::kUnchanged, B::kUnchanged,
     false, nullptr, To<kEndWizard>, kNowhere},
    {kStepInstallFailed, "install-failed", P::kInstallFailedPage, &kFinishButton, B::kHidden,
     B::kHidden, false, nullptr, To<kEndWizard>, kNowhere},
};
// clang-format on

const WindowPart kPagesSideBySide[10] = {
    P::kWelcomePage,      P::kLicencePage,     P::kOptionsPage,
    P::kInstallPage,      P::kInstallDonePage, P::kInstallFailedPage,
    P::kChoicePage,       P::kRemovePage,      P::kRemoveConfirmPage,
    P::kRemoveDonePage,
};

const WizardStepRow* FindWizardStep(int step) {
    for (const WizardStepRow& row : WizardTables::kSteps) {
        if (row.step == step) {
            return &row;
        }
    }
    return nullptr;
}

const WizardPage* FindWizardPage(WindowPart part) {
    for (const WizardPage& page : WizardTables::kPages) {
        if (page.part == part) {
            return &page;
        }
    }
    return nullptr;
}
