/*
 * Passes each progress call on to wx controls held by pointer, keeping no text or count of its
 * own.
 */
#include "wizard/page_progress.h"

#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/textctrl.h>

PageProgress::PageProgress(wxTextCtrl* log, wxGauge* gauge, wxTextCtrl* failedText)
    : m_log(log), m_gauge(gauge), m_failedText(failedText) {}

void PageProgress::Line(const std::wstring& line, bool failed) {
    m_log->AppendText(line);
    if (failed && m_failedText) {
        m_failedText->AppendText(line);
    }
}

void PageProgress::SystemError(const std::wstring& message, long code) {
    // The message is an argument of "%s", so a percent sign in it is not read as a format.
    wxLogSysError(code, "%s", wxString(message));
}

void PageProgress::SetGauge(int value) {
    m_gauge->SetValue(value);
}

void PageProgress::StepGauge() {
    m_gauge->SetValue(m_gauge->GetValue() + 1);
}
