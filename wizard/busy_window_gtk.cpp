#include "wizard/busy_window.h"

#include <gtk/gtk.h>

#include <wx/window.h>

BusyWindow::BusyWindow(wxWindow* frame) : m_frame(frame) {}

namespace {

// What the user does to the window: clicks, keys, the wheel, touches, the close box.
bool IsInput(const GdkEvent* event) {
    switch (event->type) {
        case GDK_BUTTON_PRESS:
        case GDK_2BUTTON_PRESS:
        case GDK_3BUTTON_PRESS:
        case GDK_BUTTON_RELEASE:
        case GDK_KEY_PRESS:
        case GDK_KEY_RELEASE:
        case GDK_SCROLL:
        case GDK_TOUCH_BEGIN:
        case GDK_TOUCH_UPDATE:
        case GDK_TOUCH_END:
        case GDK_TOUCH_CANCEL:
        case GDK_DELETE:
            return true;
        default:
            return false;
    }
}

// Whatever the X server made of the user's input until now is in GDK's queue after the round
// trip: the input goes, everything else is handled as the main loop would. Among it the answer to
// a new size, until which GTK paints nothing.
void DropInput(GtkWidget* top) {
    GdkDisplay* display = gtk_widget_get_display(top);
    gdk_display_sync(display);
    while (GdkEvent* event = gdk_display_get_event(display)) {
        if (!IsInput(event)) {
            gtk_main_do_event(event);
        }
        gdk_event_free(event);
    }
}

}  // namespace

BusyWindow::~BusyWindow() {
    DropInput(m_frame->GetHandle());
}

// GTK lays out and paints on its frame clock, from the main loop, which must not run here: the
// layout is done and the damaged parts are painted directly, and sent to the X server.
void BusyWindow::Paint(wxWindow* changed) {
    GtkWidget* top = m_frame->GetHandle();
    DropInput(top);
    if (!gtk_widget_get_mapped(top)) {
        return;
    }
    // A text view lays out new text in an idle handler of the main loop, and only then has it
    // painted; allocated anew it lays out what it shows at once.
    if (changed && GTK_IS_BIN(changed->GetHandle())) {
        GtkWidget* view = gtk_bin_get_child(GTK_BIN(changed->GetHandle()));
        if (GTK_IS_TEXT_VIEW(view)) {
            gtk_widget_queue_resize(view);
        }
    }
    gtk_container_check_resize(GTK_CONTAINER(top));
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(gtk_widget_get_window(top), TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gdk_display_flush(gtk_widget_get_display(top));
}
