#include "wizard/accessibility.h"

#include <wx/access.h>
#include <wx/window.h>

#if wxUSE_ACCESSIBILITY

namespace {

// Answers the name it was given, if any, and leaves everything else (role, state, value, the
// name of an unnamed window) to the system's own MSAA object for the window.
class NamedAccessible : public wxAccessible {
  public:
    explicit NamedAccessible(wxWindow* window) : wxAccessible(window) {}
    void SetName(const wxString& name) { m_name = name; }
    wxAccStatus GetName(int childId, wxString* name) override {
        if (childId != wxACC_SELF || m_name.empty()) {
            return wxACC_NOT_IMPLEMENTED;
        }
        *name = m_name;
        return wxACC_OK;
    }

  private:
    wxString m_name;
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

#else

// Without wx's accessibility the system names each control from its own text.
void ForgetGuessedAccessibleLabels(wxWindow*) {}
void SetAccessibleName(wxWindow*, const wxString&, wxWindow*) {}

#endif

void KeepOutOfFocusChain(wxWindow* window) {
    window->DisableFocusFromKeyboard();
}
