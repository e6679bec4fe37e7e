#ifndef ZELTRIX_WIZARD_NATIVE_DESCRIPTION_MSW_H
#define ZELTRIX_WIZARD_NATIVE_DESCRIPTION_MSW_H

// The accessible description of a native control that has no wx window of its own, such as one
// item of a radio box: wx answers a screen reader only for the windows it made, so these are read
// through the system's own MSAA object, which knows of no description.

#include <windows.h>

#include <string>

/// Until `control` loses the focus to another control of its window, screen readers reading it
/// get `words` as its description, everything else as the system's object has it; then reports
/// the change (EVENT_OBJECT_DESCRIPTIONCHANGE). Plain Win32, no wx.
void AnnounceOnNativeControl(HWND control, const std::wstring& words);

#endif  // ZELTRIX_WIZARD_NATIVE_DESCRIPTION_MSW_H
