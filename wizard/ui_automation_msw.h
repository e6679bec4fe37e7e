#ifndef ZELTRIX_WIZARD_UI_AUTOMATION_MSW_H
#define ZELTRIX_WIZARD_UI_AUTOMATION_MSW_H

// Words for screen readers that read through UI Automation (Narrator), which take no notice of an
// MSAA description change. Plain Win32, no wx.

#include <windows.h>

#include <string>

/// Raises a UI Automation notification with `words` on the provider of the top-level `window`, so
/// that a newer one replaces it if it was not spoken yet. uiautomationcore.dll is not a KnownDLL:
/// it is loaded from System32 only, on the first call. Where it lacks the notification (before
/// Windows 10 1709), nothing happens.
void NotifyUiAutomation(HWND window, const std::wstring& words);

/// The activity every one of these notifications names: one for all pages, so that a page shown
/// quickly after another replaces it.
extern const wchar_t* const kUiAutomationActivity;

#endif  // ZELTRIX_WIZARD_UI_AUTOMATION_MSW_H
