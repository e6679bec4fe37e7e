#include "wizard/main_frame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "wizard/busy_window.h"

namespace {

enum class Show { kHidden, kShown, kUnchanged };

// What ShowStep does with the button bar and which page it shows, step by step.
struct StepLook {
    const LanguageTable* nextLabel;  // nullptr: unchanged
    Show previous;
    Show cancel;
};

const StepLook kStepLooks[] = {
    /* 1 */ {nullptr, Show::kHidden, Show::kUnchanged},
    /* 2 */ {nullptr, Show::kShown, Show::kUnchanged},
    /* 3 */ {nullptr, Show::kShown, Show::kUnchanged},
    /* 4 */ {&kNextButton, Show::kShown, Show::kUnchanged},
    /* 5 */ {&kInstallButton, Show::kUnchanged, Show::kUnchanged},
    /* 6 */ {&kNextButton, Show::kHidden, Show::kHidden},
    /* 7 */ {&kNextButton, Show::kHidden, Show::kHidden},
    /* 8 */ {&kFinishButton, Show::kUnchanged, Show::kUnchanged},
    /* 9 */ {&kFinishButton, Show::kHidden, Show::kHidden},
    /* 10 */ {&kFinishButton, Show::kUnchanged, Show::kUnchanged},
    /* 11 */ {&kFinishButton, Show::kHidden, Show::kHidden},
};
constexpr int kLastStep = kStepInstallFailed;

void ShowIn(wxSizer* sizer, wxWindow* window, Show show) {
    if (show != Show::kUnchanged) {
        sizer->Show(window, show == Show::kShown, true);
    }
}

}  // namespace

void MainFrame::ShowStep(int step) {
    if (step < kStepChoice || step > kLastStep) {
        return;
    }
    const StepLook& look = kStepLooks[step - kStepChoice];

    if (step == kStepLicence) {
        m_acceptCheck->SetValue(false);
    }
    if (look.nextLabel) {
        m_nextButton->SetLabel(Text(*look.nextLabel));
    }
    ShowIn(m_buttonSizer, m_previousButton, look.previous);
    ShowIn(m_buttonSizer, m_cancelButton, look.cancel);
    m_buttonSizer->Layout();

    wxPanel* const stepPages[] = {m_choicePanel,     m_welcomePanel,      m_removeConfirmPanel,
                                  m_licensePanel,    m_optionsPanel,      m_installPanel,
                                  m_removePanel,     m_installDonePanel,  m_installFailedPanel,
                                  m_removeDonePanel, m_installFailedPanel};
    wxPanel* const shown = stepPages[step - kStepChoice];
    for (wxPanel* page : {m_welcomePanel, m_licensePanel, m_optionsPanel, m_installPanel,
                          m_installDonePanel, m_installFailedPanel, m_choicePanel, m_removePanel,
                          m_removeConfirmPanel, m_removeDonePanel}) {
        m_pageSizer->Show(page, page == shown, true);
    }
    m_pageSizer->Layout();

    if (step == kStepInstalling || step == kStepRemoving) {
        // The page is shown before the first action, and each line and gauge step as it comes.
        // The window fits it afterwards: fitting takes long enough (all pages measured afresh)
        // to keep a screen reader's question waiting.
        BusyWindow busy(this);
        m_busy = &busy;
        if (step == kStepInstalling) {
            RunInstallation();
        } else {
            RunRemoval();
        }
        m_busy = nullptr;
    }

    FitToLayout();
    // The control that had the focus may be hidden with its page; Next is shown on every step.
    m_nextButton->SetFocus();
    AnnouncePage(step);
}

void MainFrame::RunInstallation() {
    m_log->Clear();
    m_gauge->SetValue(0);
    m_gauge->SetRange(2);
    if (m_desktopCheck->GetValue()) {
        m_gauge->SetRange(m_gauge->GetRange() + 1);
    }
    if (m_startMenuCheck->GetValue()) {
        m_gauge->SetRange(m_gauge->GetRange() + 1);
    }
    m_busy->Paint();
    for (void (MainFrame::*action)() :
         {&MainFrame::CreateInstallDir, &MainFrame::WriteApplication, &MainFrame::WriteDatabase}) {
        (this->*action)();
        m_busy->Paint();
    }
    if (m_desktopCheck->GetValue()) {
        CreateDesktopLink();
        m_busy->Paint();
    }
    if (m_startMenuCheck->GetValue()) {
        CreateStartMenuLink();
        m_busy->Paint();
    }
    m_log->AppendText(Text(kInstallFinished));
}

void MainFrame::RunRemoval() {
    m_removeLog->Clear();
    m_removeGauge->SetValue(0);
    m_removeGauge->SetRange(4);
    m_busy->Paint();
    for (void (MainFrame::*action)() :
         {&MainFrame::RemoveInstalledFiles, &MainFrame::RemoveInstallDir,
          &MainFrame::RemoveDesktopLink, &MainFrame::RemoveStartMenuLink}) {
        (this->*action)();
        m_busy->Paint();
    }
    m_removeLog->AppendText(Text(kRemovalCompleted));
}

// A line in a log is painted as it is appended: the next action may keep the thread a while.
void MainFrame::OnLogText(wxCommandEvent& event) {
    if (m_busy) {
        m_busy->Paint(static_cast<wxWindow*>(event.GetEventObject()));
    }
    event.Skip();
}

void MainFrame::OnNext(wxCommandEvent&) {
    int next = 0;
    switch (m_step) {
        case kStepChoice:
            switch (m_actionRadio->GetSelection()) {
                case 0:
                    next = kStepWelcome;
                    break;
                case 1:
                    next = kStepRemoveConfirm;
                    break;
                default:
                    next = kStepChoice;
                    break;
            }
            break;
        case kStepWelcome:
            next = kStepLicence;
            break;
        case kStepRemoveConfirm:
            next = kStepRemoving;
            break;
        case kStepLicence:
            if (!m_acceptCheck->IsChecked()) {
                return;
            }
            next = kStepOptions;
            break;
        case kStepOptions:
            // A failed check shows its reasons on the failed page instead of doing nothing.
            next = CheckInstallDir() ? kStepInstalling : kStepCheckFailed;
            break;
        case kStepInstalling:
            // Any failed action left its line in m_errorText: never report that as a success.
            next = m_errorText->IsEmpty() ? kStepInstalled : kStepInstallFailed;
            break;
        case kStepRemoving:
            next = kStepRemoved;
            break;
        case kStepInstalled:
        case kStepCheckFailed:
        case kStepRemoved:
        case kStepInstallFailed:
            CloseWizard(false);
            return;
        default:
            return;
    }
    m_step = next;
    ShowStep(next);
}

void MainFrame::OnPrevious(wxCommandEvent&) {
    int previous = 0;
    switch (m_step) {
        case kStepWelcome:
            previous = kStepChoice;
            break;
        case kStepRemoveConfirm:
            previous = kStepChoice;
            break;
        case kStepLicence:
            previous = kStepWelcome;
            break;
        case kStepOptions:
            previous = kStepLicence;
            break;
        default:
            return;
    }
    m_step = previous;
    ShowStep(previous);
}
