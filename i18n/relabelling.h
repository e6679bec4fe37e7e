#ifndef ZELTRIX_I18N_RELABELLING_H
#define ZELTRIX_I18N_RELABELLING_H

// What a change of language puts back: part by part of the window, in this order, which text goes
// on which control. No toolkit and no window here; the window finds each control by its part and
// its role there.

#include <cstddef>

#include "i18n/language_tables.h"

// The parts of the window whose texts go back together, in the order they do; each is laid out
// again after its own. The ten pages come first.
enum class WindowPart {
    kChoicePage,
    kWelcomePage,
    kRemoveConfirmPage,
    kLicencePage,
    kOptionsPage,
    kInstallPage,
    kRemovePage,
    kInstallDonePage,
    kInstallFailedPage,
    kRemoveDonePage,
    kButtonBar,
    kPictureColumn,
};

// A control by what it is in its part.
enum class TextRole {
    // A page's title and its texts, top to bottom.
    kTitle,
    kText1,
    kText2,
    kText3,
    kFrameTitle,
    // A radio box's items, then its label, after which the whole box is drawn again.
    kLanguageItem0,
    kLanguageItem1,
    kLanguageBox,
    kActionItem0,
    kActionItem1,
    kActionBox,
    // The licence control's whole contents.
    kAgreement,
    kAcceptText,
    kDesktopCheck,
    kStartMenuCheck,
    kBrowseButton,
    kPreviousButton,
    kNextButton,
    kCancelButton,
    kAboutText,
    kProductText,
};

struct Relabelling {
    WindowPart part;
    TextRole role;
    const LanguageTable* text;
};

// Every text a language change puts back, grouped by part, in order. The progress boxes' label is
// not among them: it keeps the language it was made in.
extern const Relabelling kRelabelling[];
extern const std::size_t kRelabellingCount;

#endif  // ZELTRIX_I18N_RELABELLING_H
