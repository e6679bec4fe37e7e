#ifndef ZELTRIX_TESTS_COMMON_STEP_TABLE_H
#define ZELTRIX_TESTS_COMMON_STEP_TABLE_H

// What ShowStep shows for each step on a window just opened on the choice step: the page, the
// Next button's label and whether Previous and Cancel are shown. The same on every platform.

#include "wizard/wizard_steps.h"

struct StepLook {
    WizardStep step;
    WindowPart page;
    const char* next;
    bool previous;
    bool cancel;
};

inline constexpr StepLook kStepLooks[] = {
    {kStepChoice, WindowPart::kChoicePage, "Next", false, true},
    {kStepWelcome, WindowPart::kWelcomePage, "Next", true, true},
    {kStepRemoveConfirm, WindowPart::kRemoveConfirmPage, "Next", true, true},
    {kStepLicence, WindowPart::kLicencePage, "Next", true, true},
    {kStepOptions, WindowPart::kOptionsPage, "Install", false, true},
    {kStepInstalling, WindowPart::kInstallPage, "Next", false, false},
    {kStepRemoving, WindowPart::kRemovePage, "Next", false, false},
    {kStepInstalled, WindowPart::kInstallDonePage, "Finish", false, true},
    {kStepCheckFailed, WindowPart::kInstallFailedPage, "Finish", false, false},
    {kStepRemoved, WindowPart::kRemoveDonePage, "Finish", false, true},
    {kStepInstallFailed, WindowPart::kInstallFailedPage, "Finish", false, false},
};

// The page a step shows, as above.
constexpr WindowPart ExpectedPage(int step) {
    for (const StepLook& look : kStepLooks) {
        if (look.step == step) {
            return look.page;
        }
    }
    return WindowPart::kButtonBar;  // no page: fails any comparison with a page
}

#endif  // ZELTRIX_TESTS_COMMON_STEP_TABLE_H
