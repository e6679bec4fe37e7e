/*
 * Puts the whole window into the language chosen in the language box, while the wizard stays on
 * its step. The choice is stored in m_language first, then the relabelling table is walked and
 * each text goes to the control named by its part and role, each part being laid out after its
 * last text. Names for screen readers, the window's fit and the announcement follow, since they
 * build on the new labels.
 */
#include "wizard/main_frame.h"

#include <utility>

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
    // No selection (-1) or an index past the slots falls back to slot 0.
    m_language = (selection >= 0 && selection < kLanguageSlots) ? selection : 0;

    // Each text goes on the control its part and role name; hidden pages get theirs too.
    const auto put = [this](const WizardPage* page, TextRole role, const wxString& text) {
        using R = TextRole;
        // `page` is null for parts that are no page, such as the button bar, so the title and text
        // roles may only stand in entries of a page.
        switch (role) {
            case R::kTitle:
                (this->*page->title)->SetLabel(text);
                return;
            case R::kText1:
            case R::kText2:
            case R::kText3:
                (this->*page->texts[static_cast<int>(role) - static_cast<int>(R::kText1)])
                    ->SetLabel(text);
                return;
            case R::kFrameTitle:
                SetTitle(text);
                return;
            case R::kAgreement:
                m_licenseTextCtrl->SetValue(text);
                return;
            case R::kLanguageItem0:
            case R::kLanguageItem1:
            case R::kActionItem0:
            case R::kActionItem1: {
                // The role gives both box and index: kActionItem1 makes `language` false and
                // `item` 1, so the second item of the action box changes.
                const bool language = role == R::kLanguageItem0 || role == R::kLanguageItem1;
                const int item = role == R::kLanguageItem0 || role == R::kActionItem0 ? 0 : 1;
                (language ? m_languageRadio : m_actionRadio)->SetString(item, text);
                return;
            }
            case R::kLanguageBox:
            case R::kActionBox: {
                wxRadioBox* box = role == R::kLanguageBox ? m_languageRadio : m_actionRadio;
                box->SetLabel(text);
                box->Refresh(true);
                return;
            }
            default:
                break;
        }
        // The rest show the text as their own label.
        const std::pair<TextRole, wxWindow*> labelled[] = {
            {R::kAcceptText, m_acceptText},         {R::kDesktopCheck, m_desktopCheck},
            {R::kStartMenuCheck, m_startMenuCheck}, {R::kBrowseButton, m_browseButton},
            {R::kPreviousButton, m_previousButton}, {R::kNextButton, m_nextButton},
            {R::kCancelButton, m_cancelButton},     {R::kAboutText, m_aboutText},
            {R::kProductText, m_productText},
        };
        // A role found neither in the switch nor in this list sets nothing, so a new one needs a
        // place in one of them.
        for (const auto& [labelRole, control] : labelled) {
            if (labelRole == role) {
                control->SetLabel(text);
            }
        }
    };
    for (std::size_t i = 0; i < kRelabellingCount; ++i) {
        const Relabelling& entry = kRelabelling[i];
        const WizardPage* page = FindWizardPage(entry.part);
        put(page, entry.role, Text(*entry.text));
        // Entries of one part must stand together in the table. For parts A, A, B the layout runs
        // after the second and third entries; the last entry has no successor and goes straight on
        // to it.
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
    // Last, because the announcement is read back from the labels set above.
    AnnouncePage(m_step);
}
