#include "wizard/busy_window.h"

#include <wx/msw/wrapwin.h>
#include <wx/window.h>

BusyWindow::BusyWindow(wxWindow* frame) : m_frame(frame) {}

// The clicks and keys made meanwhile wait in the thread's queue, as do a click on the close box
// (its non-client mouse message), Alt+F4 and a click another program posted: they go before the
// queue is next read.
BusyWindow::~BusyWindow() {
    const struct {
        UINT first, last;
    } input[] = {{WM_KEYFIRST, WM_KEYLAST},
                 {WM_MOUSEFIRST, WM_MOUSELAST},
                 {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK}};
    for (const auto& range : input) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, range.first, range.last, PM_REMOVE)) {
        }
    }
}

namespace {

// What other threads and processes sent meanwhile (a screen reader's questions) is answered
// between the pieces of work; nothing posted is taken.
void AnswerSentMessages() {
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

// Sends WM_PAINT to the parts of the window and its controls that changed, and returns once they
// are painted; no message waiting in the queue is handled.
void BusyWindow::Paint(wxWindow*) {
    AnswerSentMessages();
    ::RedrawWindow(static_cast<HWND>(m_frame->GetHWND()), nullptr, nullptr,
                   RDW_UPDATENOW | RDW_ALLCHILDREN);
    AnswerSentMessages();
}
