#include "same_controls.h"

#include <initializer_list>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "i18n/language_tables.h"
#include "install/platform.h"
#include "wizard/indicator_marks.h"
#include "wizard/pictures/zeltrix_icon.xpm"
#include "wizard/pictures/zeltrix_picture.xpm"
#include "wizard/text_fit.h"
#include "wizard/xpm_image.h"

// Mirrors wizard/layout.cpp control for control, in the same order; a change there belongs here.

namespace {

constexpr int kEnglish = 1;
const wxColour kFieldBackground(240, 255, 255);

wxString Text(const LanguageTable& table) {
    return wxString(table[kEnglish]);
}

wxPanel* NewPanel(wxWindow* parent) {
    return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
}

wxStaticText* NewText(wxWindow* page, const LanguageTable& table, const wxFont& font,
                      const wxSize& size = wxSize(300, -1)) {
    wxStaticText* text =
        new wxStaticText(page, wxID_ANY, wxEmptyString, wxDefaultPosition, size, 0);
    text->SetFont(font);
    text->SetLabel(Text(table));
    return text;
}

wxTextCtrl* NewReadOnlyText(wxWindow* parent, const wxSize& size, long style, const wxFont* font) {
    wxTextCtrl* text = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, size,
                                      style, wxDefaultValidator);
    if (font) {
        text->SetFont(*font);
    }
    text->SetEditable(false);
    return text;
}

wxButton* NewButton(wxWindow* parent, const LanguageTable& label) {
    return new wxButton(parent, wxID_ANY, Text(label), wxDefaultPosition, wxDefaultSize, 0);
}

wxStaticBoxSizer* NewPageSizer(wxPanel* page) {
    return new wxStaticBoxSizer(wxVERTICAL, page, wxEmptyString);
}

void FinishPage(wxPanel* page, wxStaticBoxSizer* sizer) {
    page->SetSizer(sizer, true);
    sizer->SetSizeHints(page);
}

wxGauge* NewGauge(wxWindow* parent) {
    wxGauge* gauge = new wxGauge(parent, wxID_ANY, 100, wxDefaultPosition, wxSize(-1, 15),
                                 wxGA_HORIZONTAL, wxDefaultValidator);
    gauge->SetValue(0);
    return gauge;
}

}  // namespace

wxFrame* NewSameControlsFrame(void (*mark)(const char* step)) {
    const auto step = [mark](const char* name) {
        if (mark != nullptr) {
            mark(name);
        }
    };
    UsePrerenderedIndicatorMarks();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, Text(kFrameTitle), wxDefaultPosition,
                                 wxDefaultSize, wxDEFAULT_FRAME_STYLE);
    step("frame");
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(ImageFromXpm(kIconXpm)));
    frame->SetIcon(icon);
    frame->SetBackgroundColour(wxColour(255, 255, 255, 255));
    step("icon");

    const wxFont titleFont(15, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxFont bodyFont(11, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL);

    // Picture column
    wxScrolledWindow* pictureWindow = new wxScrolledWindow(frame, wxID_ANY, wxDefaultPosition,
                                                           wxSize(160, 315), wxHSCROLL | wxVSCROLL);
    pictureWindow->SetScrollbars(2, 1, 200, 297, 0, 0);
    new wxStaticBitmap(pictureWindow, wxID_ANY, wxBitmap(ImageFromXpm(kPictureXpm)), wxPoint(0, 0),
                       wxSize(400, 297), 0);
    wxStaticText* product = new wxStaticText(pictureWindow, wxID_ANY, Text(kProductText),
                                             wxDefaultPosition, wxDefaultSize, 0);
    product->SetBackgroundColour(wxColour(0, 0, 0));
    product->SetForegroundColour(wxColour(255, 255, 255));
    wxStaticBoxSizer* pictureBox = new wxStaticBoxSizer(wxHORIZONTAL, frame, wxEmptyString);
    pictureBox->Add(pictureWindow, 1, wxALL | wxEXPAND, 5);
    step("picture column");

    // Choice page
    wxPanel* choice = NewPanel(frame);
    const wxString actionItems[] = {Text(kActionInstall), Text(kActionUninstall)};
    wxRadioBox* action =
        new wxRadioBox(choice, wxID_ANY, Text(kActionLabel), wxDefaultPosition, wxDefaultSize, 2,
                       actionItems, 2, wxRA_SPECIFY_COLS, wxDefaultValidator);
    const wxString languageItems[] = {Text(kLanguageDutch), Text(kLanguageEnglish)};
    wxRadioBox* language =
        new wxRadioBox(choice, wxID_ANY, Text(kLanguageLabel), wxDefaultPosition, wxDefaultSize, 2,
                       languageItems, 2, wxRA_SPECIFY_COLS, wxDefaultValidator);
    language->SetSelection(1);
    wxStaticText* choiceTitle = NewText(choice, kChoiceTitle, titleFont);
    wxStaticText* choiceText1 = NewText(choice, kChoiceText1, bodyFont);
    wxStaticText* choiceText2 = NewText(choice, kChoiceText2, bodyFont);
    wxStaticBoxSizer* choiceSizer = NewPageSizer(choice);
    choiceSizer->Add(choiceTitle, 1, wxALL, 2);
    choiceSizer->Add(action, 1, wxALL | wxEXPAND, 5);
    choiceSizer->Add(language, 1, wxALL | wxEXPAND, 5);
    choiceSizer->Add(choiceText1, 2, wxALL, 2);
    choiceSizer->Add(choiceText2, 1, wxALL, 2);
    FinishPage(choice, choiceSizer);
    step("choice page");

    // Install welcome page
    wxPanel* welcome = NewPanel(frame);
    wxStaticText* welcomeTitle = NewText(welcome, kWelcomeTitle, titleFont);
    wxStaticText* welcomeText1 = NewText(welcome, kWelcomeText1, bodyFont);
    wxStaticText* welcomeText2 = NewText(welcome, kWelcomeText2, bodyFont);
    wxStaticBoxSizer* welcomeSizer = NewPageSizer(welcome);
    welcomeSizer->Add(welcomeTitle, 0, wxALL, 5);
    welcomeSizer->Add(welcomeText1, 4, wxALL, 5);
    welcomeSizer->Add(welcomeText2, 1, wxALL, 5);
    FinishPage(welcome, welcomeSizer);
    step("welcome page");

    // Remove confirmation page
    wxPanel* removeConfirm = NewPanel(frame);
    wxStaticText* removeConfirmTitle = NewText(removeConfirm, kRemoveConfirmTitle, titleFont);
    wxStaticText* removeConfirmText1 = NewText(removeConfirm, kRemoveConfirmText1, bodyFont);
    wxStaticBoxSizer* removeConfirmSizer = NewPageSizer(removeConfirm);
    removeConfirmSizer->Add(removeConfirmTitle, 4, wxALL, 5);
    removeConfirmSizer->Add(removeConfirmText1, 1, wxALL, 5);
    FinishPage(removeConfirm, removeConfirmSizer);
    step("removal confirmation page");

    // Licence page
    wxPanel* licence = NewPanel(frame);
    wxStaticText* licenceTitle = NewText(licence, kLicenseTitle, titleFont);
    wxStaticText* licenceText1 = NewText(licence, kLicenseText1, bodyFont);
    wxTextCtrl* agreement = new wxTextCtrl(licence, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                           wxSize(300, -1), wxTE_MULTILINE, wxDefaultValidator);
    agreement->SetFont(bodyFont);
    SizeForLines(agreement, 10);
    agreement->SetValue(Text(kLicenseAgreement));
    agreement->SetEditable(false);
    agreement->SetBackgroundColour(kFieldBackground);
    wxStaticText* licenceText2 = NewText(licence, kLicenseText2, bodyFont);
    wxCheckBox* accept = new wxCheckBox(licence, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                        wxDefaultSize, 0, wxDefaultValidator);
    accept->SetFont(bodyFont);
    wxStaticText* acceptText = NewText(licence, kAcceptText, bodyFont, wxSize(250, -1));
    wxBoxSizer* acceptRow = new wxBoxSizer(wxHORIZONTAL);
    acceptRow->Add(accept, 0, wxALL, 5);
    acceptRow->Add(acceptText, 0, wxALL | wxEXPAND, 5);
    wxStaticBoxSizer* licenceSizer = NewPageSizer(licence);
    licenceSizer->Add(licenceTitle, 0, wxALL, 5);
    licenceSizer->Add(licenceText1, 2, wxALL, 5);
    licenceSizer->Add(agreement, 7, wxALL, 5);
    licenceSizer->Add(acceptRow, 2, wxALL, 0);
    licenceSizer->Add(licenceText2, 3, wxALL, 5);
    FinishPage(licence, licenceSizer);
    step("licence page");

    // Install options page
    wxPanel* options = NewPanel(frame);
    wxStaticText* optionsTitle = NewText(options, kOptionsTitle, titleFont);
    wxStaticText* optionsText1 = NewText(options, kOptionsText1, bodyFont);
    wxBoxSizer* folderRow = new wxBoxSizer(wxHORIZONTAL);
    wxTextCtrl* folder = NewReadOnlyText(options, wxDefaultSize, 0, nullptr);
    folder->SetValue(platform::kDefaultParentFolder);
    folder->SetBackgroundColour(kFieldBackground);
    wxButton* browse = NewButton(options, kBrowseButton);
    folderRow->Add(folder, 1, wxALL, 5);
    folderRow->Add(browse, 0, wxALL, 5);
    wxBoxSizer* shortcutColumn = new wxBoxSizer(wxVERTICAL);
    wxCheckBox* desktop =
        new wxCheckBox(options, wxID_ANY, Text(kDesktopCheck), wxDefaultPosition, wxDefaultSize, 0);
    desktop->SetValue(true);
    wxCheckBox* startMenu = new wxCheckBox(options, wxID_ANY, Text(kStartMenuCheck),
                                           wxDefaultPosition, wxDefaultSize, 0);
    startMenu->SetValue(false);
    shortcutColumn->Add(desktop, 0, wxALL, 15);
    shortcutColumn->Add(startMenu, 0, wxALL, 15);
    wxStaticBoxSizer* optionsSizer = NewPageSizer(options);
    optionsSizer->Add(optionsTitle, 1, wxALL, 5);
    optionsSizer->Add(folderRow, 2, wxALL | wxEXPAND, 5);
    optionsSizer->Add(shortcutColumn, 3, wxALL, 5);
    optionsSizer->Add(optionsText1, 2, wxALL, 5);
    FinishPage(options, optionsSizer);
    step("options page");

    // Install progress page
    wxPanel* install = NewPanel(frame);
    wxStaticText* installTitle = NewText(install, kInstallTitle, titleFont);
    wxStaticText* installText1 = NewText(install, kInstallText1, bodyFont);
    wxGauge* installGauge = NewGauge(install);
    wxTextCtrl* installLog = NewReadOnlyText(install, wxSize(-1, -1), wxTE_MULTILINE, &bodyFont);
    installLog->SetBackgroundColour(kFieldBackground);
    wxStaticBoxSizer* installProgress =
        new wxStaticBoxSizer(wxVERTICAL, install, Text(kProgressLabel));
    installProgress->Add(installGauge, 0, wxALL | wxEXPAND, 5);
    installProgress->Add(installLog, 1, wxALL | wxEXPAND, 5);
    wxStaticBoxSizer* installSizer = NewPageSizer(install);
    installSizer->Add(installTitle, 0, wxALL, 5);
    installSizer->Add(installText1, 1, wxALL, 5);
    installSizer->Add(installProgress, 5, wxALL | wxEXPAND, 5);
    FinishPage(install, installSizer);
    step("installation progress page");

    // Remove progress page
    wxPanel* remove = NewPanel(frame);
    wxStaticText* removeTitle = NewText(remove, kRemoveTitle, titleFont);
    wxStaticText* removeText1 = NewText(remove, kRemoveText1, bodyFont);
    wxStaticText* removeText2 = NewText(remove, kRemoveText2, bodyFont);
    wxGauge* removeGauge = NewGauge(remove);
    wxTextCtrl* removeLog = NewReadOnlyText(remove, wxSize(-1, -1), wxTE_MULTILINE, &bodyFont);
    removeLog->SetBackgroundColour(kFieldBackground);
    wxStaticBoxSizer* removeProgress =
        new wxStaticBoxSizer(wxVERTICAL, remove, Text(kProgressLabel));
    removeProgress->Add(removeGauge, 0, wxALL | wxEXPAND, 5);
    removeProgress->Add(removeLog, 1, wxALL | wxEXPAND, 5);
    wxStaticBoxSizer* removeSizer = NewPageSizer(remove);
    removeSizer->Add(removeTitle, 0, wxALL, 5);
    removeSizer->Add(removeText1, 2, wxALL, 5);
    removeSizer->Add(removeProgress, 6, wxALL | wxEXPAND, 5);
    removeSizer->Add(removeText2, 1, wxALL, 5);
    FinishPage(remove, removeSizer);
    step("removal progress page");

    // Install finished page
    wxPanel* installDone = NewPanel(frame);
    wxStaticText* installDoneTitle = NewText(installDone, kInstallDoneTitle, titleFont);
    wxStaticText* installDoneText1 = NewText(installDone, kInstallDoneText1, bodyFont);
    wxStaticText* installDoneText2 = NewText(installDone, kInstallDoneText2, bodyFont);
    wxStaticText* installDoneText3 = NewText(installDone, kInstallDoneText3, bodyFont);
    wxStaticBoxSizer* installDoneSizer = NewPageSizer(installDone);
    installDoneSizer->Add(installDoneTitle, 0, wxALL, 5);
    installDoneSizer->Add(installDoneText1, 1, wxALL, 5);
    installDoneSizer->Add(installDoneText2, 2, wxALL, 5);
    installDoneSizer->Add(installDoneText3, 0, wxALL, 5);
    FinishPage(installDone, installDoneSizer);
    step("installation finished page");

    // Install failed page
    wxPanel* installFailed = NewPanel(frame);
    wxStaticText* installFailedTitle = NewText(installFailed, kInstallFailedTitle, titleFont);
    wxStaticText* installFailedText1 = NewText(installFailed, kInstallFailedText1, bodyFont);
    wxStaticText* installFailedText2 = NewText(installFailed, kInstallFailedText2, bodyFont);
    wxTextCtrl* errorText =
        NewReadOnlyText(installFailed, wxSize(300, -1), wxTE_MULTILINE, &bodyFont);
    wxStaticBoxSizer* installFailedSizer = NewPageSizer(installFailed);
    installFailedSizer->Add(installFailedTitle, 1, wxALL, 5);
    installFailedSizer->Add(errorText, 1, wxALL, 5);
    installFailedSizer->Add(installFailedText1, 1, wxALL, 5);
    installFailedSizer->Add(installFailedText2, 0, wxALL, 5);
    FinishPage(installFailed, installFailedSizer);
    step("installation failed page");

    // Remove finished page
    wxPanel* removeDone = NewPanel(frame);
    wxStaticText* removeDoneTitle = NewText(removeDone, kRemoveDoneTitle, titleFont);
    wxStaticText* removeDoneText1 = NewText(removeDone, kRemoveDoneText1, bodyFont);
    wxStaticText* removeDoneText2 = NewText(removeDone, kRemoveDoneText2, bodyFont);
    wxStaticBoxSizer* removeDoneSizer = NewPageSizer(removeDone);
    removeDoneSizer->Add(removeDoneTitle, 2, wxALL, 5);
    removeDoneSizer->Add(removeDoneText1, 4, wxALL, 5);
    removeDoneSizer->Add(removeDoneText2, 0, wxALL, 5);
    FinishPage(removeDone, removeDoneSizer);
    step("removal finished page");

    // Button bar
    wxPanel* buttonPanel = NewPanel(frame);
    wxStaticBoxSizer* buttonSizer = new wxStaticBoxSizer(wxHORIZONTAL, buttonPanel, wxEmptyString);
    wxStaticText* about = new wxStaticText(buttonPanel, wxID_ANY, Text(kAboutText),
                                           wxDefaultPosition, wxDefaultSize, 0);
    wxButton* next = NewButton(buttonPanel, kNextButton);
    wxButton* cancel = NewButton(buttonPanel, kCancelButton);
    wxButton* previous = NewButton(buttonPanel, kPreviousButton);
    buttonSizer->Add(about, 1, wxALL, 5);
    buttonSizer->Add(previous, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    buttonSizer->Add(next, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    buttonSizer->Add(cancel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    buttonPanel->SetSizer(buttonSizer, true);
    buttonSizer->SetSizeHints(buttonPanel);
    // Hidden once the bar took its size with all three buttons, as in the wizard, whose window is
    // as wide on every page for that.
    buttonSizer->Show(previous, false, true);
    buttonSizer->Layout();
    step("button bar");

    // Page stack: the picture column, then the pages, only the first one shown
    wxBoxSizer* pageSizer = new wxBoxSizer(wxHORIZONTAL);
    pageSizer->Add(pictureBox, 0, wxALL | wxEXPAND, 0);
    for (wxPanel* page : {welcome, licence, options, install, installDone, installFailed, choice,
                          remove, removeConfirm, removeDone}) {
        pageSizer->Add(page, 0, wxLEFT | wxEXPAND, 5);
        if (page != choice) {
            pageSizer->Show(page, false, true);
        }
    }
    wxBoxSizer* innerColumn = new wxBoxSizer(wxVERTICAL);
    innerColumn->Add(pageSizer, 0, wxALL | wxALIGN_CENTER, 0);
    innerColumn->Add(buttonPanel, 0, wxALL | wxEXPAND, 0);
    wxBoxSizer* outerColumn = new wxBoxSizer(wxVERTICAL);
    outerColumn->Add(innerColumn, 0, wxALL | wxALIGN_CENTER, 5);
    wxBoxSizer* topSizer = new wxBoxSizer(wxHORIZONTAL);
    topSizer->Add(outerColumn, 1, wxALL | wxALIGN_CENTER, 5);
    frame->SetSizer(topSizer, true);
    topSizer->SetSizeHints(frame);
    // The wizard's fit, which gives the wrapped texts their lines' height.
    FitFrame(frame, topSizer);
    next->SetFocus();
    step("layout");
    return frame;
}
