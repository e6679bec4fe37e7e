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

void ShowIn(wxSizer* sizer, wxWindow* window, ButtonShow show) {
    if (show != ButtonShow::kUnchanged) {
        sizer->Show(window, show == ButtonShow::kShown, true);
    }
}

}  // namespace

void MainFrame::ShowStep(int step) {
    const WizardStepRow* row = FindWizardStep(step);
    if (row == nullptr) {
        return;
    }

    if (row->acceptAnew) {
        m_acceptCheck->SetValue(false);
    }
    if (row->nextLabel) {
        m_nextButton->SetLabel(Text(*row->nextLabel));
    }
    ShowIn(m_buttonSizer, m_previousButton, row->previousButton);
    ShowIn(m_buttonSizer, m_cancelButton, row->cancelButton);
    m_buttonSizer->Layout();

    wxPanel* const shown = this->*FindWizardPage(row->page)->panel;
    for (WindowPart part : kPagesSideBySide) {
        wxPanel* const page = this->*FindWizardPage(part)->panel;
        m_pageSizer->Show(page, page == shown, true);
    }
    m_pageSizer->Layout();

    if (row->work) {
        // The page is shown before the first action, and each line and gauge step as it comes.
        // The window fits it afterwards: fitting takes long enough (all pages measured afresh)
        // to keep a screen reader's question waiting.
        BusyWindow busy(this);
        m_busy = &busy;
        (this->*row->work)();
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
    const WizardStepRow* row = FindWizardStep(m_step);
    if (row == nullptr) {
        return;
    }
    const int next = row->next(*this);
    if (next == kEndWizard) {
        CloseWizard(false);
        return;
    }
    if (next == kNowhere) {
        return;
    }
    m_step = next;
    ShowStep(next);
}

void MainFrame::OnPrevious(wxCommandEvent&) {
    const WizardStepRow* row = FindWizardStep(m_step);
    if (row == nullptr || row->previous == kNowhere) {
        return;
    }
    m_step = row->previous;
    ShowStep(row->previous);
}
