/*
 * Gives a native control a spoken description by subclassing it and answering its accessibility
 * requests with a COM wrapper. AnnounceOnNativeControl stores the words in an Announcement, which
 * both a window property and the subclass procedure's data point to, and then raises an event.
 * When a client asks for the control's client object, AnnouncingControlProc wraps the system's
 * object in a DescribedObject holding a copy of the words. The wrapper answers the description
 * itself and forwards the other accessibility calls. A focus move within the window clears the
 * words, and the control's destruction frees the Announcement.
 */
#include "wizard/native_description_msw.h"

#include <commctrl.h>
#include <oleacc.h>

namespace {

// Together with the procedure's address this identifies the subclass, so installing and removing
// must pass the same value.
constexpr UINT_PTR kSubclassId = 1;
const wchar_t* const kAnnouncementProperty = L"ZeltrixAnnouncement";

// The system's object for the control, with the words as its own description.
class DescribedObject final : public IAccessible, public IOleWindow {
  public:
    // Takes its own reference to `system`, so the caller still has to release the one it holds.
    DescribedObject(HWND window, IAccessible* system, const std::wstring& words)
        : m_window(window), m_system(system), m_words(words) {
        m_system->AddRef();
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        // Both bases derive from IUnknown, so a plain conversion of `this` would be ambiguous. COM
        // also needs one fixed pointer for IID_IUnknown, by which clients compare objects; it is
        // the IAccessible one here.
        if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
        } else if (id == IID_IOleWindow) {
            *out = static_cast<IOleWindow*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // The pointer handed out carries a reference that the client releases.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the member is gone once the object has deleted
        // itself.
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // IOleWindow: screen readers find the window an object belongs to through it.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        *window = m_window;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // The one property of its own.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        // CHILDID_SELF means the control itself; a question about another child id goes to the
        // system's object.
        if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
            *description = SysAllocString(m_words.c_str());
            return *description != nullptr ? S_OK : E_OUTOFMEMORY;
        }
        return m_system->get_accDescription(child, description);
    }

    // Everything else as the system's object answers it.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        // From here on the arguments and the HRESULT pass through unchanged, so child ids mean
        // what they mean to the system's object.
        return m_system->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return m_system->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return m_system->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* wrongArgument) override {
        return m_system->Invoke(member, id, locale, flags, parameters, result, exception,
                                wrongArgument);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return m_system->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return m_system->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        // Children come back as the system's own objects, not wrapped: the words belong to the
        // control alone.
        return m_system->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return m_system->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return m_system->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return m_system->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return m_system->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return m_system->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return m_system->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return m_system->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        return m_system->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return m_system->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return m_system->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return m_system->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return m_system->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return m_system->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return m_system->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return m_system->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return m_system->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return m_system->put_accValue(child, value);
    }

  private:
    // Private, so outside code cannot delete the object or put it on the stack; its life ends
    // through Release.
    virtual ~DescribedObject() { m_system->Release(); }

    // Starts at 1 for the creator, who must call Release once the object has been handed on.
    LONG m_references = 1;
    HWND m_window;
    IAccessible* m_system;
    // A copy, because a client may hold this object after the focus has moved or the control is
    // gone, when the Announcement is cleared or freed.
    const std::wstring m_words;
};

// Kept with the control for as long as it lives.
struct Announcement {
    // Empty means there is nothing to say, and the control then answers as if it were not
    // subclassed.
    std::wstring words;
};

LRESULT CALLBACK AnnouncingControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR data) {
    Announcement* announcement = reinterpret_cast<Announcement*>(data);
    switch (message) {
        case WM_GETOBJECT:
            // An object of its own only while it has words to say: otherwise the control is
            // read exactly as before.
            if (static_cast<LONG>(lParam) == OBJID_CLIENT && !announcement->words.empty()) {
                IAccessible* system = nullptr;
                if (SUCCEEDED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                                                        reinterpret_cast<void**>(&system)))) {
                    auto* described = new DescribedObject(window, system, announcement->words);
                    // The system object's count went from 1 to 2 in the constructor; this leaves
                    // the wrapper's reference, dropped in its destructor.
                    system->Release();
                    // LresultFromObject takes the references it needs, so the creator's is
                    // released afterwards. Were it to fail, that release would destroy the
                    // wrapper, and the error code is returned.
                    const LRESULT result =
                        LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(described));
                    described->Release();
                    return result;
                }
            }
            // Reached for another object id, for empty words, or when the system's object could
            // not be made: the control answers for itself.
            break;
        case WM_KILLFOCUS: {
            // Words for the moment they were said: gone once the focus moves on in the window, so
            // coming back does not repeat them; the window losing the keyboard keeps them.
            const HWND next = reinterpret_cast<HWND>(wParam);
            // `next` is null when the focus goes to no window of this thread, as on a switch to
            // another program. A window under a different top-level window has another root, so
            // the words stay then too.
            if (next != nullptr && GetAncestor(next, GA_ROOT) == GetAncestor(window, GA_ROOT)) {
                announcement->words.clear();
            }
            break;
        }
        case WM_NCDESTROY:
            // The last message a window gets. The subclass and the property go before the
            // Announcement they point to is freed.
            RemoveWindowSubclass(window, AnnouncingControlProc, kSubclassId);
            RemovePropW(window, kAnnouncementProperty);
            delete announcement;
            break;
        default:
            break;
    }
    // Also runs after WM_NCDESTROY, so the control's own procedure can clean up; `announcement`
    // must not be touched here.
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

// Must run on the thread that owns `control`: SetWindowSubclass does not work across threads, and
// the words are shared with the procedure without a lock.
void AnnounceOnNativeControl(HWND control, const std::wstring& words) {
    // Found again through a window property: mingw-w64 has no GetWindowSubclass to ask with.
    auto* announcement = static_cast<Announcement*>(GetPropW(control, kAnnouncementProperty));
    // The first call for this control sets up the property and the subclass; later calls just
    // replace the words.
    if (announcement == nullptr) {
        announcement = new Announcement;
        if (!SetPropW(control, kAnnouncementProperty, announcement)) {
            delete announcement;
            return;
        }
        if (!SetWindowSubclass(control, AnnouncingControlProc, kSubclassId,
                               reinterpret_cast<DWORD_PTR>(announcement))) {
            // Undone in reverse, so no property is left pointing to freed memory. The control is
            // then as it was, and no event is raised.
            RemovePropW(control, kAnnouncementProperty);
            delete announcement;
            return;
        }
    }
    announcement->words = words;
    // Raised after the words are stored, since a client may ask for the description as soon as it
    // hears of the change.
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}
