// Radio and check marks under GTK's built-in theme: drawn from the theme's pre-rendered pictures,
// so the SVG renderer is never loaded, and still there for the user to see.

#include "wizard_fixture.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "wizard/indicator_marks.h"

namespace {

std::string ThemeSetting() {
    gchar* name = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-theme-name", &name, nullptr);
    const std::string result = name != nullptr ? name : "";
    g_free(name);
    return result;
}

bool SvgRendererLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("librsvg") != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool IsMarkBlue(const guchar* p) {
    return p[2] >= 180 && p[0] <= 130 && p[1] >= 100 && p[1] <= 190;
}

bool IsWhite(const guchar* p) {
    return p[0] >= 220 && p[1] >= 220 && p[2] >= 220;
}

// What the X server shows of a control: the checked indicator is the only blue in it, and its
// mark is white inside that blue.
struct Indicator {
    int width = 0;
    int height = 0;
    int whiteInside = 0;
};

Indicator ReadIndicator(wxWindow* control) {
    const wxRect rect = control->GetScreenRect();
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.x, rect.y,
                                                   rect.width, rect.height);
    Indicator found;
    if (pixels == nullptr) {
        return found;
    }
    const int channels = gdk_pixbuf_get_n_channels(pixels);
    const int stride = gdk_pixbuf_get_rowstride(pixels);
    const guchar* data = gdk_pixbuf_read_pixels(pixels);
    auto at = [&](int x, int y) { return data + y * stride + x * channels; };
    int left = rect.width, top = rect.height, right = -1, bottom = -1;
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            if (IsMarkBlue(at(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= 0) {
        found.width = right - left + 1;
        found.height = bottom - top + 1;
        // Well inside the indicator, clear of its rounded corners.
        for (int y = top + 4; y <= bottom - 4; ++y) {
            for (int x = left + 4; x <= right - 4; ++x) {
                found.whiteInside += IsWhite(at(x, y)) ? 1 : 0;
            }
        }
    }
    g_object_unref(pixels);
    return found;
}

// Waits out the theme's check animation, then reads the indicator.
Indicator SettledIndicator(wxWindow* control) {
    wxStopWatch watch;
    Indicator indicator = ReadIndicator(control);
    while (indicator.whiteInside == 0 && watch.Time() < 2000) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
        indicator = ReadIndicator(control);
    }
    return indicator;
}

class IndicatorMarksTest : public WizardTest {
  protected:
    void SetUp() override {
        WizardTest::SetUp();
        if (g_getenv("GTK_THEME") != nullptr || ThemeSetting() != "Adwaita") {
            GTEST_SKIP() << "the desktop's theme is not GTK's built-in one";
        }
    }
};

// A checked indicator the size of the theme's, with a white mark inside its blue.
void ExpectMarked(wxWindow* control) {
    const Indicator indicator = SettledIndicator(control);
    EXPECT_GE(indicator.width, 12);
    EXPECT_LE(indicator.width, 20);
    EXPECT_GE(indicator.height, 12);
    EXPECT_LE(indicator.height, 20);
    EXPECT_GT(indicator.whiteInside, 0) << "the checked indicator shows no mark";
}

TEST_F(IndicatorMarksTest, WizardShowsItsMarksWithoutTheSvgRenderer) {
    NewFrame();
    EXPECT_TRUE(UsePrerenderedIndicatorMarks());
    {
        SCOPED_TRACE("language radio box, English chosen at start");
        ExpectMarked(probe->languageRadio());
    }
    ClickNext();  // choice -> welcome
    ClickNext();  // welcome -> licence
    Click(probe->acceptCheck());
    ASSERT_TRUE(probe->acceptCheck()->GetValue());
    {
        SCOPED_TRACE("licence box, ticked by a click");
        ExpectMarked(probe->acceptCheck());
    }
    ClickNext();  // licence -> options
    ASSERT_TRUE(probe->desktopCheck()->GetValue());
    {
        SCOPED_TRACE("desktop shortcut box, ticked at start");
        ExpectMarked(probe->desktopCheck());
    }
    EXPECT_FALSE(SvgRendererLoaded());
}

TEST_F(IndicatorMarksTest, AnotherThemeKeepsItsOwnMarks) {
    NewFrame();
    ASSERT_TRUE(UsePrerenderedIndicatorMarks());
    GtkSettings* settings = gtk_settings_get_default();
    g_object_set(settings, "gtk-theme-name", "HighContrast", nullptr);
    EXPECT_FALSE(UsePrerenderedIndicatorMarks());
    g_object_set(settings, "gtk-theme-name", "Adwaita", nullptr);
    EXPECT_TRUE(UsePrerenderedIndicatorMarks());
}

}  // namespace
