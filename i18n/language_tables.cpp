/*
 * Holds the wizard's wording as constant arrays of five string pointers, indexed by language slot,
 * so picking a language is a plain array lookup. The long licence texts are pulled in from include
 * files and reached through a table like the rest. A list at the end pairs each table defined here
 * with its name, so a check can walk them all. The header's extern declarations give these const
 * tables external linkage; without them they would be private to this file.
 */
#include "i18n/language_tables.h"

namespace {

// The maker's lines under the button bar read the same in every language.
constexpr char kMakerText[] =
    "J.Dravik Hardware/Software Engineering\n"
    "internet : https://www.jdravik.example\n"
    "email : info@jdravik.example";

// The include has to yield string literals only: they become the array's initialiser, and the
// semicolon ends it. An #include needs a line to itself, so the semicolon stands on the next one.
constexpr char kDutchAgreement[] =
#include "i18n/license_nl.inc"
    ;

constexpr char kEnglishAgreement[] =
#include "i18n/license_en.inc"
    ;

}  // namespace

// Window and picture column
LanguageTable kFrameTitle = {"Installatie, deinstallatie ZELTRIX (1.0.0)",
                             "Install, uninstall ZELTRIX (1.0.0)", "", "", ""};
// Reads the same in Dutch and English, yet both slots are filled, since nothing in a table falls
// back from one slot to another.
LanguageTable kProductText = {"ZELTRIX desktop software", "ZELTRIX desktop software", "", "", ""};

// Choice page
LanguageTable kChoiceTitle = {"Installatie, verwijderen ZELTRIX (1.0.0)",
                              "Install, uninstall ZELTRIX (1.0.0)", "", "", ""};
// Commas, not line ends, separate the slots. The first two literals join into slot 0, the next two
// into slot 1, and three empty strings fill slots 2 to 4. With a comma lost, two languages would
// run together and the last slot would become a null pointer, which still compiles.
LanguageTable kChoiceText1 = {
    "Met dit programma installeert of verwijdert U ZELTRIX (1.0.0). Het wordt aanbevolen om andere "
    "programma's te sluiten.",
    "This program will guide you through the installation or removal of ZELTRIX (1.0.0). It is "
    "recommended that you close all other applications before starting setup.",
    "", "", ""};
// The quoted word is the caption of kNextButton in the same language, "Volgende" or "Next". The
// texts spell it out themselves, so a new caption means changing each text that quotes it.
LanguageTable kChoiceText2 = {"Maak uw keuze en druk op \"Volgende\" om door te gaan.",
                              "Please make your choice and click \"Next\" to continue.", "", "",
                              ""};
LanguageTable kActionLabel = {"Mogelijkheden", "Options", "French", "German", "Italian"};
LanguageTable kActionInstall = {"Installeren", "Install", "", "", ""};
LanguageTable kActionUninstall = {"Verwijderen", "Uninstall", "", "", ""};
LanguageTable kLanguageLabel = {"Taal", "Language", "Sprache", "Langue", "??"};
// The language names are translated too: with Dutch chosen the two items read "Nederlands" and
// "Engels", with English "Dutch" and "English". The item's position in the radio box is also its
// slot number, so Dutch must stay item 0 and English item 1.
LanguageTable kLanguageDutch = {"Nederlands", "Dutch", "", "", ""};
LanguageTable kLanguageEnglish = {"Engels", "English", "", "", ""};

// Install welcome page
LanguageTable kWelcomeTitle = {"Installatie software.", "Install software.",
                               "Installaasje software.", "", ""};
LanguageTable kWelcomeText1 = {
    "Met deze software kan de ZELTRIX hardware worden geconfigureerd en getest.",
    "With this software the ZELTRIX hardware can be configured and tested.", "", "", ""};
LanguageTable kWelcomeText2 = {"Druk op \"Volgende\" om door te gaan met installatie.",
                               "Click \"Next\" to continue with install.", "", "", ""};

// Remove confirmation page
LanguageTable kRemoveConfirmTitle = {"Verwijderen software.", "Remove software.",
                                     "Ferwiderje software.", "", ""};
// The version is typed into the text, here and in the other texts that show it; there is no
// placeholder, so a new version means editing each of them in both languages.
LanguageTable kRemoveConfirmText1 = {
    "Door op \"Volgende\" te drukken verwijdert U ZELTRIX (1.0.0) van deze computer.",
    "By clicking \"Next\" you will remove ZELTRIX (1.0.0) from this computer.", "", "", ""};

// Licence page
LanguageTable kLicenseTitle = {"Licentie overeenkomst.", "License agreement.", "", "", ""};
LanguageTable kLicenseText1 = {
    "Lees de Freeware Licentie Overeenkomst voordat U begint met de installatie.",
    "Please review the Freeware License Agreement before installing.", "", "", ""};
LanguageTable kLicenseAgreement = {kDutchAgreement, kEnglishAgreement, "french freeware text",
                                   "german freeware text", "italian freeware text"};
LanguageTable kAcceptText = {"Ik accepteer de voorwaarden in bovenstaande overeenkomst",
                             "I accept the terms in the Freeware License Agreement", "", "", ""};
LanguageTable kLicenseText2 = {
    "U moet de overeenkomst accepteren om door te kunnen gaan met de installatie. Druk op "
    "\"Volgende\" om door te gaan",
    "If you accept the terms of the agreement, click the check box. You must accept the agreement "
    "to install. Click \"Next\" to continue.",
    "", "", ""};

// Install options page
LanguageTable kOptionsTitle = {"Installatie opties.", "Install options.", "", "", ""};
LanguageTable kOptionsText1 = {
    "ZELTRIX (1.0.0) staat op het punt te worden geinstalleerd in bovenstaande folder. Druk op "
    "\"Installeren\" om door te gaan",
    "ZELTRIX (1.0.0) is about te be installed in the folder above. Click \"Next\" to continue.", "",
    "", ""};
LanguageTable kDesktopCheck = {"Snelkoppeling naar bureaublad", "Shortcut to desktop", "", "", ""};
LanguageTable kStartMenuCheck = {"Snelkoppeling naar Start Menu", "Shortcut to Start Menu", "", "",
                                 ""};
LanguageTable kBrowseButton = {"Bladeren", "Browse", "", "", ""};

// Install progress page
LanguageTable kInstallTitle = {"Installatie software.", "Install software.", "", "", ""};
// The Dutch is spelled without its diaeresis, "geinstalleerd", because the texts are kept to 7-bit
// ASCII. "Beeindigen" further down follows the same rule.
LanguageTable kInstallText1 = {"ZELTRIX (1.0.0) wordt nu op uw computer geinstalleerd.",
                               "ZELTRIX (1.0.0) will now be installed on your computer.", "", "",
                               ""};
// A language change does not put this text back, so it appears neither in OnLanguageBox nor in
// kRelabelling. The same holds for kInstallFinished, kRemovalCompleted, kInstallButton and
// kFinishButton.
LanguageTable kProgressLabel = {"Voortgang", "Progres", "", "", ""};
// The line breaks before and after are part of the text, as in kRemovalCompleted, and set the
// message apart from whatever surrounds it.
LanguageTable kInstallFinished = {"\r\n Installatie gereed !\r\n",
                                  "\r\n Installation finished !\r\n", "", "", ""};

// Remove progress page
LanguageTable kRemoveTitle = {"Verwijderen software.", "Remove software.", "", "", ""};
LanguageTable kRemoveText1 = {"ZELTRIX (1.0.0) wordt nu verwijderd van uw computer.",
                              "ZELTRIX (1.0.0) will now be removed from your computer.", "", "",
                              ""};
LanguageTable kRemoveText2 = {"Druk op \"Volgende\" om door te gaan.",
                              "Click \"Next\" to continue.", "", "", ""};
LanguageTable kRemovalCompleted = {"\r\n Verwijdering voltooid !\r\n",
                                   "\r\n Removal completed !\r\n", "", "", ""};

// Install finished page
LanguageTable kInstallDoneTitle = {"Installatie software.", "Install software.", "", "", ""};
LanguageTable kInstallDoneText1 = {"ZELTRIX (1.0.0) is geinstalleerd op uw computer.",
                                   "ZELTRIX (1.0.0) has been installed on your computer.", "", "",
                                   ""};
LanguageTable kInstallDoneText2 = {
    "Deze \"freeware\" geeft U een goede indruk van de mogelijkheden van de ZELTRIX "
    "hardware.\r\n\r\nVeel succes.",
    "This \"freeware\" gives you a good impression of the capabilities of the ZELTRIX "
    "hardware.\r\n\r\nGood luck.",
    "", "", ""};
LanguageTable kInstallDoneText3 = {"Druk \"Beeindigen\" om installatie af te sluiten.",
                                   "Click \"Finish\" to close installation.", "", "", ""};

// Install failed page
LanguageTable kInstallFailedTitle = {"Installatie niet voltooid.", "Installation not completed.",
                                     "", "", ""};
LanguageTable kInstallFailedText1 = {"ZELTRIX (1.0.0) is niet geinstalleerd op uw computer.",
                                     "ZELTRIX (1.0.0) has not been installed on your computer.", "",
                                     "", ""};
// The Dutch matches kRemoveDoneText2 exactly but the English does not, so the two tables cannot be
// merged.
LanguageTable kInstallFailedText2 = {"Druk \"Beeindigen\" om af te sluiten",
                                     "Click \"Finish\" to close this wizard.", "", "", ""};

// Remove finished page
LanguageTable kRemoveDoneTitle = {"Verwijderen software.", "Remove software.", "", "", ""};
LanguageTable kRemoveDoneText1 = {"ZELTRIX (1.0.0) is verwijderd van uw computer.",
                                  "ZELTRIX (1.0.0) has been removed from your computer.", "", "",
                                  ""};
LanguageTable kRemoveDoneText2 = {"Druk \"Beeindigen\" om af te sluiten",
                                  "Click \"Finish\" to close.", "", "", ""};

// Button bar
LanguageTable kPreviousButton = {"Vorige", "Previous", "", "", ""};
LanguageTable kNextButton = {"Volgende", "Next", "", "", ""};
LanguageTable kCancelButton = {"Afbreken", "Cancel", "", "", ""};
LanguageTable kInstallButton = {"Installeren", "Install", "", "", ""};
// The closing texts of the install finished, install failed and remove finished pages quote this
// caption in both languages; they have to change with it.
LanguageTable kFinishButton = {"Beeindigen", "Finish", "", "", ""};
// All five slots point at the same string, so the lines stay put whichever language is current.
LanguageTable kAboutText = {kMakerText, kMakerText, kMakerText, kMakerText, kMakerText};

// The # operator turns the argument into a string, so NAMED_TABLE(kNextButton) gives
// {"kNextButton", &kNextButton} and the name cannot drift from the table. The address is that of
// the whole five-slot array, which is what the struct's pointer type asks for.
#define NAMED_TABLE(table) \
    { #table, &table }

// Follows the order of the definitions above. The compiler does not notice a table left out, so
// each new table needs its own entry here, or checks that walk the list will pass it by.
const NamedLanguageTable kAllLanguageTables[] = {
    NAMED_TABLE(kFrameTitle),         NAMED_TABLE(kProductText),
    NAMED_TABLE(kChoiceTitle),        NAMED_TABLE(kChoiceText1),
    NAMED_TABLE(kChoiceText2),        NAMED_TABLE(kActionLabel),
    NAMED_TABLE(kActionInstall),      NAMED_TABLE(kActionUninstall),
    NAMED_TABLE(kLanguageLabel),      NAMED_TABLE(kLanguageDutch),
    NAMED_TABLE(kLanguageEnglish),    NAMED_TABLE(kWelcomeTitle),
    NAMED_TABLE(kWelcomeText1),       NAMED_TABLE(kWelcomeText2),
    NAMED_TABLE(kRemoveConfirmTitle), NAMED_TABLE(kRemoveConfirmText1),
    NAMED_TABLE(kLicenseTitle),       NAMED_TABLE(kLicenseText1),
    NAMED_TABLE(kLicenseAgreement),   NAMED_TABLE(kAcceptText),
    NAMED_TABLE(kLicenseText2),       NAMED_TABLE(kOptionsTitle),
    NAMED_TABLE(kOptionsText1),       NAMED_TABLE(kDesktopCheck),
    NAMED_TABLE(kStartMenuCheck),     NAMED_TABLE(kBrowseButton),
    NAMED_TABLE(kInstallTitle),       NAMED_TABLE(kInstallText1),
    NAMED_TABLE(kProgressLabel),      NAMED_TABLE(kInstallFinished),
    NAMED_TABLE(kRemoveTitle),        NAMED_TABLE(kRemoveText1),
    NAMED_TABLE(kRemoveText2),        NAMED_TABLE(kRemovalCompleted),
    NAMED_TABLE(kInstallDoneTitle),   NAMED_TABLE(kInstallDoneText1),
    NAMED_TABLE(kInstallDoneText2),   NAMED_TABLE(kInstallDoneText3),
    NAMED_TABLE(kInstallFailedTitle), NAMED_TABLE(kInstallFailedText1),
    NAMED_TABLE(kInstallFailedText2), NAMED_TABLE(kRemoveDoneTitle),
    NAMED_TABLE(kRemoveDoneText1),    NAMED_TABLE(kRemoveDoneText2),
    NAMED_TABLE(kPreviousButton),     NAMED_TABLE(kNextButton),
    NAMED_TABLE(kCancelButton),       NAMED_TABLE(kInstallButton),
    NAMED_TABLE(kFinishButton),       NAMED_TABLE(kAboutText),
};

#undef NAMED_TABLE

// Worked out here because the header declares the array without a bound, so sizeof cannot be
// applied to it elsewhere. The 50 entries give 50 whatever the size of a pointer: with 16-byte
// entries, 800 / 16.
const std::size_t kAllLanguageTablesCount =
    sizeof(kAllLanguageTables) / sizeof(kAllLanguageTables[0]);
