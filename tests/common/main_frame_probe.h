/*
 * Gives tests direct access to the members of a live wizard frame. The probe holds nothing but a
 * pointer to the frame, and each accessor reads its member afresh when called, so the answers
 * follow the window as it changes. The pointer does not turn null when the frame is destroyed, so
 * a test that reopens the window needs a new probe or must set the pointer again.
 */
#ifndef ZELTRIX_TESTS_COMMON_MAIN_FRAME_PROBE_H
#define ZELTRIX_TESTS_COMMON_MAIN_FRAME_PROBE_H

// The wizard's members as the tests of both platforms reach them.

#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "wizard/main_frame.h"

// Reaches the frame's members the way the user sees them: the same controls, nothing copied.
class MainFrameProbe {
  public:
    // Takes no ownership: the frame must outlive every use of the probe.
    explicit MainFrameProbe(MainFrame* frame) : f(frame) {}
    // Public and not const, so a test can call the frame itself through it or point the probe at
    // another window.
    MainFrame* f;

// clang-format off
#define ZELTRIX_PROBE(name) \
    auto name() const { return f->m_##name; }
    // Each line makes a const getter named after the member without its m_ prefix: welcomeTitle()
    // returns f->m_welcomeTitle. Plain auto returns by value, so step() gives a snapshot, and
    // assigning to the result cannot change the frame. A member renamed in MainFrame stops the
    // build here.
    ZELTRIX_PROBE(welcomeTitle)
    ZELTRIX_PROBE(welcomeText1)
    ZELTRIX_PROBE(welcomeText2)
    ZELTRIX_PROBE(welcomePanel)
    ZELTRIX_PROBE(welcomeSizer)
    ZELTRIX_PROBE(aboutText)
    ZELTRIX_PROBE(buttonSizer)
    ZELTRIX_PROBE(nextButton)
    ZELTRIX_PROBE(cancelButton)
    ZELTRIX_PROBE(previousButton)
    ZELTRIX_PROBE(acceptCheck)
    ZELTRIX_PROBE(licensePanel)
    ZELTRIX_PROBE(licenseTitle)
    ZELTRIX_PROBE(licenseText1)
    ZELTRIX_PROBE(acceptText)
    ZELTRIX_PROBE(licenseText2)
    ZELTRIX_PROBE(licenseTextCtrl)
    ZELTRIX_PROBE(licenseSizer)
    ZELTRIX_PROBE(browseButton)
    ZELTRIX_PROBE(dirText)
    ZELTRIX_PROBE(optionsPanel)
    ZELTRIX_PROBE(desktopCheck)
    ZELTRIX_PROBE(startMenuCheck)
    ZELTRIX_PROBE(optionsTitle)
    ZELTRIX_PROBE(optionsText1)
    ZELTRIX_PROBE(optionsSizer)
    ZELTRIX_PROBE(installDonePanel)
    ZELTRIX_PROBE(installDoneTitle)
    ZELTRIX_PROBE(installDoneText1)
    ZELTRIX_PROBE(installDoneText2)
    ZELTRIX_PROBE(installDoneText3)
    ZELTRIX_PROBE(installDoneSizer)
    ZELTRIX_PROBE(log)
    ZELTRIX_PROBE(installPanel)
    ZELTRIX_PROBE(gauge)
    ZELTRIX_PROBE(installTitle)
    ZELTRIX_PROBE(installText1)
    ZELTRIX_PROBE(installSizer)
    ZELTRIX_PROBE(errorText)
    ZELTRIX_PROBE(installFailedPanel)
    ZELTRIX_PROBE(installFailedTitle)
    ZELTRIX_PROBE(installFailedText1)
    ZELTRIX_PROBE(installFailedText2)
    ZELTRIX_PROBE(installFailedSizer)
    ZELTRIX_PROBE(choicePanel)
    ZELTRIX_PROBE(choiceTitle)
    ZELTRIX_PROBE(choiceText1)
    ZELTRIX_PROBE(choiceText2)
    ZELTRIX_PROBE(choiceSizer)
    ZELTRIX_PROBE(languageRadio)
    ZELTRIX_PROBE(actionRadio)
    ZELTRIX_PROBE(removePanel)
    ZELTRIX_PROBE(removeGauge)
    ZELTRIX_PROBE(removeLog)
    ZELTRIX_PROBE(removeTitle)
    ZELTRIX_PROBE(removeText1)
    ZELTRIX_PROBE(removeText2)
    ZELTRIX_PROBE(removeSizer)
    ZELTRIX_PROBE(removeConfirmPanel)
    ZELTRIX_PROBE(removeConfirmTitle)
    ZELTRIX_PROBE(removeConfirmText1)
    ZELTRIX_PROBE(removeConfirmSizer)
    ZELTRIX_PROBE(removeDonePanel)
    ZELTRIX_PROBE(removeDoneTitle)
    ZELTRIX_PROBE(removeDoneText1)
    ZELTRIX_PROBE(removeDoneText2)
    ZELTRIX_PROBE(removeDoneSizer)
    ZELTRIX_PROBE(pictureBoxSizer)
    ZELTRIX_PROBE(pictureSizer)
    ZELTRIX_PROBE(productText)
    ZELTRIX_PROBE(pictureWindow)
    ZELTRIX_PROBE(picture)
    ZELTRIX_PROBE(pageSizer)
    ZELTRIX_PROBE(topSizer)
    ZELTRIX_PROBE(step)
    ZELTRIX_PROBE(language)
#undef ZELTRIX_PROBE
    // clang-format on

    void SetStep(int step) {
        // Writes the member alone and runs none of the frame's code that shows a step, so the
        // visible page and buttons stay as they were.
        f->m_step = step;
    }

    // A page's panel, found through the wizard's own description of its pages.
    wxPanel* Page(WindowPart part) const {
        // `panel` is a pointer to member, which `->*` binds to this probe's frame. The lookup's
        // result is dereferenced at once, so `part` must be one that has a page.
        return f->*FindWizardPage(part)->panel;
    }
    // The ten pages, side by side as the page sizer holds them.
    std::vector<wxPanel*> Pages() const;
    // The pages that are shown right now.
    std::vector<wxPanel*> ShownPages() const;
};

#endif  // ZELTRIX_TESTS_COMMON_MAIN_FRAME_PROBE_H
