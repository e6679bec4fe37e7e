#ifndef ZELTRIX_I18N_LANGUAGE_TABLES_H
#define ZELTRIX_I18N_LANGUAGE_TABLES_H

// Every text of the wizard, one table per control, five language slots each:
// 0 Dutch, 1 English, 2 to 4 further languages the interface cannot select.
// Texts are 7-bit ASCII; they become wxStrings only when put on a control. Some look like slips
// and are kept to the letter as customers know them: see docs/kept-texts.md before changing one.

#include <cstddef>

constexpr int kLanguageSlots = 5;
using LanguageTable = const char* const[kLanguageSlots];

// Window and picture column
extern LanguageTable kFrameTitle, kProductText;
// Choice page
extern LanguageTable kChoiceTitle, kChoiceText1, kChoiceText2, kActionLabel, kActionInstall,
    kActionUninstall, kLanguageLabel, kLanguageDutch, kLanguageEnglish;
// Install welcome page
extern LanguageTable kWelcomeTitle, kWelcomeText1, kWelcomeText2;
// Remove confirmation page
extern LanguageTable kRemoveConfirmTitle, kRemoveConfirmText1;
// Licence page
extern LanguageTable kLicenseTitle, kLicenseText1, kLicenseAgreement, kAcceptText, kLicenseText2;
// Install options page
extern LanguageTable kOptionsTitle, kOptionsText1, kDesktopCheck, kStartMenuCheck, kBrowseButton;
// Install progress page
extern LanguageTable kInstallTitle, kInstallText1, kProgressLabel, kInstallFinished;
// Remove progress page
extern LanguageTable kRemoveTitle, kRemoveText1, kRemoveText2, kRemovalCompleted;
// Install finished page
extern LanguageTable kInstallDoneTitle, kInstallDoneText1, kInstallDoneText2, kInstallDoneText3;
// Install failed page
extern LanguageTable kInstallFailedTitle, kInstallFailedText1, kInstallFailedText2;
// Remove finished page
extern LanguageTable kRemoveDoneTitle, kRemoveDoneText1, kRemoveDoneText2;
// Button bar
extern LanguageTable kPreviousButton, kNextButton, kCancelButton, kInstallButton, kFinishButton,
    kAboutText;

// All tables by name, for checks that must cover every one of them.
struct NamedLanguageTable {
    const char* name;
    const LanguageTable* table;
};
extern const NamedLanguageTable kAllLanguageTables[];
extern const std::size_t kAllLanguageTablesCount;

#endif  // ZELTRIX_I18N_LANGUAGE_TABLES_H
