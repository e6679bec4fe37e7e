/*
 * Carries a change of language through the whole wizard window in one pass. The radio box's
 * selection becomes the current slot, the controls of each part get their text from that slot, and
 * each sizer is laid out once its own texts are in. What depends on the new texts and sizes comes
 * last: control names, window fit, radio item widths and the page announcement.
 */
#include "wizard/main_frame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "wizard/text_fit.h"

// Puts back the same texts in the same order as kRelabelling lists them, but names each control
// itself and does not read that list. All ten pages are relabelled, not just the one m_step stands
// on.
void MainFrame::OnLanguageBox(wxCommandEvent&) {
    const int selection = m_languageRadio->GetSelection();
    // wxWidgets reports "no selection" as -1, so -1 and 5 both give slot 0 (Dutch), while 1 stays
    // 1. The Text calls below pass only a table, so the slot has to be stored before them.
    m_language = (selection >= 0 && selection < kLanguageSlots) ? selection : 0;

    m_choiceTitle->SetLabel(Text(kChoiceTitle));
    m_choiceText1->SetLabel(Text(kChoiceText1));
    m_choiceText2->SetLabel(Text(kChoiceText2));
    m_languageRadio->SetString(0, Text(kLanguageDutch));
    m_languageRadio->SetString(1, Text(kLanguageEnglish));
    m_languageRadio->SetLabel(Text(kLanguageLabel));
    m_languageRadio->Refresh(true);
    m_actionRadio->SetString(0, Text(kActionInstall));
    m_actionRadio->SetString(1, Text(kActionUninstall));
    m_actionRadio->SetLabel(Text(kActionLabel));
    m_actionRadio->Refresh(true);
    m_choiceSizer->Layout();

    m_welcomeTitle->SetLabel(Text(kWelcomeTitle));
    m_welcomeText1->SetLabel(Text(kWelcomeText1));
    m_welcomeText2->SetLabel(Text(kWelcomeText2));
    SetTitle(Text(kFrameTitle));
    m_welcomeSizer->Layout();

    m_removeConfirmTitle->SetLabel(Text(kRemoveConfirmTitle));
    m_removeConfirmText1->SetLabel(Text(kRemoveConfirmText1));
    m_removeConfirmSizer->Layout();

    m_licenseTitle->SetLabel(Text(kLicenseTitle));
    m_licenseText1->SetLabel(Text(kLicenseText1));
    // SetValue replaces the whole contents and also sends a text event, which ChangeValue would
    // not.
    m_licenseTextCtrl->SetValue(Text(kLicenseAgreement));
    m_acceptText->SetLabel(Text(kAcceptText));
    m_licenseText2->SetLabel(Text(kLicenseText2));
    m_licenseSizer->Layout();

    m_optionsTitle->SetLabel(Text(kOptionsTitle));
    m_optionsText1->SetLabel(Text(kOptionsText1));
    m_desktopCheck->SetLabel(Text(kDesktopCheck));
    m_startMenuCheck->SetLabel(Text(kStartMenuCheck));
    m_browseButton->SetLabel(Text(kBrowseButton));
    m_optionsSizer->Layout();

    // The progress boxes keep the label they were created with.
    m_installTitle->SetLabel(Text(kInstallTitle));
    m_installText1->SetLabel(Text(kInstallText1));
    m_installSizer->Layout();

    m_removeTitle->SetLabel(Text(kRemoveTitle));
    m_removeText1->SetLabel(Text(kRemoveText1));
    m_removeText2->SetLabel(Text(kRemoveText2));
    m_removeSizer->Layout();

    m_installDoneTitle->SetLabel(Text(kInstallDoneTitle));
    m_installDoneText1->SetLabel(Text(kInstallDoneText1));
    m_installDoneText2->SetLabel(Text(kInstallDoneText2));
    m_installDoneText3->SetLabel(Text(kInstallDoneText3));
    m_installDoneSizer->Layout();

    m_installFailedTitle->SetLabel(Text(kInstallFailedTitle));
    m_installFailedText1->SetLabel(Text(kInstallFailedText1));
    m_installFailedText2->SetLabel(Text(kInstallFailedText2));
    m_installFailedSizer->Layout();

    m_removeDoneTitle->SetLabel(Text(kRemoveDoneTitle));
    m_removeDoneText1->SetLabel(Text(kRemoveDoneText1));
    m_removeDoneText2->SetLabel(Text(kRemoveDoneText2));
    m_removeDoneSizer->Layout();

    m_previousButton->SetLabel(Text(kPreviousButton));
    // Goes back to "Next" whatever step is showing; kInstallButton and kFinishButton are not used
    // here.
    m_nextButton->SetLabel(Text(kNextButton));
    m_cancelButton->SetLabel(Text(kCancelButton));
    m_aboutText->SetLabel(Text(kAboutText));
    m_buttonSizer->Layout();

    m_productText->SetLabel(Text(kProductText));

    NameControls();
    FitToLayout();
    // Only now are the radio boxes as wide as they will be.
    RefitRadioItems(m_languageRadio);
    RefitRadioItems(m_actionRadio);
    AnnouncePage(m_step);
}
