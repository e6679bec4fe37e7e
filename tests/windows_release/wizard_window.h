#ifndef ZELTRIX_TESTS_WINDOWS_RELEASE_WIZARD_WINDOW_H
#define ZELTRIX_TESTS_WINDOWS_RELEASE_WIZARD_WINDOW_H

// The running setup program as another program sees it: a process, its top-level window and the
// native controls inside, reached by their fixed control identifiers.

#include <windows.h>

#include <string>
#include <vector>

#include "wizard/control_ids.h"

// What tells one page from another without reading its texts: controls that must be shown or
// hidden, the Next button's label, and whether a multi-line log or message field is shown.
struct PageLook {
    const char* name;
    std::vector<int> shown;
    std::vector<int> hidden;
    const wchar_t* nextLabel;
    bool multiLineShown;
};

/// One started setup program and its window.
class WizardWindow {
  public:
    ~WizardWindow();

    // Starts the program and waits for its window; false with the reason in error().
    bool Start(const std::wstring& program);
    // Waits until the window shows the page; false with what was seen instead in error().
    bool WaitFor(const PageLook& page);
    // Sends BM_CLICK, as a mouse click on the control does; false when it is not there.
    bool Click(int id);
    // Clicks the item of a radio box that carries the label.
    bool ClickRadioItem(int boxId, const std::wstring& label);
    bool IsChecked(int id) const;
    // Asks the window for its accessibility object as a screen reader does (WM_GETOBJECT); true
    // when it answers with one. wxMSW loads the accessibility DLL for the answer.
    bool AnswersAccessibilityQuery() const;
    // Clicks a button that opens a modal dialog, waits for the dialog and cancels it (as Esc
    // does); false when no dialog came or it did not close. The dialog's title in title.
    bool OpenAndCancelDialog(int id, std::wstring& title);

    HWND frame() const { return m_frame; }
    HWND Control(int id) const;
    // The one shown multi-line field (a progress log or the failure message), or null.
    HWND ShownMultiLineText() const;
    // The one shown single-line field (the folder text on the options page), or null.
    HWND ShownSingleLineText() const;
    // The shown progress bar's position and range; false when none is shown.
    bool ShownGauge(int& position, int& range) const;
    // Visible top-level windows of the process other than the wizard's frame, such as a message
    // box the program opened; their titles.
    std::vector<std::wstring> OtherWindows() const;

    // Waits for the process to end; false when it is still running after the time-out.
    bool WaitForExit(DWORD milliseconds, DWORD& exitCode);
    // Ends a program that a failed walk left open, so that nothing waits for it.
    void Terminate();

    const std::string& error() const { return m_error; }

  private:
    std::vector<HWND> Descendants() const;
    std::vector<HWND> OtherTopLevelWindows() const;
    std::string Describe() const;

    PROCESS_INFORMATION m_process = {};
    HWND m_frame = nullptr;
    std::string m_error;
};

// The text a window holds, asked of its own thread (WM_GETTEXT), so that edit controls answer too.
std::wstring WindowText(HWND window);
bool IsShown(HWND window);

#endif  // ZELTRIX_TESTS_WINDOWS_RELEASE_WIZARD_WINDOW_H
