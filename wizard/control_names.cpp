#include "wizard/main_frame.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <initializer_list>

#include "i18n/accessible_name_tables.h"
#include "wizard/accessibility.h"

// Buttons, radio items and the shortcut boxes are read by their own labels. The acceptance box
// has none of its own, the folder field and the read-only texts have no words beside them that
// say what they are: they are named here, in the current language.
void MainFrame::NameControls() {
    ForgetGuessedAccessibleLabels(this);
    SetAccessibleName(m_licenseTextCtrl, Text(kLicenseTitle), m_licenseTitle);
    SetAccessibleName(m_acceptCheck, Text(kAcceptText), m_acceptText);
    SetAccessibleName(m_dirText, Text(kFolderFieldName), nullptr);
    SetAccessibleName(m_desktopCheck, Text(kDesktopCheck), nullptr);
    SetAccessibleName(m_startMenuCheck, Text(kStartMenuCheck), nullptr);
    SetAccessibleName(m_log, Text(kInstallTitle), m_installTitle);
    SetAccessibleName(m_removeLog, Text(kRemoveTitle), m_removeTitle);
    SetAccessibleName(m_errorText, Text(kInstallFailedTitle), m_installFailedTitle);
}

namespace {

// One announcement from the page's pieces in reading order; a piece that ends without a stop gets
// one, so that the reader pauses between title and text.
wxString Sentences(std::initializer_list<wxString> pieces) {
    wxString words;
    for (wxString piece : pieces) {
        piece.Replace("\r\n", " ");
        piece.Replace("\n", " ");
        piece.Trim(true).Trim(false);
        if (piece.empty()) {
            continue;
        }
        if (!words.empty()) {
            words += " ";
        }
        words += piece;
        if (!wxString(".!?:").Contains(piece.Last())) {
            words += ".";
        }
    }
    return words;
}

// What a progress log says last: how the installation or removal ended.
wxString LastLine(const wxTextCtrl* log) {
    wxString text = log->GetValue();
    text.Replace("\r\n", "\n");
    text.Trim(true);
    return text.AfterLast('\n');
}

}  // namespace

// The focus stays where it is (on Next after a step, on the language box after a language change),
// so that Enter and Tab keep working as before; the page is spoken on top of it, the words being
// those drawn on the page, in the order they stand.
void MainFrame::AnnouncePage(int step) {
    wxString words;
    switch (step) {
        case kStepChoice:
            words = Sentences(
                {m_choiceTitle->GetLabel(), m_choiceText1->GetLabel(), m_choiceText2->GetLabel()});
            break;
        case kStepWelcome:
            words = Sentences({m_welcomeTitle->GetLabel(), m_welcomeText1->GetLabel(),
                               m_welcomeText2->GetLabel()});
            break;
        case kStepRemoveConfirm:
            words = Sentences({m_removeConfirmTitle->GetLabel(), m_removeConfirmText1->GetLabel()});
            break;
        case kStepLicence:
            words = Sentences({m_licenseTitle->GetLabel(), m_licenseText1->GetLabel(),
                               m_licenseText2->GetLabel()});
            break;
        case kStepOptions:
            words = Sentences({m_optionsTitle->GetLabel(),
                               Text(kFolderFieldName) + " " + m_dirText->GetValue(),
                               m_optionsText1->GetLabel()});
            break;
        case kStepInstalling:
            words = Sentences(
                {m_installTitle->GetLabel(), m_installText1->GetLabel(), LastLine(m_log)});
            break;
        case kStepRemoving:
            words = Sentences({m_removeTitle->GetLabel(), m_removeText1->GetLabel(),
                               LastLine(m_removeLog), m_removeText2->GetLabel()});
            break;
        case kStepInstalled:
            words = Sentences({m_installDoneTitle->GetLabel(), m_installDoneText1->GetLabel(),
                               m_installDoneText2->GetLabel(), m_installDoneText3->GetLabel()});
            break;
        case kStepCheckFailed:
        case kStepInstallFailed:
            words = Sentences({m_installFailedTitle->GetLabel(), m_errorText->GetValue(),
                               m_installFailedText1->GetLabel(), m_installFailedText2->GetLabel()});
            break;
        case kStepRemoved:
            words = Sentences({m_removeDoneTitle->GetLabel(), m_removeDoneText1->GetLabel(),
                               m_removeDoneText2->GetLabel()});
            break;
        default:
            return;
    }
    AnnounceToScreenReader(this, words);
}
