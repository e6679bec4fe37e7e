#include "wizard/accessibility.h"

#include <windows.h>

#include <wx/access.h>
#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "wizard/native_description_msw.h"
#include "wizard/ui_automation_msw.h"

#if wxUSE_ACCESSIBILITY

namespace {

// Answers the name and the description it was given, if any, and leaves everything else (role,
// state, value, the name of an unnamed window) to the system's own MSAA object for the window.
class NamedAccessible : public wxAccessible {
  public:
    explicit NamedAccessible(wxWindow* window) : wxAccessible(window) {}
    void SetName(const wxString& name) { m_name = name; }
    void SetDescription(const wxString& description) { m_description = description; }
    // Of a window not shown yet: what it is to say once it first is.
    wxString& waitingWords() { return m_waitingWords; }
    wxAccStatus GetName(int childId, wxString* name) override {
        if (childId != wxACC_SELF || m_name.empty()) {
            return wxACC_NOT_IMPLEMENTED;
        }
        *name = m_name;
        return wxACC_OK;
    }
    wxAccStatus GetDescription(int childId, wxString* description) override {
        if (childId != wxACC_SELF || m_description.empty()) {
            return wxACC_NOT_IMPLEMENTED;
        }
        *description = m_description;
        return wxACC_OK;
    }

  private:
    wxString m_name;
    wxString m_description;
    wxString m_waitingWords;
};

NamedAccessible* NamedAccessibleOf(wxWindow* window) {
    NamedAccessible* named = dynamic_cast<NamedAccessible*>(window->GetAccessible());
    if (named == nullptr) {
        named = new NamedAccessible(window);
        window->SetAccessible(named);
    }
    return named;
}

}  // namespace

// wx's own default reads a window by its internal name ("check", "text", "panel"); the system's
// object reads the window's text, as it would without wx's accessibility.
void ForgetGuessedAccessibleLabels(wxWindow* top) {
    NamedAccessibleOf(top);
    for (wxWindow* child : top->GetChildren()) {
        ForgetGuessedAccessibleLabels(child);
    }
}

// MSAA has no "labelled by": the name is all a screen reader gets.
void SetAccessibleName(wxWindow* control, const wxString& name, wxWindow*) {
    NamedAccessibleOf(control)->SetName(name);
}

namespace {

// The announcement was for the moment it was made: once the focus moves to another control of
// the wizard, the control is described as before (by nothing), so that coming back to it does not
// repeat an old page. The window losing the keyboard to another program leaves it where it is.
void OnFocusMovedOn(wxFocusEvent& event) {
    event.Skip();
    if (event.GetWindow() == nullptr) {
        return;
    }
    wxWindow* left = static_cast<wxWindow*>(event.GetEventObject());
    NamedAccessibleOf(left)->SetDescription(wxString());
    left->Unbind(wxEVT_KILL_FOCUS, OnFocusMovedOn);
}

void OnFirstActivation(wxActivateEvent& event) {
    event.Skip();
    wxWindow* top = static_cast<wxWindow*>(event.GetEventObject());
    if (!event.GetActive()) {
        return;
    }
    top->Unbind(wxEVT_ACTIVATE, OnFirstActivation);
    const wxString words = NamedAccessibleOf(top)->waitingWords();
    NamedAccessibleOf(top)->waitingWords().clear();
    // The focus comes back to its control after activation.
    top->CallAfter([top, words] { AnnounceToScreenReader(top, words); });
}

}  // namespace

// The same as on GTK: the words become the description of the control that has the focus, and
// EVENT_OBJECT_DESCRIPTIONCHANGE tells screen readers; a UI Automation notification of the frame
// says them too. The focus and the default button stay as they are. Before the window first shows
// nothing has the focus: the words wait for it.
void AnnounceToScreenReader(wxWindow* top, const wxString& words) {
    wxWindow* focused = wxWindow::FindFocus();
    if (focused == nullptr || wxGetTopLevelParent(focused) != top) {
        if (!top->IsShown()) {
            wxString& waiting = NamedAccessibleOf(top)->waitingWords();
            if (waiting.empty()) {
                top->Bind(wxEVT_ACTIVATE, OnFirstActivation);
            }
            waiting = words;
        }
        return;
    }
    // The focus on a native part of the control (an item of a radio box), which wx does not
    // answer for: the words go to that part itself.
    const HWND focusedPart = ::GetFocus();
    if (focusedPart != nullptr && focusedPart != static_cast<HWND>(focused->GetHWND())) {
        AnnounceOnNativeControl(focusedPart, words.ToStdWstring());
    } else {
        NamedAccessibleOf(focused)->SetDescription(words);
        focused->Unbind(wxEVT_KILL_FOCUS, OnFocusMovedOn);
        focused->Bind(wxEVT_KILL_FOCUS, OnFocusMovedOn);
        NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, static_cast<HWND>(focused->GetHWND()),
                       OBJID_CLIENT, CHILDID_SELF);
    }
    // Narrator reads through UI Automation, which does not speak a description change.
    NotifyUiAutomation(static_cast<HWND>(top->GetHWND()), words.ToStdWstring());
}

#else

// Without wx's accessibility the system names each control from its own text.
void ForgetGuessedAccessibleLabels(wxWindow*) {}
void SetAccessibleName(wxWindow*, const wxString&, wxWindow*) {}
void AnnounceToScreenReader(wxWindow*, const wxString&) {}

#endif

void KeepOutOfFocusChain(wxWindow* window) {
    window->DisableFocusFromKeyboard();
}

// A panel that runs out of controls asks its parent to move the focus on, naming itself as the
// focus; the frame hands the key down to the next shown panel, which focuses its first control
// (its last, going back). A panel without one passes, and the round ends at the panel it began.
void ChainPanelsForKeyboard(wxWindow* top) {
    top->Bind(wxEVT_NAVIGATION_KEY, [top](wxNavigationKeyEvent& event) {
        const wxWindowList& panels = top->GetChildren();
        wxWindowList::compatibility_iterator from = panels.Find(event.GetCurrentFocus());
        if (!from) {
            event.Skip();
            return;
        }
        const bool forward = event.GetDirection();
        wxWindowList::compatibility_iterator node = from;
        do {
            node = forward ? node->GetNext() : node->GetPrevious();
            if (!node) {
                node = forward ? panels.GetFirst() : panels.GetLast();
            }
            wxWindow* panel = node->GetData();
            if (panel->IsShown() && panel->IsEnabled() && panel->CanAcceptFocusFromKeyboard()) {
                wxNavigationKeyEvent down(event);
                down.SetEventObject(top);
                down.SetCurrentFocus(top);
                if (panel->GetEventHandler()->ProcessEvent(down)) {
                    return;
                }
            }
        } while (node != from);
        event.Skip();
    });
}
