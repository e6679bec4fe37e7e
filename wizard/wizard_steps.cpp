/*
 * Holds the wizard's flow as two constant tables, one of pages and one of steps, with a lookup for
 * each. On Next, the frame finds the row of its current step, calls that row's function to read
 * the deciding controls, and then shows the step it returns, whose row names the page, the button
 * states and any work to run. Steps and pages are separate because two steps, a failed folder
 * check and a failed installation, share one page. Nothing here changes at run time: the current
 * step is kept in the frame, and the tables reach its controls through member pointers.
 */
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

// Turns a member pointer into a plain function, so that controls of different classes fit the one
// FrameControl type in the tables. The member is read at each call, not when the table is built.
template <auto member>
wxWindow* Control(const MainFrame& frame) {
    // The conversion to wxWindow* needs the control's full class, so its wx header must be
    // included above.
    return frame.*member;
}

// Next always leads to `step`.
template <int step>
int To(MainFrame&) {
    // Also serves kEndWizard, which OnNext tests for before it takes the number as a step.
    return step;
}

// What a progress log says last: how the installation or removal ended.
wxString LastLine(const wxTextCtrl* log) {
    wxString text = log->GetValue();
    // Line ends are made alike first, so that the search below has a single character to look for.
    text.Replace("\r\n", "\n");
    // Without this, a log ending in a line break would give an empty last line: "A\nB\n" becomes
    // "A\nB", and the result is "B". A log of one line has no break left and is returned whole.
    text.Trim(true);
    return text.AfterLast('\n');
}

using B = ButtonShow;
using S = Spoken;
using P = WindowPart;

}  // namespace

// Defined here, where the frame's members may be named.
struct WizardTables {
    // The array sizes come from the initialisers below, so the loops in the two lookups compile
    // only after those definitions.
    static const WizardPage kPages[];
    static const WizardStepRow kSteps[];
};

// A member of the frame, as the tables name it.
#define M(member) &MainFrame::m_##member

// clang-format off
const WizardPage WizardTables::kPages[] = {
    // page, panel, sizer, title, texts; spoken in reading order, the report; screen-reader names
    {P::kChoicePage, M(choicePanel), M(choiceSizer), M(choiceTitle),
     {M(choiceText1), M(choiceText2)}, {S::kTitle, S::kText1, S::kText2}, nullptr, {}},
    {P::kWelcomePage, M(welcomePanel), M(welcomeSizer), M(welcomeTitle),
     {M(welcomeText1), M(welcomeText2)}, {S::kTitle, S::kText1, S::kText2}, nullptr, {}},
    {P::kRemoveConfirmPage, M(removeConfirmPanel), M(removeConfirmSizer), M(removeConfirmTitle),
     {M(removeConfirmText1)}, {S::kTitle, S::kText1}, nullptr, {}},
    {P::kLicencePage, M(licensePanel), M(licenseSizer), M(licenseTitle),
     {M(licenseText1), M(licenseText2)}, {S::kTitle, S::kText1, S::kText2}, nullptr,
     {{Control<M(licenseTextCtrl)>, &kLicenseTitle, Control<M(licenseTitle)>},
      {Control<M(acceptCheck)>, &kAcceptText, Control<M(acceptText)>}}},
    {P::kOptionsPage, M(optionsPanel), M(optionsSizer), M(optionsTitle), {M(optionsText1)},
     {S::kTitle, S::kReport, S::kText1},
     // The folder field's name and the folder it holds.
     [](const MainFrame& f) { return f.Text(kFolderFieldName) + " " + f.m_dirText->GetValue(); },
     {{Control<M(dirText)>, &kFolderFieldName, nullptr},
      {Control<M(desktopCheck)>, &kDesktopCheck, nullptr},
      {Control<M(startMenuCheck)>, &kStartMenuCheck, nullptr}}},
    {P::kInstallPage, M(installPanel), M(installSizer), M(installTitle), {M(installText1)},
     {S::kTitle, S::kText1, S::kReport}, [](const MainFrame& f) { return LastLine(f.m_log); },
     {{Control<M(log)>, &kInstallTitle, Control<M(installTitle)>}}},
    {P::kRemovePage, M(removePanel), M(removeSizer), M(removeTitle),
     {M(removeText1), M(removeText2)}, {S::kTitle, S::kText1, S::kReport, S::kText2},
     [](const MainFrame& f) { return LastLine(f.m_removeLog); },
     {{Control<M(removeLog)>, &kRemoveTitle, Control<M(removeTitle)>}}},
    {P::kInstallDonePage, M(installDonePanel), M(installDoneSizer), M(installDoneTitle),
     {M(installDoneText1), M(installDoneText2), M(installDoneText3)},
     {S::kTitle, S::kText1, S::kText2, S::kText3}, nullptr, {}},
    {P::kInstallFailedPage, M(installFailedPanel), M(installFailedSizer), M(installFailedTitle),
     {M(installFailedText1), M(installFailedText2)}, {S::kTitle, S::kReport, S::kText1, S::kText2},
     // Why nothing, or not everything, was installed.
     [](const MainFrame& f) { return f.m_errorText->GetValue(); },
     {{Control<M(errorText)>, &kInstallFailedTitle, Control<M(installFailedTitle)>}}},
    {P::kRemoveDonePage, M(removeDonePanel), M(removeDoneSizer), M(removeDoneTitle),
     {M(removeDoneText1), M(removeDoneText2)}, {S::kTitle, S::kText1, S::kText2}, nullptr, {}},
};
// clang-format on

#undef M

// clang-format off
const WizardStepRow WizardTables::kSteps[] = {
    // step, name, page, Next's label, Previous, Cancel, licence cleared, work,
    // where Next leads, where Previous leads
    {kStepChoice, "choice", P::kChoicePage, nullptr, B::kHidden, B::kUnchanged, false, nullptr,
     [](MainFrame& f) {
         // The casts to int matter: without them the lambda would return WizardStep and could not
         // become the int function pointer that the row holds.
         switch (f.m_actionRadio->GetSelection()) {
             case 0: return int(kStepWelcome);
             case 1: return int(kStepRemoveConfirm);
             // With neither entry selected, Next shows the choice page again.
             default: return int(kStepChoice);
         }
     },
     kNowhere},
    {kStepWelcome, "welcome", P::kWelcomePage, nullptr, B::kShown, B::kUnchanged, false, nullptr,
     To<kStepLicence>, kStepChoice},
    {kStepRemoveConfirm, "remove-confirm", P::kRemoveConfirmPage, nullptr, B::kShown,
     B::kUnchanged, false, nullptr, To<kStepRemoving>, kStepChoice},
    {kStepLicence, "licence", P::kLicencePage, &kNextButton, B::kShown, B::kUnchanged, true,
     nullptr,
     [](MainFrame& f) { return f.m_acceptCheck->IsChecked() ? int(kStepOptions) : kNowhere; },
     kStepWelcome},
    {kStepOptions, "options", P::kOptionsPage, &kInstallButton, B::kUnchanged, B::kUnchanged,
     false, nullptr,
     // A failed check shows its reasons on the failed page instead of doing nothing.
     [](MainFrame& f) {
         // The check runs when Next is pressed, while the options step is still current. A failure
         // is final: that step hides Previous and Cancel, and its Next closes the wizard.
         return f.CheckInstallDir() ? int(kStepInstalling) : int(kStepCheckFailed);
     },
     kStepLicence},
    {kStepInstalling, "installing", P::kInstallPage, &kNextButton, B::kHidden, B::kHidden, false,
     &MainFrame::RunInstallation,
     // Any failed action left its line in m_errorText: never report that as a success.
     [](MainFrame& f) {
         // Read when Next is pressed, after RunInstallation has returned. RunInstallation clears
         // m_log but not this text, so whatever is in it by then counts as a failure.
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
    P::kWelcomePage,       P::kLicencePage,       P::kOptionsPage, P::kInstallPage,
    P::kInstallDonePage,   P::kInstallFailedPage, P::kChoicePage,  P::kRemovePage,
    P::kRemoveConfirmPage, P::kRemoveDonePage,
};

// Compares step numbers instead of indexing, so the order of the rows is free, and kNowhere or
// kEndWizard simply finds no row. Were a step listed twice, the first row would win.
const WizardStepRow* FindWizardStep(int step) {
    for (const WizardStepRow& row : WizardTables::kSteps) {
        if (row.step == step) {
            // Points into the constant table, so it stays valid while the program runs and is not
            // the caller's to delete.
            return &row;
        }
    }
    return nullptr;
}

// ShowStep uses the result without a null test, so each page named in a step row or in
// kPagesSideBySide must have its row in kPages. A new page therefore needs an entry in both
// arrays, and the count of ten raised.
const WizardPage* FindWizardPage(WindowPart part) {
    for (const WizardPage& page : WizardTables::kPages) {
        if (page.part == part) {
            return &page;
        }
    }
    return nullptr;
}
