#include "startup_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include <wx/frame.h>
#include <wx/window.h>

namespace {

// Long enough for any start under load; a window that never appears must not hang the bench.
constexpr std::chrono::seconds kGiveUpAfter(30);

unsigned long WindowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = *reinterpret_cast<unsigned long*>(data);
        }
        XFree(data);
    }
    return pid;
}

// True when a viewable window of this process hangs under `parent`, looking one level down too,
// for a window manager that reparents top-level windows into its frames.
bool HasViewableWindow(Display* display, Window parent, Atom pidAtom, int depth) {
    Window root = None;
    Window grandparent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &grandparent, &children, &count)) {
        return false;
    }
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable) {
            continue;
        }
        found = WindowPid(display, children[i], pidAtom) == static_cast<unsigned long>(getpid()) ||
                (depth > 0 && HasViewableWindow(display, children[i], pidAtom, depth - 1));
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// A connection of its own, so the toolkit's event queue is left as it is.
Display* ObserverDisplay() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

}  // namespace

bool StartupProbeApp::OnInit() {
    SetTopWindow(ShowFirstWindow());
    Bind(wxEVT_IDLE, &StartupProbeApp::OnIdle, this);
    return true;
}

void StartupProbeApp::OnIdle(wxIdleEvent& event) {
    static const auto start = std::chrono::steady_clock::now();
    Display* display = ObserverDisplay();
    if (display == nullptr) {
        std::fprintf(stderr, "startup probe: cannot open the display\n");
        _exit(2);
    }
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    if (HasViewableWindow(display, DefaultRootWindow(display), pidAtom, 1)) {
        // For run.sh to check that the wizard and its same-controls floor show the same size.
        if (argc > 1 && argv[1] == wxString("--window-size")) {
            const wxSize size = GetTopWindow()->GetSize();
            std::printf("window_size %dx%d\n", size.x, size.y);
        }
        AtFirstPageShown();
        std::fflush(stdout);
        // To look at what a program shows (a screenshot): the window stays until it is closed.
        if (argc > 1 && argv[1] == wxString("--keep-open")) {
            Unbind(wxEVT_IDLE, &StartupProbeApp::OnIdle, this);
            return;
        }
        _exit(0);  // shown and idle: the measured span ends here, tear-down left out
    }
    if (std::chrono::steady_clock::now() - start > kGiveUpAfter) {
        std::fprintf(stderr, "startup probe: the first window was never mapped\n");
        _exit(3);
    }
    event.RequestMore();
}
