#ifndef ZELTRIX_WIZARD_WIZARD_STEPS_H
#define ZELTRIX_WIZARD_WIZARD_STEPS_H

// The wizard's pages and steps, each described once (wizard_steps.cpp): which panel a step shows,
// its buttons, where Next and Previous lead, the page's texts and what a screen reader hears.
// The step driver, the layout, the language switch, the spoken pages and the tests read them here.

#include "i18n/language_tables.h"
#include "i18n/relabelling.h"

class MainFrame;
class wxPanel;
class wxStaticBoxSizer;
class wxStaticText;
class wxString;
class wxWindow;

// The wizard's steps, as m_step holds them.
enum WizardStep : int {
    kStepChoice = 1,
    kStepWelcome = 2,
    kStepRemoveConfirm = 3,
    kStepLicence = 4,
    kStepOptions = 5,
    kStepInstalling = 6,
    kStepRemoving = 7,
    kStepInstalled = 8,
    kStepCheckFailed = 9,  // the folder check said no; nothing was done
    kStepRemoved = 10,
    kStepInstallFailed = 11,  // an installation action failed
};

// Where Next or Previous leads besides a step.
constexpr int kNowhere = 0;     // the button does nothing
constexpr int kEndWizard = -1;  // Next closes the wizard

// A control of the frame, read as the frame holds it now.
using FrameControl = wxWindow* (*)(const MainFrame& frame);

// What a screen reader hears as a page appears, piece by piece in reading order.
enum class Spoken { kEnd, kTitle, kText1, kText2, kText3, kReport };

struct WizardPage {
    WindowPart part;
    wxPanel* MainFrame::*panel;
    wxStaticBoxSizer* MainFrame::*sizer;
    // Its title and texts, top to bottom; nullptr where it has fewer.
    wxStaticText* MainFrame::*title;
    wxStaticText* MainFrame::*texts[3];
    Spoken spoken[5];
    // What the page reports beyond its fixed texts, as a screen reader hears it; nullptr: none.
    wxString (*report)(const MainFrame& frame);
    // Controls whose own words are not beside them, with the name a screen reader reads and the
    // text on screen that says the same (nullptr: none).
    struct Name {
        FrameControl control;
        const LanguageTable* name;
        FrameControl shownBy;
    } names[3];
};

enum class ButtonShow { kHidden, kShown, kUnchanged };

struct WizardStepRow {
    WizardStep step;
    const char* name;  // in file names and messages
    WindowPart page;
    const LanguageTable* nextLabel;  // nullptr: unchanged
    ButtonShow previousButton;
    ButtonShow cancelButton;
    bool acceptAnew;  // the licence box is cleared on the way in
    // The step's own work, run once its page shows, while the window is busy; nullptr: none.
    void (MainFrame::*work)();
    // Where Next leads: the step, kNowhere or kEndWizard, read from the controls that decide.
    int (*next)(MainFrame& frame);
    int previous;  // a step or kNowhere
};

// The row of `step`; nullptr for a number that names no step (0, 12 and more).
const WizardStepRow* FindWizardStep(int step);
// The page of `part`; nullptr for the button bar and the picture column.
const WizardPage* FindWizardPage(WindowPart part);
// The ten pages in the order they stand side by side in the page sizer (not the steps' order).
extern const WindowPart kPagesSideBySide[10];

#endif  // ZELTRIX_WIZARD_WIZARD_STEPS_H
