#include "wizard/accessibility.h"

#include <gtk/gtk.h>

#include <wx/window.h>

namespace {

// Where assistive technology meets a wx window: its outer widget and, where that only frames
// another one (a text control's scrolled window), the widget inside that takes the focus.
void ForEachWidget(wxWindow* window, void (*apply)(GtkWidget*)) {
    GtkWidget* outer = window->GetHandle();
    GtkWidget* inner = window->GetConnectWidget();
    if (outer != nullptr) {
        apply(outer);
    }
    if (inner != nullptr && inner != outer) {
        apply(inner);
    }
}

// Removes every relation of one type, and its reverse on the other end.
void RemoveRelations(AtkObject* object, AtkRelationType type, AtkRelationType reverse) {
    AtkRelationSet* set = atk_object_ref_relation_set(object);
    while (AtkRelation* relation = atk_relation_set_get_relation_by_type(set, type)) {
        GPtrArray* targets = atk_relation_get_target(relation);
        for (guint i = 0; i < targets->len; ++i) {
            atk_object_remove_relationship(ATK_OBJECT(g_ptr_array_index(targets, i)), reverse,
                                           object);
        }
        atk_relation_set_remove(set, relation);
    }
    g_object_unref(set);
}

// wx ties each text to the next control that takes the focus, as if the text were its mnemonic
// label, whenever it puts the tab order right; GTK then reports the text as the control's label.
// None of the wizard's texts carries a mnemonic, so a text refuses every such tie.
void OnMnemonicWidget(GObject* label, GParamSpec*, gpointer) {
    if (gtk_label_get_mnemonic_widget(GTK_LABEL(label)) != nullptr) {
        gtk_label_set_mnemonic_widget(GTK_LABEL(label), nullptr);
    }
}

void RefuseMnemonicWidget(GtkWidget* label) {
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), nullptr);
    const gpointer handler = reinterpret_cast<gpointer>(OnMnemonicWidget);
    if (g_signal_handler_find(label, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr, handler, nullptr) == 0) {
        g_signal_connect(label, "notify::mnemonic-widget", G_CALLBACK(OnMnemonicWidget), nullptr);
    }
}

void ForgetRelations(GtkWidget* widget) {
    AtkObject* object = gtk_widget_get_accessible(widget);
    RemoveRelations(object, ATK_RELATION_LABELLED_BY, ATK_RELATION_LABEL_FOR);
    RemoveRelations(object, ATK_RELATION_LABEL_FOR, ATK_RELATION_LABELLED_BY);
}

// A static text is a label; a radio box or a static box is a frame with a label of its own.
void ForgetLabels(GtkWidget* widget) {
    GtkWidget* label = widget;
    if (GTK_IS_FRAME(widget)) {
        label = gtk_frame_get_label_widget(GTK_FRAME(widget));
    }
    if (label != nullptr && GTK_IS_LABEL(label)) {
        RefuseMnemonicWidget(label);
        ForgetRelations(label);
    }
    ForgetRelations(widget);
}

// Where a control keeps the description it had before an announcement borrowed it, and where the
// window keeps the control that holds an announcement.
constexpr char kOwnDescription[] = "zeltrix-own-description";
constexpr char kAnnouncing[] = "zeltrix-announcing";
// Set on a control renamed while it has the focus (Install becoming Next), until its next
// announcement; and the name it was last seen with, since a label set again unchanged is reported
// as a rename too.
constexpr char kRenamedInFocus[] = "zeltrix-renamed-in-focus";
constexpr char kKnownName[] = "zeltrix-known-name";

void GiveDescriptionBack(GtkWidget* widget) {
    gchar* own = static_cast<gchar*>(g_object_steal_data(G_OBJECT(widget), kOwnDescription));
    atk_object_set_description(gtk_widget_get_accessible(widget), own != nullptr ? own : "");
    g_free(own);
}

// The announcement was for the moment it was made: once the focus moves to another control, the
// control is described as before, so that coming back to it does not repeat an old page. The
// window losing the keyboard leaves its focus where it is, and the words with it.
void OnWindowFocus(GtkWindow* window, GtkWidget* focus, gpointer) {
    GtkWidget* announcing =
        static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), kAnnouncing));
    if (announcing != nullptr && announcing != focus) {
        GiveDescriptionBack(announcing);
        g_object_set_data(G_OBJECT(window), kAnnouncing, nullptr);
    }
}

void KnowName(AtkObject* object) {
    const gchar* name = atk_object_get_name(object);
    g_object_set_data_full(G_OBJECT(object), kKnownName, g_strdup(name ? name : ""), g_free);
}

void OnAccessibleName(AtkObject* object, AtkPropertyValues*, gpointer widget) {
    const gchar* known = static_cast<const gchar*>(g_object_get_data(G_OBJECT(object), kKnownName));
    const gchar* name = atk_object_get_name(object);
    if (g_strcmp0(known, name ? name : "") == 0) {
        return;
    }
    KnowName(object);
    if (gtk_widget_is_focus(GTK_WIDGET(widget))) {
        g_object_set_data(G_OBJECT(object), kRenamedInFocus, GINT_TO_POINTER(1));
    }
}

void WatchForRenames(GtkWidget* widget) {
    AtkObject* object = gtk_widget_get_accessible(widget);
    const gpointer handler = reinterpret_cast<gpointer>(OnAccessibleName);
    if (g_signal_handler_find(object, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr, handler, nullptr) == 0) {
        KnowName(object);
        g_signal_connect(object, "property-change::accessible-name", G_CALLBACK(OnAccessibleName),
                         widget);
    }
}

void CannotFocus(GtkWidget* widget) {
    gtk_widget_set_can_focus(widget, FALSE);
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(
            GTK_CONTAINER(widget), [](GtkWidget* child, gpointer) { CannotFocus(child); }, nullptr);
    }
}

}  // namespace

void ForgetGuessedAccessibleLabels(wxWindow* top) {
    ForEachWidget(top, ForgetLabels);
    for (wxWindow* child : top->GetChildren()) {
        ForgetGuessedAccessibleLabels(child);
    }
}

void SetAccessibleName(wxWindow* control, const wxString& name, wxWindow* shownBy) {
    AtkObject* object = gtk_widget_get_accessible(control->GetConnectWidget());
    RemoveRelations(object, ATK_RELATION_LABELLED_BY, ATK_RELATION_LABEL_FOR);
    atk_object_set_name(object, name.utf8_str());
    if (shownBy != nullptr) {
        AtkObject* label = gtk_widget_get_accessible(shownBy->GetHandle());
        atk_object_add_relationship(object, ATK_RELATION_LABELLED_BY, label);
        atk_object_add_relationship(label, ATK_RELATION_LABEL_FOR, object);
    }
}

void KeepOutOfFocusChain(wxWindow* window) {
    window->DisableFocusFromKeyboard();
    ForEachWidget(window, CannotFocus);
}

void ChainPanelsForKeyboard(wxWindow*) {}

// Orca 43 speaks neither ATK's announcement signal nor a text that merely appears; it does speak a
// new description of the control that has the focus. So the words go there, on top of its own
// description. ATK reports no change for a control's very first description: an empty one comes
// first.
// Orca 48 speaks such a description too, unless the control was renamed in focus just before (the
// step's Install becoming Next): it then says the new name, takes the description it reads at
// that moment as already known, and drops the change. It speaks ATK's announcement signal, which
// Orca 43 ignores: a control renamed in focus announces the words that way as well.
void AnnounceToScreenReader(wxWindow* top, const wxString& words) {
    GtkWindow* window = GTK_WINDOW(top->GetHandle());
    GtkWidget* focused = gtk_window_get_focus(window);
    if (focused == nullptr) {
        return;
    }
    const gpointer handler = reinterpret_cast<gpointer>(OnWindowFocus);
    if (g_signal_handler_find(window, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr, handler, nullptr) == 0) {
        g_signal_connect_after(window, "set-focus", G_CALLBACK(OnWindowFocus), nullptr);
    }
    OnWindowFocus(window, focused, nullptr);
    AtkObject* object = gtk_widget_get_accessible(focused);
    if (g_object_get_data(G_OBJECT(window), kAnnouncing) == nullptr) {
        const gchar* own = atk_object_get_description(object);
        g_object_set_data_full(G_OBJECT(focused), kOwnDescription, g_strdup(own ? own : ""),
                               g_free);
        g_object_set_data(G_OBJECT(window), kAnnouncing, focused);
    }
    if (atk_object_get_description(object) == nullptr) {
        atk_object_set_description(object, "");
    }
    atk_object_set_description(object, words.utf8_str());
    WatchForRenames(focused);
    if (g_object_steal_data(G_OBJECT(object), kRenamedInFocus) != nullptr &&
        g_signal_lookup("announcement", ATK_TYPE_OBJECT) != 0) {
        g_signal_emit_by_name(object, "announcement", static_cast<const char*>(words.utf8_str()));
    }
}
