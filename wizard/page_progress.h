#ifndef ZELTRIX_WIZARD_PAGE_PROGRESS_H
#define ZELTRIX_WIZARD_PAGE_PROGRESS_H

// Draws what the installer reports on a progress page: each line on the page's log (a failed
// action's line on the failed page too), each step on its gauge, and a failed file operation
// through the library's error log.

#include "install/progress.h"

class wxGauge;
class wxTextCtrl;

class PageProgress final : public install::Progress {
  public:
    // `failedText`: where a failed action's line also goes; null for a page with no such page.
    PageProgress(wxTextCtrl* log, wxGauge* gauge, wxTextCtrl* failedText);

    void Line(const std::wstring& line, bool failed) override;
    void SystemError(const std::wstring& message, long code) override;
    void SetGauge(int value) override;
    void StepGauge() override;

  private:
    wxTextCtrl* const m_log;
    wxGauge* const m_gauge;
    wxTextCtrl* const m_failedText;
};

#endif  // ZELTRIX_WIZARD_PAGE_PROGRESS_H
