// The window while an action keeps the wizard waiting: run under the fault injector
// (tests/faults), which holds one file-system call of the installation or the removal for as long
// as the test wants, as a slow disk does. Meanwhile the screen is captured and the user clicks Next
// and presses Enter, through the X server, from a connection of their own.

#include "wizard_fixture.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <wx/image.h>

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

const std::string kFolder = "/opt/ZELTRIX-100";

using HoldFunction = void (*)(const char* kind, const char* path, void (*wait)());
using ArmFunction = void (*)();

// The window's pixels as the X server holds them, one 0xRRGGBB each.
struct Capture {
    int width = 0, height = 0;
    std::vector<unsigned long> pixels;
    // The part at `where` (window coordinates), `size` pixels.
    Capture Part(const wxPoint& where, const wxSize& size) const {
        Capture part;
        part.width = size.x;
        part.height = size.y;
        for (int y = where.y; y < where.y + size.y; ++y) {
            for (int x = where.x; x < where.x + size.x; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < width && y < height;
                part.pixels.push_back(inside ? pixels[y * width + x] : 0);
            }
        }
        return part;
    }
    bool operator==(const Capture& other) const {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

// Where `control` lies in `frame`.
wxRect PlaceIn(wxWindow* frame, wxWindow* control) {
    wxRect rect = control->GetScreenRect();
    rect.SetPosition(rect.GetPosition() - frame->GetScreenPosition());
    return rect;
}

// The user at the screen, on a connection of their own: what they see and what they do.
class User {
  public:
    User() : m_display(XOpenDisplay(nullptr)) {}
    ~User() {
        if (m_display) {
            XCloseDisplay(m_display);
        }
    }
    User(const User&) = delete;
    User& operator=(const User&) = delete;
    bool ok() const { return m_display != nullptr; }

    Capture See(wxWindow* frame) {
        const Window window = GDK_WINDOW_XID(gtk_widget_get_window(frame->GetHandle()));
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, window, &attributes);
        Capture capture;
        XImage* image = XGetImage(m_display, window, 0, 0, attributes.width, attributes.height,
                                  AllPlanes, ZPixmap);
        if (!image) {
            return capture;
        }
        capture.width = attributes.width;
        capture.height = attributes.height;
        for (int y = 0; y < capture.height; ++y) {
            for (int x = 0; x < capture.width; ++x) {
                capture.pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
            }
        }
        XDestroyImage(image);
        return capture;
    }
    void MoveTo(const wxPoint& where) {
        XTestFakeMotionEvent(m_display, -1, where.x, where.y, CurrentTime);
        XSync(m_display, False);
    }
    void Click() {
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
    }
    void PressEnter() {
        const KeyCode enter = XKeysymToKeycode(m_display, XK_Return);
        XTestFakeKeyEvent(m_display, enter, True, CurrentTime);
        XTestFakeKeyEvent(m_display, enter, False, CurrentTime);
        XSync(m_display, False);
    }
    wxPoint Pointer() {
        Window root, child;
        int x = 0, y = 0, windowX, windowY;
        unsigned mask;
        XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &x, &y, &windowX,
                      &windowY, &mask);
        return wxPoint(x, y);
    }

  private:
    Display* m_display;
};

// Kept for the reader of a failure, or when ZELTRIX_TEST_CAPTURES names a folder.
std::string Save(const Capture& capture, const std::string& name) {
    const char* folder = std::getenv("ZELTRIX_TEST_CAPTURES");
    const std::string path =
        (folder ? std::string(folder) : std::filesystem::temp_directory_path().string()) + "/" +
        name + ".png";
    wxImage image(capture.width, capture.height);
    for (int i = 0; i < capture.width * capture.height; ++i) {
        const unsigned long pixel = capture.pixels[i];
        image.SetRGB(i % capture.width, i / capture.width, (pixel >> 16) & 0xff,
                     (pixel >> 8) & 0xff, pixel & 0xff);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    image.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}

// Counts the command events of one button.
class ButtonEvents : public wxEventFilter {
  public:
    explicit ButtonEvents(wxWindow* button) : m_button(button) { wxEvtHandler::AddFilter(this); }
    ~ButtonEvents() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_BUTTON && event.GetEventObject() == m_button) {
            ++count;
        }
        return Event_Skip;
    }
    int count = 0;

  private:
    wxWindow* m_button;
};

class BusyWindowTest : public OptFolderTest {
  protected:
    static std::function<void()> s_whileHeld;
    static void WhileHeld() { s_whileHeld(); }
};

std::function<void()> BusyWindowTest::s_whileHeld;

// What the user sees and does while the installation or the removal waits on the disk: the
// progress page, with the lines logged so far, is on the screen; the clicks on Next and the Enter
// made meanwhile do nothing, so the page the actions end on stays, with its whole log, until the
// user clicks again.
TEST_F(BusyWindowTest, ClicksDuringAHeldActionDoNothingAndThePageShowsItsLines) {
    const auto hold = reinterpret_cast<HoldFunction>(dlsym(RTLD_DEFAULT, "zeltrix_fault_hold"));
    const auto arm = reinterpret_cast<ArmFunction>(dlsym(RTLD_DEFAULT, "zeltrix_fault_arm"));
    ASSERT_TRUE(hold && arm) << "run with the fault injector preloaded (ZELTRIX_FAULT_ROOT="
                             << kFolder << ")";
    arm();
    User user;
    ASSERT_TRUE(user.ok()) << "no connection to the display";

    const struct {
        const char* what;
        int fromStep, busyStep, nextStep;
        const char* heldKind;
        std::string heldPath;
        int heldGaugeStep;  // the gauge then: the step of the actions done
    } cases[] = {
        // The first flush in the folder is the program file's.
        {"installation, the program file's flush held", kStepOptions, kStepInstalling,
         kStepInstalled, "flush", kFolder, 1},
        {"removal, the database's deletion held", kStepRemoveConfirm, kStepRemoving, kStepRemoved,
         "delete", kFolder + "/sqlite.db", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        NewFrame();
        const bool install = c.busyStep == kStepInstalling;
        if (!install) {
            std::filesystem::create_directories(kFolder);
            for (const char* name : {"ZELTRIX-100.exe", "ZELTRIX-100.txt", "sqlite.db"}) {
                WriteFile(kFolder + "/" + name, name);
            }
        }
        probe->dirText()->SetValue("/opt");
        probe->SetStep(c.fromStep);
        frame->ShowStep(c.fromStep);
        Settle();
        wxTextCtrl* const log = install ? probe->log() : probe->removeLog();
        wxGauge* const gauge = install ? probe->gauge() : probe->removeGauge();

        std::string heldLog;
        int heldGauge = -1;
        Capture held;
        wxRect heldLogPlace;
        const wxRect next = probe->nextButton()->GetScreenRect();
        s_whileHeld = [&] {
            heldLog = Utf8(log->GetValue());
            heldGauge = gauge->GetValue();
            heldLogPlace = PlaceIn(frame, log);
            held = user.See(frame);
            for (int i = 0; i < 2; ++i) {
                user.MoveTo(next.GetPosition() + next.GetSize() / 2);
                user.Click();
            }
            user.PressEnter();
        };
        hold(c.heldKind, c.heldPath.c_str(), WhileHeld);
        ButtonEvents nextEvents(probe->nextButton());
        ClickNext();  // the click that starts the actions
        ASSERT_FALSE(heldLog.empty()) << "the call was never held";
        ASSERT_TRUE(frame) << "the input made during the actions closed the wizard";
        ASSERT_EQ(probe->step(), c.busyStep) << "the input made during the actions moved on";
        const std::string whole = Utf8(log->GetValue());
        EXPECT_NE(whole.find(heldLog), std::string::npos);
        EXPECT_GT(whole.size(), heldLog.size());

        // Whatever the toolkit does with the input made meanwhile, it has done by now.
        for (int i = 0; i < 5; ++i) {
            Settle();
        }
        ASSERT_TRUE(frame) << "the input made during the actions closed the wizard";
        EXPECT_EQ(nextEvents.count, 1) << "a click or key made during the actions took effect";
        ASSERT_EQ(probe->step(), c.busyStep);
        EXPECT_EQ(Utf8(log->GetValue()), whole);

        // The log painted afresh with the lines of the moment of the hold, the pointer where it
        // was then, looks as the screen showed it then. The window has been fitted to the whole
        // log since: the log's top left part is compared, without the edges of the smaller one.
        ASSERT_GT(held.width, 0) << "no capture during the hold";
        const wxPoint pointer = user.Pointer();
        log->ChangeValue(wxString::FromUTF8(heldLog));
        frame->Refresh();
        user.MoveTo(pointer);
        Settle();
        const Capture afresh = user.See(frame);
        const wxRect logPlace = PlaceIn(frame, log);
        const wxSize logPart(std::min(logPlace.width, heldLogPlace.width) - 4,
                             std::min(logPlace.height, heldLogPlace.height) - 4);
        EXPECT_TRUE(held.Part(heldLogPlace.GetPosition(), logPart) ==
                    afresh.Part(logPlace.GetPosition(), logPart))
            << "the screen during the hold: " << Save(held, std::string("held-") + c.heldKind)
            << "; the log with its lines then, painted afresh: "
            << Save(afresh, std::string("afresh-") + c.heldKind);
        EXPECT_EQ(heldGauge, c.heldGaugeStep);
        if (std::getenv("ZELTRIX_TEST_CAPTURES")) {
            Save(held, std::string("held-") + c.heldKind);
        }

        // One click after the actions moves on.
        ClickNext();
        EXPECT_EQ(probe->step(), c.nextStep);
        EXPECT_EQ(nextEvents.count, 2);
    }
}

}  // namespace
