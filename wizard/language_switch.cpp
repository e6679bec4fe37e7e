#include "wizard/main_frame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "i18n/relabelling.h"
#include "wizard/text_fit.h"

void MainFrame::OnLanguageBox(wxCommandEvent&) {
    const int selection = m_languageRadio->GetSelection();
    m_language = (selection >= 0 && selection < kLanguageSlots) ? selection : 0;

    // Each text goes on the control its part and role name; hidden pages get theirs too.
    const auto put = [this](const WizardPage* page, TextRole role, const wxString& text) {
        switch (role) {
            case TextRole::kTitle:
                (this->*page->title)->SetLabel(text);
                break;
            case TextRole::kText1:
            case TextRole::kText2:
            case TextRole::kText3:
                (this->*page->texts[static_cast<int>(role) - static_cast<int>(TextRole::kText1)])
                    ->SetLabel(text);
                break;
            case TextRole::kFrameTitle:
                SetTitle(text);
                break;
            case TextRole::kLanguageItem0:
            case TextRole::kLanguageItem1:
                m_languageRadio->SetString(role == TextRole::kLanguageItem0 ? 0 : 1, text);
                break;
            case TextRole::kLanguageBox:
                m_languageRadio->SetLabel(text);
                m_languageRadio->Refresh(true);
                break;
            case TextRole::kActionItem0:
            case TextRole::kActionItem1:
                m_actionRadio->SetString(role == TextRole::kActionItem0 ? 0 : 1, text);
                break;
            case TextRole::kActionBox:
                m_actionRadio->SetLabel(text);
                m_actionRadio->Refresh(true);
                break;
            case TextRole::kAgreement:
                m_licenseTextCtrl->SetValue(text);
                break;
            case TextRole::kAcceptText:
                m_acceptText->SetLabel(text);
                break;
            case TextRole::kDesktopCheck:
                m_desktopCheck->SetLabel(text);
                break;
            case TextRole::kStartMenuCheck:
                m_startMenuCheck->SetLabel(text);
                break;
            case TextRole::kBrowseButton:
                m_browseButton->SetLabel(text);
                break;
            case TextRole::kPreviousButton:
                m_previousButton->SetLabel(text);
                break;
            case TextRole::kNextButton:
                m_nextButton->SetLabel(text);
                break;
            case TextRole::kCancelButton:
                m_cancelButton->SetLabel(text);
                break;
            case TextRole::kAboutText:
                m_aboutText->SetLabel(text);
                break;
            case TextRole::kProductText:
                m_productText->SetLabel(text);
                break;
        }
    };
    for (std::size_t i = 0; i < kRelabellingCount; ++i) {
        const Relabelling& entry = kRelabelling[i];
        const WizardPage* page = FindWizardPage(entry.part);
        put(page, entry.role, Text(*entry.text));
        if (i + 1 < kRelabellingCount && kRelabelling[i + 1].part == entry.part) {
            continue;
        }
        // The part's texts are all on: its sizer lays them out (the picture column has none).
        if (page != nullptr) {
            (this->*page->sizer)->Layout();
        } else if (entry.part == WindowPart::kButtonBar) {
            m_buttonSizer->Layout();
        }
    }

    NameControls();
    FitToLayout();
    // Only now are the radio boxes as wide as they will be.
    RefitRadioItems(m_languageRadio);
    RefitRadioItems(m_actionRadio);
    AnnouncePage(m_step);
}
