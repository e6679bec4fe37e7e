/*
 * Builds the wizard's controls: the scrolled picture column, a panel for each page and the button
 * bar, nested in sizers down to the one that fills the window. Small helpers make the recurring
 * pieces, and LayOutPage turns a list of items into a page's column. CreateControls calls them
 * page by page and keeps the controls in the frame's members, through which the handlers, the
 * language switch and the progress reach them later. The pages all go into one horizontal sizer
 * with only the welcome page shown, so the panels must exist before that sizer is filled.
 */
#include "wizard/main_frame.h"

#include <algorithm>
#include <initializer_list>

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "install/platform.h"
#include "wizard/accessibility.h"
#include "wizard/pictures/zeltrix_picture.xpm"
#include "wizard/text_fit.h"
#include "wizard/xpm_image.h"

namespace {

// Marks the licence text, the folder field and the two logs; the error text keeps the default
// background.
const wxColour kFieldBackground(240, 255, 255);

// The style lets the Tab key move among the controls on the panel.
wxPanel* NewPanel(wxWindow* parent) {
    return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
}

// One entry of a page's column, top to bottom: a control or a row of them, with its share of the
// height, its flags and its border.
struct PageItem {
    // The two constructors let a braced list mix controls and rows: the pointer's type picks one,
    // which sets `window` or `sizer` and leaves the other null.
    PageItem(wxWindow* window, int proportion, int flag, int border)
        : window(window), proportion(proportion), flag(flag), border(border) {}
    PageItem(wxSizer* sizer, int proportion, int flag, int border)
        : sizer(sizer), proportion(proportion), flag(flag), border(border) {}
    wxWindow* window = nullptr;
    wxSizer* sizer = nullptr;
    int proportion;
    int flag;
    int border;
};

// A page's column: its sizer goes on its panel, which then takes the sizer's minimum size.
wxStaticBoxSizer* LayOutPage(wxPanel* page, std::initializer_list<PageItem> items) {
    wxStaticBoxSizer* sizer = new wxStaticBoxSizer(wxVERTICAL, page, wxEmptyString);
    for (const PageItem& item : items) {
        // Exactly one of the two pointers is set, and each needs its own overload of Add.
        if (item.window != nullptr) {
            sizer->Add(item.window, item.proportion, item.flag, item.border);
        } else {
            sizer->Add(item.sizer, item.proportion, item.flag, item.border);
        }
    }
    // From here the panel owns the sizer and deletes it with itself; the pointer returned is for
    // later layouts, not for deleting.
    page->SetSizer(sizer, true);
    sizer->SetSizeHints(page);
    return sizer;
}

// `size` is taken as it is, so callers scale it themselves. A null `font` keeps the control's
// default one.
wxTextCtrl* NewReadOnlyText(wxWindow* parent, const wxSize& size, long style, const wxFont* font) {
    wxTextCtrl* text = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, size,
                                      style, wxDefaultValidator);
    if (font) {
        text->SetFont(*font);
    }
    // Stops typing only: the code can still fill the control, and the user can still select and
    // copy from it.
    text->SetEditable(false);
    return text;
}

wxGauge* NewGauge(wxWindow* parent) {
    // The range is 100, so progress is set as a percentage. Only the height is scaled: 15 becomes
    // 30 at 200 %, while -1 stays -1 and leaves the width to the layout.
    wxGauge* gauge =
        new wxGauge(parent, wxID_ANY, 100, wxDefaultPosition, parent->FromDIP(wxSize(-1, 15)),
                    wxGA_HORIZONTAL, wxDefaultValidator);
    gauge->SetValue(0);
    return gauge;
}

#ifdef _WIN32
// The picture at the size the layout gives it, which is already scaled to the window's DPI. wx
// would scale a plain bitmap once more where the window's scale is well above the bitmap's own
// (at 175 % and more), so whatever scale it asks for, it gets this size, made from the source.
class PictureBundle : public wxBitmapBundleImpl {
  public:
    PictureBundle(const wxImage& source, const wxSize& size) : m_source(source), m_size(size) {}
    wxSize GetDefaultSize() const override { return m_size; }
    wxSize GetPreferredBitmapSizeAtScale(double) const override { return m_size; }
    wxBitmap GetBitmap(const wxSize& size) override {
        // The last bitmap is kept, so repeated requests for one size scale nothing. IsOk comes
        // first because m_bitmap is invalid until the first request and has no size to compare.
        if (!m_bitmap.IsOk() || m_bitmap.GetSize() != size) {
            // Rescale changes this copy alone; m_source keeps its full detail for a request at
            // another size.
            wxImage image = m_source;
            if (image.GetSize() != size) {
                image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
            }
            m_bitmap = wxBitmap(image);
        }
        return m_bitmap;
    }

  private:
    wxImage m_source;
    wxSize m_size;
    wxBitmap m_bitmap;
};
#endif

wxButton* NewButton(wxWindow* parent, int id, const wxString& label) {
    return new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0);
}

}  // namespace

// The picture at `size`, scrolled in steps of at most `step` pixels.
void MainFrame::ScalePicture(const wxSize& size, int step) {
    // Read anew from the XPM at each call, so that a picture scaled before is never scaled again.
    const wxImage source = ImageFromXpm(kPictureXpm);
#ifdef _WIN32
    // The bundle takes over the PictureBundle and frees it, so nothing here deletes it.
    m_picture->SetBitmap(wxBitmapBundle::FromImpl(new PictureBundle(source, size)));
#else
    wxImage image = source;
    if (image.GetSize() != size) {
        image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
    }
    m_picture->SetBitmap(wxBitmap(image));
#endif
    m_picture->SetSize(wxRect(wxPoint(0, 0), size));
    m_picture->SetMinSize(size);
    // The scroll area is the picture exactly: along each side, the largest step up to `step` that
    // divides it, so the last step ends on the picture's edge, neither short of it nor in blank.
    const auto stepAlong = [step](int length) {
        // At least 1, since the remainder by 0 is undefined; the loop ends at 1 at the latest,
        // which divides every length. For a step of 4 and a length of 594, 4 leaves 2 and 3 leaves
        // nothing, so the result is 3.
        int along = std::max(step, 1);
        while (length % along != 0) {
            --along;
        }
        return along;
    };
    const int stepX = stepAlong(size.x);
    const int stepY = stepAlong(size.y);
    // The counts divide without remainder, so steps times counts give back the picture's size. At
    // 96 DPI, 400 by 297 with a step of 2 becomes 200 steps of 2 across and 297 steps of 1 down.
    m_pictureWindow->SetScrollbars(stepX, stepY, size.x / stepX, size.y / stepY, 0, 0);
}

// Every page is built at once, hidden ones included, so that the language switch and the handlers
// can use controls of pages not yet seen. `fit` counts only together with `setSizer`.
void MainFrame::CreateControls(wxWindow* parent, bool fit, bool setSizer) {
    // Font sizes are in points, which follow the screen's DPI by themselves, so they do not go
    // through `dip` below.
    const wxFont titleFont(15, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxFont bodyFont(11, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL);

    // Sizes are written for 96 DPI and scaled to the screen's (a no-op where the toolkit scales).
    const auto dip = [parent](int width, int height) {
        // A -1 passes through unscaled and still means the default, as in dip(width, -1) for the
        // texts.
        return parent->FromDIP(wxSize(width, height));
    };

    // A static text of the pages: 300 wide, its font and its table's text. It wraps at that
    // width; the frame gives it the height its lines need whenever it fits the layout. The text
    // goes on after the font, so that it is measured once, in its own font, not first in the
    // default one too.
    auto newText = [this, &dip](wxWindow* page, const LanguageTable& table, const wxFont& font,
                                int width = 300) {
        wxStaticText* text =
            new wxStaticText(page, wxID_ANY, wxEmptyString, wxDefaultPosition, dip(width, -1), 0);
        text->SetFont(font);
        text->SetLabel(Text(table));
        return text;
    };

    // Picture column
    wxScrolledWindow* pictureWindow = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition,
                                                           dip(160, 315), wxHSCROLL | wxVSCROLL);
    // Set before ScalePicture is called, which uses both this member and m_picture.
    m_pictureWindow = pictureWindow;
    m_picture =
        new wxStaticBitmap(pictureWindow, wxID_ANY, wxNullBitmap, wxPoint(0, 0), wxDefaultSize, 0);
    // The picture is wider than the 160 of its window, so it scrolls sideways. The bitmap was null
    // until here.
    ScalePicture(dip(400, 297), parent->FromDIP(2));
    wxStaticBitmap* picture = m_picture;
    m_productText = new wxStaticText(pictureWindow, wxID_ANY, Text(kProductText), wxDefaultPosition,
                                     wxDefaultSize, 0);
    m_productText->SetBackgroundColour(wxColour(0, 0, 0));
    m_productText->SetForegroundColour(wxColour(255, 255, 255));
    // Positions nothing: it is set on no window, the picture and caption place themselves.
    m_pictureSizer = new wxBoxSizer(wxVERTICAL);
    m_pictureSizer->Add(picture, 0, wxALL, 5);
    m_pictureSizer->Add(m_productText, 0, wxALL, 5);
    m_pictureBoxSizer = new wxStaticBoxSizer(wxHORIZONTAL, parent, wxEmptyString);
    m_pictureBoxSizer->Add(pictureWindow, 1, wxALL | wxEXPAND, 5);
    // A picture: nothing there for the keyboard or a screen reader.
    KeepOutOfFocusChain(pictureWindow);

    // Choice page
    m_choicePanel = NewPanel(parent);
    // The index is the meaning: 0 installs, 1 removes. The language switch relabels the items by
    // the same positions.
    const wxString actionItems[] = {Text(kActionInstall), Text(kActionUninstall)};
    m_actionRadio =
        new wxRadioBox(m_choicePanel, ID_ACTION, Text(kActionLabel), wxDefaultPosition,
                       wxDefaultSize, 2, actionItems, 2, wxRA_SPECIFY_COLS, wxDefaultValidator);
    // The order is that of the language slots, since the selected index becomes m_language: Dutch
    // 0, English 1.
    const wxString languageItems[] = {Text(kLanguageDutch), Text(kLanguageEnglish)};
    m_languageRadio =
        new wxRadioBox(m_choicePanel, ID_LANGUAGE, Text(kLanguageLabel), wxDefaultPosition,
                       wxDefaultSize, 2, languageItems, 2, wxRA_SPECIFY_COLS, wxDefaultValidator);
    // Setting the selection from code sends no event, so the language handler does not run here.
    // The texts on this page come from m_language as it already stands, which has to be slot 1 to
    // agree with the marked item.
    m_languageRadio->SetSelection(1);
    m_choiceTitle = newText(m_choicePanel, kChoiceTitle, titleFont);
    m_choiceText1 = newText(m_choicePanel, kChoiceText1, bodyFont);
    m_choiceText2 = newText(m_choicePanel, kChoiceText2, bodyFont);
    // This list sets the order on the page, not the order of creation: the title comes first
    // although both boxes were made before it. The shares add up to 6, so of 600 pixels the first
    // text gets 200 and the others 100 each, borders included, as long as no item needs more.
    m_choiceSizer = LayOutPage(m_choicePanel, {{m_choiceTitle, 1, wxALL, 2},
                                               {m_actionRadio, 1, wxALL | wxEXPAND, 5},
                                               {m_languageRadio, 1, wxALL | wxEXPAND, 5},
                                               {m_choiceText1, 2, wxALL, 2},
                                               {m_choiceText2, 1, wxALL, 2}});

    // Install welcome page
    m_welcomePanel = NewPanel(parent);
    m_welcomeTitle = newText(m_welcomePanel, kWelcomeTitle, titleFont);
    m_welcomeText1 = newText(m_welcomePanel, kWelcomeText1, bodyFont);
    m_welcomeText2 = newText(m_welcomePanel, kWelcomeText2, bodyFont);
    // A share of 0 keeps the title at its own height; the two texts divide the rest 4 to 1.
    m_welcomeSizer = LayOutPage(m_welcomePanel, {{m_welcomeTitle, 0, wxALL, 5},
                                                 {m_welcomeText1, 4, wxALL, 5},
                                                 {m_welcomeText2, 1, wxALL, 5}});

    // Remove confirmation page
    m_removeConfirmPanel = NewPanel(parent);
    m_removeConfirmTitle = newText(m_removeConfirmPanel, kRemoveConfirmTitle, titleFont);
    m_removeConfirmText1 = newText(m_removeConfirmPanel, kRemoveConfirmText1, bodyFont);
    // The title takes four of the five shares, which leaves blank space below it and puts the text
    // low on the page.
    m_removeConfirmSizer = LayOutPage(m_removeConfirmPanel, {{m_removeConfirmTitle, 4, wxALL, 5},
                                                             {m_removeConfirmText1, 1, wxALL, 5}});

    // Licence page
    m_licensePanel = NewPanel(parent);
    m_licenseTitle = newText(m_licensePanel, kLicenseTitle, titleFont);
    m_licenseText1 = newText(m_licensePanel, kLicenseText1, bodyFont);
    m_licenseTextCtrl = new wxTextCtrl(m_licensePanel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                       dip(300, -1), wxTE_MULTILINE, wxDefaultValidator);
    m_licenseTextCtrl->SetFont(bodyFont);
    // Its final size before its text, so that its lines are broken once.
    SizeForLines(m_licenseTextCtrl, 10);
    m_licenseTextCtrl->SetValue(Text(kLicenseAgreement));
    m_licenseTextCtrl->SetEditable(false);
    m_licenseTextCtrl->SetBackgroundColour(kFieldBackground);
    m_licenseText2 = newText(m_licensePanel, kLicenseText2, bodyFont);
    m_acceptCheck = new wxCheckBox(m_licensePanel, ID_ACCEPT, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator);
    m_acceptCheck->SetFont(bodyFont);
    // Narrower than the 300 of the other texts, as the check box stands in the same row.
    m_acceptText = newText(m_licensePanel, kAcceptText, bodyFont, 250);
    wxBoxSizer* acceptRow = new wxBoxSizer(wxHORIZONTAL);
    acceptRow->Add(m_acceptCheck, 0, wxALL, 5);
    acceptRow->Add(m_acceptText, 0, wxALL | wxEXPAND, 5);
    // The row has no border of its own because its two items already bring 5 each, which lines the
    // check box up with the texts above and below.
    m_licenseSizer = LayOutPage(m_licensePanel, {{m_licenseTitle, 0, wxALL, 5},
                                                 {m_licenseText1, 2, wxALL, 5},
                                                 {m_licenseTextCtrl, 7, wxALL, 5},
                                                 {acceptRow, 2, wxALL, 0},
                                                 {m_licenseText2, 3, wxALL, 5}});

    // Install options page
    m_optionsPanel = NewPanel(parent);
    m_optionsTitle = newText(m_optionsPanel, kOptionsTitle, titleFont);
    m_optionsText1 = newText(m_optionsPanel, kOptionsText1, bodyFont);
    wxBoxSizer* folderRow = new wxBoxSizer(wxHORIZONTAL);
    m_dirText = NewReadOnlyText(m_optionsPanel, wxDefaultSize, 0, nullptr);
    // The installer takes its folder from this field, so it starts with a value and the user may
    // pass the page without browsing.
    m_dirText->SetValue(platform::kDefaultParentFolder);
    m_dirText->SetBackgroundColour(kFieldBackground);
    m_browseButton = NewButton(m_optionsPanel, ID_BROWSE, Text(kBrowseButton));
    // The field takes the width that the button leaves. This works only because the row itself is
    // expanded to the page's width below.
    folderRow->Add(m_dirText, 1, wxALL, 5);
    folderRow->Add(m_browseButton, 0, wxALL, 5);
    wxBoxSizer* shortcutColumn = new wxBoxSizer(wxVERTICAL);
    m_desktopCheck = new wxCheckBox(m_optionsPanel, ID_DESKTOP, Text(kDesktopCheck),
                                    wxDefaultPosition, wxDefaultSize, 0);
    // The start values when the user changes nothing: a desktop shortcut, but none in the start
    // menu.
    m_desktopCheck->SetValue(true);
    m_startMenuCheck = new wxCheckBox(m_optionsPanel, ID_START_MENU, Text(kStartMenuCheck),
                                      wxDefaultPosition, wxDefaultSize, 0);
    m_startMenuCheck->SetValue(false);
    shortcutColumn->Add(m_desktopCheck, 0, wxALL, 15);
    shortcutColumn->Add(m_startMenuCheck, 0, wxALL, 15);
    m_optionsSizer = LayOutPage(m_optionsPanel, {{m_optionsTitle, 1, wxALL, 5},
                                                 {folderRow, 2, wxALL | wxEXPAND, 5},
                                                 {shortcutColumn, 3, wxALL, 5},
                                                 {m_optionsText1, 2, wxALL, 5}});

    // Install progress page
    m_installPanel = NewPanel(parent);
    m_installTitle = newText(m_installPanel, kInstallTitle, titleFont);
    m_installText1 = newText(m_installPanel, kInstallText1, bodyFont);
    // This gauge and the log below serve the installation actions only; the removal page has its
    // own pair, so neither shows the other's progress.
    m_gauge = NewGauge(m_installPanel);
    m_log = NewReadOnlyText(m_installPanel, wxSize(-1, -1), wxTE_MULTILINE, &bodyFont);
    m_log->SetBackgroundColour(kFieldBackground);
    wxStaticBoxSizer* installProgress =
        new wxStaticBoxSizer(wxVERTICAL, m_installPanel, Text(kProgressLabel));
    // The gauge keeps its height and the log takes what is left of the box.
    installProgress->Add(m_gauge, 0, wxALL | wxEXPAND, 5);
    installProgress->Add(m_log, 1, wxALL | wxEXPAND, 5);
    m_installSizer = LayOutPage(m_installPanel, {{m_installTitle, 0, wxALL, 5},
                                                 {m_installText1, 1, wxALL, 5},
                                                 {installProgress, 5, wxALL | wxEXPAND, 5}});

    // Remove progress page
    m_removePanel = NewPanel(parent);
    m_removeTitle = newText(m_removePanel, kRemoveTitle, titleFont);
    m_removeText1 = newText(m_removePanel, kRemoveText1, bodyFont);
    m_removeText2 = newText(m_removePanel, kRemoveText2, bodyFont);
    m_removeGauge = NewGauge(m_removePanel);
    m_removeLog = NewReadOnlyText(m_removePanel, wxSize(-1, -1), wxTE_MULTILINE, &bodyFont);
    m_removeLog->SetBackgroundColour(kFieldBackground);
    wxStaticBoxSizer* removeProgress =
        new wxStaticBoxSizer(wxVERTICAL, m_removePanel, Text(kProgressLabel));
    removeProgress->Add(m_removeGauge, 0, wxALL | wxEXPAND, 5);
    removeProgress->Add(m_removeLog, 1, wxALL | wxEXPAND, 5);
    // The progress box gets 6 of the 9 shares, so the log grows most when the page is taller than
    // its contents.
    m_removeSizer = LayOutPage(m_removePanel, {{m_removeTitle, 0, wxALL, 5},
                                               {m_removeText1, 2, wxALL, 5},
                                               {removeProgress, 6, wxALL | wxEXPAND, 5},
                                               {m_removeText2, 1, wxALL, 5}});

    // Install finished page
    m_installDonePanel = NewPanel(parent);
    m_installDoneTitle = newText(m_installDonePanel, kInstallDoneTitle, titleFont);
    m_installDoneText1 = newText(m_installDonePanel, kInstallDoneText1, bodyFont);
    m_installDoneText2 = newText(m_installDonePanel, kInstallDoneText2, bodyFont);
    m_installDoneText3 = newText(m_installDonePanel, kInstallDoneText3, bodyFont);
    m_installDoneSizer = LayOutPage(m_installDonePanel, {{m_installDoneTitle, 0, wxALL, 5},
                                                         {m_installDoneText1, 1, wxALL, 5},
                                                         {m_installDoneText2, 2, wxALL, 5},
                                                         {m_installDoneText3, 0, wxALL, 5}});

    // Install failed page
    m_installFailedPanel = NewPanel(parent);
    m_installFailedTitle = newText(m_installFailedPanel, kInstallFailedTitle, titleFont);
    m_installFailedText1 = newText(m_installFailedPanel, kInstallFailedText1, bodyFont);
    m_installFailedText2 = newText(m_installFailedPanel, kInstallFailedText2, bodyFont);
    // Filled while this page is still hidden: the folder check and the progress of the
    // installation write here, and the text is in place when the page appears.
    m_errorText = NewReadOnlyText(m_installFailedPanel, dip(300, -1), wxTE_MULTILINE, &bodyFont);
    m_installFailedSizer = LayOutPage(m_installFailedPanel, {{m_installFailedTitle, 1, wxALL, 5},
                                                             {m_errorText, 1, wxALL, 5},
                                                             {m_installFailedText1, 1, wxALL, 5},
                                                             {m_installFailedText2, 0, wxALL, 5}});

    // Remove finished page
    m_removeDonePanel = NewPanel(parent);
    m_removeDoneTitle = newText(m_removeDonePanel, kRemoveDoneTitle, titleFont);
    m_removeDoneText1 = newText(m_removeDonePanel, kRemoveDoneText1, bodyFont);
    m_removeDoneText2 = newText(m_removeDonePanel, kRemoveDoneText2, bodyFont);
    m_removeDoneSizer = LayOutPage(m_removeDonePanel, {{m_removeDoneTitle, 2, wxALL, 5},
                                                       {m_removeDoneText1, 4, wxALL, 5},
                                                       {m_removeDoneText2, 0, wxALL, 5}});

    // Button bar; created Next, Cancel, Previous so the tab order runs that way
    wxPanel* buttonPanel = NewPanel(parent);
    m_buttonSizer = new wxStaticBoxSizer(wxHORIZONTAL, buttonPanel, wxEmptyString);
    m_aboutText = new wxStaticText(buttonPanel, wxID_ANY, Text(kAboutText), wxDefaultPosition,
                                   wxDefaultSize, 0);
    m_nextButton = NewButton(buttonPanel, ID_NEXT, Text(kNextButton));
    m_cancelButton = NewButton(buttonPanel, ID_CANCEL, Text(kCancelButton));
    m_previousButton = NewButton(buttonPanel, ID_PREVIOUS, Text(kPreviousButton));
    // The keyboard goes through the buttons as they stand: Previous, Next, Cancel.
    m_previousButton->MoveBeforeInTabOrder(m_nextButton);
    // The only item with a share, so it takes the spare width and pushes the three buttons to the
    // right.
    m_buttonSizer->Add(m_aboutText, 1, wxALL, 5);
    m_buttonSizer->Add(m_previousButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_buttonSizer->Add(m_nextButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_buttonSizer->Add(m_cancelButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    buttonPanel->SetSizer(m_buttonSizer, true);
    m_buttonSizer->SetSizeHints(buttonPanel);

    // Page stack: the picture column, then the pages side by side (not in the order of the steps)
    m_pageSizer = new wxBoxSizer(wxHORIZONTAL);
    m_pageSizer->Add(m_pictureBoxSizer, 0, wxALL | wxEXPAND, 0);
    for (WindowPart part : kPagesSideBySide) {
        // Neither the page found nor its panel is checked for null, so each part in
        // kPagesSideBySide needs an entry with a panel created above.
        m_pageSizer->Add(this->*FindWizardPage(part)->panel, 0, wxLEFT | wxEXPAND, 5);
    }
    for (WindowPart part : kPagesSideBySide) {
        wxPanel* const page = this->*FindWizardPage(part)->panel;
        // A hidden item takes no room in the sizer, so whichever page is shown stands directly
        // beside the picture. With all of them visible the window would be as wide as the pages
        // together.
        if (page != m_welcomePanel) {
            m_pageSizer->Show(page, false, true);
        }
    }
    wxBoxSizer* innerColumn = new wxBoxSizer(wxVERTICAL);
    innerColumn->Add(m_pageSizer, 0, wxALL | wxALIGN_CENTER, 0);
    innerColumn->Add(buttonPanel, 0, wxALL | wxEXPAND, 0);
    // A box sizer aligns its items only across its own direction, so two are nested: this vertical
    // one centres the contents from side to side, the horizontal one below from top to bottom.
    wxBoxSizer* outerColumn = new wxBoxSizer(wxVERTICAL);
    outerColumn->Add(innerColumn, 0, wxALL | wxALIGN_CENTER, 5);
    m_topSizer = new wxBoxSizer(wxHORIZONTAL);
    // The share of 1 gives the column the full width, without which it would sit at the left edge.
    m_topSizer->Add(outerColumn, 1, wxALL | wxALIGN_CENTER, 5);

    // Without `setSizer` the finished m_topSizer is attached to no window, and placing it is left
    // to the caller.
    if (setSizer) {
        parent->SetSizer(m_topSizer, true);
        // Sizes the window to its contents and makes that its minimum, so the user cannot shrink
        // it until controls are cut off.
        if (fit) {
            m_topSizer->SetSizeHints(parent);
        }
    }
}
