#ifndef ZELTRIX_WIZARD_ACCESSIBILITY_H
#define ZELTRIX_WIZARD_ACCESSIBILITY_H

// What assistive technology reads from the wizard's windows; nothing drawn changes. One source
// per toolkit: ATK on GTK, MSAA through wxAccessible on Windows.

class wxString;
class wxWindow;

/// Drops the labels the toolkit guessed for every window under `top` (on GTK a control takes the
/// text created just before it as its label, whatever that text says), so that each is read by
/// its own words until SetAccessibleName says otherwise.
void ForgetGuessedAccessibleLabels(wxWindow* top);

/// The name a screen reader announces for `control`. `shownBy` is the text on screen that says
/// the same, or nullptr; it becomes the control's only label.
void SetAccessibleName(wxWindow* control, const wxString& name, wxWindow* shownBy);

/// Keeps a window that serves nothing from the keyboard out of the focus chain, for the Tab key
/// and for assistive technology alike.
void KeepOutOfFocusChain(wxWindow* window);

/// Lets Tab and Shift+Tab go on from the last (or first) control of one panel of `top` to the next
/// panel that has one, round the window, as they do within a panel. GTK's own focus chain does so
/// already; on Windows a panel whose parent is a frame would keep the focus to itself.
void ChainPanelsForKeyboard(wxWindow* top);

/// Has a screen reader speak `words` now, without moving the focus or drawing anything: they
/// become, until the focus next moves, the description of the control in `top` that has the focus,
/// and the change is reported as screen readers expect (ATK's description change on GTK, the
/// description-change WinEvent on Windows), which they speak for the focused control.
void AnnounceToScreenReader(wxWindow* top, const wxString& words);

#endif  // ZELTRIX_WIZARD_ACCESSIBILITY_H
