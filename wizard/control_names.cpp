#include "wizard/main_frame.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

#include "wizard/accessibility.h"

// Buttons, radio items and the shortcut boxes are read by their own labels. The acceptance box
// has none of its own, the folder field and the read-only texts have no words beside them that
// say what they are: each page names them (wizard_steps.cpp), in the current language.
void MainFrame::NameControls() {
    ForgetGuessedAccessibleLabels(this);
    for (WindowPart part : kPagesSideBySide) {
        for (const WizardPage::Name& name : FindWizardPage(part)->names) {
            if (name.control != nullptr) {
                SetAccessibleName(name.control(*this), Text(*name.name),
                                  name.shownBy ? name.shownBy(*this) : nullptr);
            }
        }
    }
}

namespace {

// One announcement from the page's pieces in reading order; a piece that ends without a stop gets
// one, so that the reader pauses between title and text.
wxString Sentences(const std::vector<wxString>& pieces) {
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

}  // namespace

// The focus stays where it is (on Next after a step, on the language box after a language change),
// so that Enter and Tab keep working as before; the page is spoken on top of it, the words being
// those drawn on the page, in the order they stand.
void MainFrame::AnnouncePage(int step) {
    const WizardStepRow* row = FindWizardStep(step);
    if (row == nullptr) {
        return;
    }
    const WizardPage& page = *FindWizardPage(row->page);
    std::vector<wxString> pieces;
    for (Spoken piece : page.spoken) {
        switch (piece) {
            case Spoken::kEnd:
                break;
            case Spoken::kTitle:
                pieces.push_back((this->*page.title)->GetLabel());
                break;
            case Spoken::kText1:
            case Spoken::kText2:
            case Spoken::kText3:
                pieces.push_back(
                    (this->*page.texts[static_cast<int>(piece) - static_cast<int>(Spoken::kText1)])
                        ->GetLabel());
                break;
            case Spoken::kReport:
                pieces.push_back(page.report(*this));
                break;
        }
    }
    AnnounceToScreenReader(this, Sentences(pieces));
}
