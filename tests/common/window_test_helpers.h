#ifndef ZELTRIX_TESTS_COMMON_WINDOW_TEST_HELPERS_H
#define ZELTRIX_TESTS_COMMON_WINDOW_TEST_HELPERS_H

// What the wizard window tests of both platforms do alike: open the window as the application
// does, let events run, see a click arrive, and keep what is logged.

#include <string>
#include <type_traits>
#include <vector>

#include <wx/eventfilter.h>
#include <wx/log.h>
#include <wx/weakref.h>

class MainFrame;
class wxWindow;

// The window made with the same calls the application makes at start-up.
MainFrame* OpenWizardWindow();

// Handles events for that long.
void YieldFor(long milliseconds);

// Handles events until the window is gone, for at most that long; whether it went.
bool WaitUntilClosed(const wxWeakRef<MainFrame>& frame, long milliseconds);

// Sees the events that real input on one control produces: its command event and, where
// mouseUp says so, the button's release over it.
class ClickWatcher : public wxEventFilter {
  public:
    ClickWatcher(wxWindow* target, bool mouseUp);
    ~ClickWatcher() override;
    int FilterEvent(wxEvent& event) override;
    // Handles events until the control's event came, for at most that long.
    bool Wait(long milliseconds) const;
    bool seen = false;

  private:
    wxWindow* m_target;
    bool m_mouseUp;
};

// Collects what the wizard and wx report through the log instead of letting dialogs pop up, as
// std::string or std::wstring.
template <class Text>
class CapturedLogOf : public wxLog {
  public:
    std::vector<Text> errors;

  protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Warning) {
            if constexpr (std::is_same_v<Text, std::wstring>) {
                errors.push_back(msg.ToStdWstring());
            } else {
                errors.push_back(msg.ToStdString());
            }
        }
    }
};

#endif  // ZELTRIX_TESTS_COMMON_WINDOW_TEST_HELPERS_H
