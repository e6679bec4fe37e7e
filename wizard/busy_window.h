#ifndef ZELTRIX_WIZARD_BUSY_WINDOW_H
#define ZELTRIX_WIZARD_BUSY_WINDOW_H

// The installation and the removal run on the GUI thread, inside the click that started them, and
// can take seconds (a virus scanner reading each new file, a file held open elsewhere, a slow
// disk). Meanwhile the window is painted as it changes, and the clicks and keys made meanwhile are
// dropped when the actions end, instead of reaching the page they end on. Nothing of the event
// loop runs in between: no handler of the wizard can run in the middle of the actions. One source
// per toolkit.

class wxWindow;

/// Held for as long as the actions run in `frame`.
class BusyWindow {
  public:
    explicit BusyWindow(wxWindow* frame);
    /// Drops the clicks and keys, and the requests to close, that came while it was held.
    ~BusyWindow();
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

    /// Lays out and paints what changed in the window, now; `changed`, when given, is a control
    /// whose content changed.
    void Paint(wxWindow* changed = nullptr);

  private:
    wxWindow* m_frame;
};

#endif  // ZELTRIX_WIZARD_BUSY_WINDOW_H
