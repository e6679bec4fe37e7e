#include "wizard/indicator_marks.h"

#include <gtk/gtk.h>

#include <string>

namespace {

// The built-in theme lists these pictures as the fallback of its SVG marks.
const char kAssets[] = "/org/gtk/libgtk/theme/Adwaita/assets/";
const char* const kMarks[] = {"check-symbolic", "bullet-symbolic", "dash-symbolic"};

std::string MarkUrl(const char* mark) {
    return std::string("url(\"resource://") + kAssets + mark + ".symbolic.png\")";
}

// The selectors and their order are the theme's, so indeterminate wins over checked as there.
std::string MarkRules() {
    const std::string check = MarkUrl(kMarks[0]);
    const std::string bullet = MarkUrl(kMarks[1]);
    const std::string dash = MarkUrl(kMarks[2]);
    return "check:checked { -gtk-icon-source: -gtk-recolor(" + check + "); }\n" +
           "check:indeterminate { -gtk-icon-source: -gtk-recolor(" + dash + "); }\n" +
           "radio:checked { -gtk-icon-source: -gtk-recolor(" + bullet + "); }\n" +
           "radio:indeterminate { -gtk-icon-source: -gtk-recolor(" + dash + "); }\n";
}

// GTK_THEME overrides the setting, as in GTK itself; a ":variant" suffix names the same theme.
std::string ThemeName(GtkSettings* settings) {
    std::string name;
    const char* forced = g_getenv("GTK_THEME");
    if (forced != nullptr && *forced != '\0') {
        name = forced;
    } else {
        gchar* setting = nullptr;
        g_object_get(settings, "gtk-theme-name", &setting, nullptr);
        name = setting != nullptr ? setting : "";
        g_free(setting);
    }
    return name.substr(0, name.find(':'));
}

bool MarksArePresent() {
    for (const char* mark : kMarks) {
        const std::string path = std::string(kAssets) + mark + ".symbolic.png";
        if (!g_resources_get_info(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr,
                                  nullptr)) {
            return false;
        }
    }
    return true;
}

bool MarksFit(GdkScreen* screen, GtkSettings* settings) {
    return ThemeName(settings) == "Adwaita" &&
           gdk_window_get_scale_factor(gdk_screen_get_root_window(screen)) == 1 &&
           MarksArePresent();
}

struct MarkStyle {
    GdkScreen* screen = nullptr;
    GtkCssProvider* provider = nullptr;
    bool added = false;
};

// GTK adds the theme at the settings priority; just above it, below the user's own style sheet.
constexpr guint kPriority = GTK_STYLE_PROVIDER_PRIORITY_SETTINGS + 1;

void Apply(MarkStyle& style, bool wanted) {
    if (wanted && !style.added) {
        gtk_style_context_add_provider_for_screen(style.screen, GTK_STYLE_PROVIDER(style.provider),
                                                  kPriority);
    } else if (!wanted && style.added) {
        gtk_style_context_remove_provider_for_screen(style.screen,
                                                     GTK_STYLE_PROVIDER(style.provider));
    }
    style.added = wanted;
}

// A theme switched while the wizard runs takes the marks back, or gets them.
void OnThemeChanged(GtkSettings* settings, GParamSpec*, gpointer data) {
    MarkStyle& style = *static_cast<MarkStyle*>(data);
    Apply(style, MarksFit(style.screen, settings));
}

}  // namespace

bool UsePrerenderedIndicatorMarks() {
    static MarkStyle* style = nullptr;
    if (style == nullptr) {
        GdkScreen* screen = gdk_screen_get_default();
        GtkSettings* settings = gtk_settings_get_default();
        if (screen == nullptr || settings == nullptr) {
            return false;
        }
        GtkCssProvider* provider = gtk_css_provider_new();
        const std::string rules = MarkRules();
        if (!gtk_css_provider_load_from_data(provider, rules.c_str(), -1, nullptr)) {
            g_object_unref(provider);
            return false;
        }
        // Lives as long as the program, as the screen it styles.
        style = new MarkStyle{screen, provider, false};
        g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(OnThemeChanged), style);
        Apply(*style, MarksFit(screen, settings));
    }
    return style->added;
}
