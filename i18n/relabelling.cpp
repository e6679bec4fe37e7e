/*
 * Lays out as plain data which text belongs on which control when the language changes. Each row
 * joins a part of the window, a role within that part and the address of a language table. Rows
 * carry no language: whoever walks the list picks the slot, so one list serves them all.
 */
#include "i18n/relabelling.h"

#include <iterator>

namespace {

using P = WindowPart;
using R = TextRole;

}  // namespace

// A role alone does not identify a control, since kTitle occurs on all ten pages; part and role
// together do, and no pair occurs twice. Rows of one part stand together, in the order of
// WindowPart, because a part is laid out after its own texts. Radio items come before their box's
// label, which is the cue to redraw the box. The window title travels with the welcome page.
const Relabelling kRelabelling[] = {
    {P::kChoicePage, R::kTitle, &kChoiceTitle},
    {P::kChoicePage, R::kText1, &kChoiceText1},
    {P::kChoicePage, R::kText2, &kChoiceText2},
    {P::kChoicePage, R::kLanguageItem0, &kLanguageDutch},
    {P::kChoicePage, R::kLanguageItem1, &kLanguageEnglish},
    {P::kChoicePage, R::kLanguageBox, &kLanguageLabel},
    {P::kChoicePage, R::kActionItem0, &kActionInstall},
    {P::kChoicePage, R::kActionItem1, &kActionUninstall},
    {P::kChoicePage, R::kActionBox, &kActionLabel},

    {P::kWelcomePage, R::kTitle, &kWelcomeTitle},
    {P::kWelcomePage, R::kText1, &kWelcomeText1},
    {P::kWelcomePage, R::kText2, &kWelcomeText2},
    {P::kWelcomePage, R::kFrameTitle, &kFrameTitle},

    {P::kRemoveConfirmPage, R::kTitle, &kRemoveConfirmTitle},
    {P::kRemoveConfirmPage, R::kText1, &kRemoveConfirmText1},

    {P::kLicencePage, R::kTitle, &kLicenseTitle},
    {P::kLicencePage, R::kText1, &kLicenseText1},
    {P::kLicencePage, R::kAgreement, &kLicenseAgreement},
    {P::kLicencePage, R::kAcceptText, &kAcceptText},
    {P::kLicencePage, R::kText2, &kLicenseText2},

    {P::kOptionsPage, R::kTitle, &kOptionsTitle},
    {P::kOptionsPage, R::kText1, &kOptionsText1},
    {P::kOptionsPage, R::kDesktopCheck, &kDesktopCheck},
    {P::kOptionsPage, R::kStartMenuCheck, &kStartMenuCheck},
    {P::kOptionsPage, R::kBrowseButton, &kBrowseButton},

    {P::kInstallPage, R::kTitle, &kInstallTitle},
    {P::kInstallPage, R::kText1, &kInstallText1},

    {P::kRemovePage, R::kTitle, &kRemoveTitle},
    {P::kRemovePage, R::kText1, &kRemoveText1},
    {P::kRemovePage, R::kText2, &kRemoveText2},

    {P::kInstallDonePage, R::kTitle, &kInstallDoneTitle},
    {P::kInstallDonePage, R::kText1, &kInstallDoneText1},
    {P::kInstallDonePage, R::kText2, &kInstallDoneText2},
    {P::kInstallDonePage, R::kText3, &kInstallDoneText3},

    {P::kInstallFailedPage, R::kTitle, &kInstallFailedTitle},
    {P::kInstallFailedPage, R::kText1, &kInstallFailedText1},
    {P::kInstallFailedPage, R::kText2, &kInstallFailedText2},

    {P::kRemoveDonePage, R::kTitle, &kRemoveDoneTitle},
    {P::kRemoveDonePage, R::kText1, &kRemoveDoneText1},
    {P::kRemoveDonePage, R::kText2, &kRemoveDoneText2},

    {P::kButtonBar, R::kPreviousButton, &kPreviousButton},
    {P::kButtonBar, R::kNextButton, &kNextButton},
    {P::kButtonBar, R::kCancelButton, &kCancelButton},
    {P::kButtonBar, R::kAboutText, &kAboutText},

    {P::kPictureColumn, R::kProductText, &kProductText},
};
// Comes to 45, and follows the rows by itself. Other files see the array without its bound and
// need this count to walk it.
const std::size_t kRelabellingCount = std::size(kRelabelling);
