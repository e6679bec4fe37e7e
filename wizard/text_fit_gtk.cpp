#include "wizard/text_fit.h"

#include <gtk/gtk.h>

#include <wx/fontutil.h>
#include <wx/stattext.h>
#include <wx/window.h>

// Laid out as the label lays itself out: its words wrapped at the width, in its font. The font is
// taken from wx, not from the label: wx hands it to GTK as a style that GTK takes up only on its
// next frame, and until then the label would measure itself in the default font.
int WrappedTextHeight(wxStaticText* text, int width) {
    PangoLayout* layout = gtk_widget_create_pango_layout(text->GetHandle(), nullptr);
    pango_layout_set_font_description(layout, text->GetFont().GetNativeFontInfo()->description);
    pango_layout_set_text(layout, text->GetLabelText().utf8_str(), -1);
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    int layoutWidth = 0;
    int layoutHeight = 0;
    pango_layout_get_pixel_size(layout, &layoutWidth, &layoutHeight);
    g_object_unref(layout);
    return layoutHeight;
}

namespace {

void QueueResizeAll(GtkWidget* widget, gpointer = nullptr) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_style_context_invalidate(gtk_widget_get_style_context(widget));
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_widget_queue_resize(widget);
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), QueueResizeAll, nullptr);
    }
}

}  // namespace

// A label whose text changed while its button was hidden keeps the size GTK measured before,
// until it is queued for resizing while shown; wx asks for the button's size right after showing
// it. The label is GTK's own widget inside the button, so every widget inside is queued too.
void ForgetMeasuredSize(wxWindow* window) {
    window->InvalidateBestSize();
    if (GtkWidget* widget = window->GetHandle()) {
        QueueResizeAll(widget);
    }
}

// GTK measures and places the items itself whenever a label changes.
void RefitRadioItems(wxRadioBox*) {}

// GTK breaks a text view's lines in the background, for the size it has when it is drawn.
void SizeForLines(wxTextCtrl*, int) {}
