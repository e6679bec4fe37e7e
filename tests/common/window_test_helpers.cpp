/*
 * Opens the wizard and handles wx events in short polling loops, so that a test can act and then
 * wait for the effect. ClickWatcher joins wx's global event filters and notes one control's events
 * while such a loop runs. All of it needs a live wxTheApp.
 */
#include "tests/common/window_test_helpers.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "wizard/main_frame.h"

MainFrame* OpenWizardWindow() {
    MainFrame* created =
        new MainFrame("Joren Dravik", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
    created->SetSize(200, 100);
    created->Show(true);
    wxTheApp->SetTopWindow(created);
    return created;
}

void YieldFor(long milliseconds) {
    wxStopWatch watch;
    while (watch.Time() < milliseconds) {
        // With true, a call made inside another Yield returns quietly instead of asserting.
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

bool WaitUntilClosed(const wxWeakRef<MainFrame>& frame, long milliseconds) {
    wxStopWatch watch;
    // wx destroys a closed frame later, while events are handled; the weak reference then turns
    // null and ends the loop.
    while (frame && watch.Time() < milliseconds) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return !frame;
}

ClickWatcher::ClickWatcher(wxWindow* target, bool mouseUp) : m_target(target), m_mouseUp(mouseUp) {
    wxEvtHandler::AddFilter(this);
}

ClickWatcher::~ClickWatcher() {
    // wx keeps a plain pointer to the filter, so it must be taken out before the object goes.
    wxEvtHandler::RemoveFilter(this);
}

int ClickWatcher::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (event.GetEventObject() == m_target &&
        ((m_mouseUp && type == wxEVT_LEFT_UP) || type == wxEVT_BUTTON || type == wxEVT_CHECKBOX ||
         type == wxEVT_RADIOBOX)) {
        seen = true;
    }
    // Lets the event go on to its normal handlers, so watching a click does not change what it
    // does.
    return Event_Skip;
}

bool ClickWatcher::Wait(long milliseconds) const {
    wxStopWatch watch;
    while (!seen && watch.Time() < milliseconds) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return seen;
}
