// Every text whole, every control inside its parent and the window, every control painted, and the
// boxes filling the window, on every page however it was reached and after every step, in both
// languages, at the display scale Wine was given (tests/run/windows_wizard_tests.sh runs this at
// 96, 120, 144, 168 and 192 DPI); the picture column as the screen shows it at that scale; and the
// same page checks after the window is told of a screen of another scale, as Windows tells it.
// Texts are measured in the process, with each control's own font, the way the native control draws
// them.

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/common/control_places.h"
#include "tests/common/page_walk.h"
#include "wizard/pictures/zeltrix_picture.xpm"
#include "wizard/xpm_image.h"
#include "windows_files.h"
#include "wizard_test.h"

namespace {

std::string Narrow(const std::wstring& text) {
    return wxString(text).utf8_string();
}

std::wstring WindowText(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// What the text needs in the control's own font: one line, or wrapped at `wrapWidth`.
SIZE TextNeeds(HWND control, std::wstring text, int wrapWidth) {
    // A static control or button shows "&&" as "&" and underlines the letter after a lone "&".
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT bounds = {0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
    const UINT flags = DT_CALCRECT | DT_EXPANDTABS | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds, flags);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

int Scaled(HWND window, int pixelsAt96) {
    return MulDiv(pixelsAt96, static_cast<int>(GetDpiForWindow(window)), 96);
}

struct Faults {
    std::vector<std::string> lines;
    void Add(HWND window, const std::string& what) {
        lines.push_back(Narrow(ClassOf(window)) + " \"" + Narrow(WindowText(window)) +
                        "\": " + what);
    }
};

// Each shown native control with a text against its own client area.
BOOL CALLBACK CheckText(HWND window, LPARAM param) {
    Faults& faults = *reinterpret_cast<Faults*>(param);
    if (!IsWindowVisible(window)) {
        return TRUE;
    }
    const std::wstring text = WindowText(window);
    const std::wstring kind = ClassOf(window);
    if (text.empty() || (kind != L"Static" && kind != L"Button")) {
        return TRUE;
    }
    RECT client;
    GetClientRect(window, &client);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    const auto report = [&](SIZE needs) {
        faults.Add(window, "needs " + std::to_string(needs.cx) + "x" + std::to_string(needs.cy) +
                               ", has " + std::to_string(client.right) + "x" +
                               std::to_string(client.bottom));
    };
    if (kind == L"Static") {
        if ((style & SS_TYPEMASK) > SS_RIGHT) {
            return TRUE;  // a picture, not a text
        }
        const SIZE needs = TextNeeds(window, text, client.right);
        if (needs.cx > client.right || needs.cy > client.bottom) {
            report(needs);
        }
        return TRUE;
    }
    SIZE needs = TextNeeds(window, text, 0);
    switch (style & BS_TYPEMASK) {
        case BS_GROUPBOX:
            // The title stands in the frame line, with a gap on each side and the corner before it.
            needs.cx += Scaled(window, 16);
            if (needs.cx > client.right) {
                report(needs);
            }
            break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
            // The mark and the gap between mark and text.
            needs.cx += Scaled(window, 13) + Scaled(window, 3);
            if (needs.cx > client.right || needs.cy > client.bottom) {
                report(needs);
            }
            break;
        default:
            // A push button's edge and the room round its text.
            needs.cx += Scaled(window, 8);
            needs.cy += Scaled(window, 4);
            if (needs.cx > client.right || needs.cy > client.bottom) {
                report(needs);
            }
            break;
    }
    return TRUE;
}

struct PaintCheck {
    RECT differs;
    std::vector<std::string>* faults;
};

// The scroll bars shown on the page, in screen coordinates. Windows draws them, not the wizard:
// Wine 10 at 144 DPI draws the edge of an arrow button one shade lighter the first time than
// afterwards, and that is not the page being painted otherwise.
BOOL CALLBACK CollectScrollBars(HWND window, LPARAM param) {
    auto& bars = *reinterpret_cast<std::vector<RECT>*>(param);
    for (const LONG which : {OBJID_VSCROLL, OBJID_HSCROLL}) {
        SCROLLBARINFO info = {};
        info.cbSize = sizeof info;
        if (IsWindowVisible(window) && GetScrollBarInfo(window, which, &info) &&
            (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0) {
            bars.push_back(info.rcScrollBar);
        }
    }
    return TRUE;
}

bool InAny(const std::vector<RECT>& rects, LONG x, LONG y) {
    const POINT point = {x, y};
    return std::any_of(rects.begin(), rects.end(),
                       [&](const RECT& rect) { return PtInRect(&rect, point) != FALSE; });
}

// A shown control over a part of the window that changed when everything was painted afresh.
BOOL CALLBACK NameUnpainted(HWND window, LPARAM param) {
    PaintCheck& check = *reinterpret_cast<PaintCheck*>(param);
    RECT rect, overlap;
    GetWindowRect(window, &rect);
    if (IsWindowVisible(window) && IntersectRect(&overlap, &rect, &check.differs)) {
        check.faults->push_back(Narrow(ClassOf(window)) + " \"" + Narrow(WindowText(window)) +
                                "\" was not painted as it shows when painted afresh");
    }
    return TRUE;
}

// While it lives, the user32 function `name` answers `value` whatever it is asked (its first bytes:
// mov eax, value; ret).
class User32Answer {
  public:
    User32Answer(const char* name, UINT value) {
        m_code =
            reinterpret_cast<unsigned char*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name));
        std::memcpy(m_saved, m_code, sizeof m_saved);
        const unsigned char answer[sizeof m_saved] = {0xB8,
                                                      static_cast<unsigned char>(value & 0xFF),
                                                      static_cast<unsigned char>(value >> 8),
                                                      0,
                                                      0,
                                                      0xC3};
        Write(answer);
    }
    ~User32Answer() { Write(m_saved); }
    User32Answer(const User32Answer&) = delete;
    User32Answer& operator=(const User32Answer&) = delete;

  private:
    void Write(const unsigned char* bytes) {
        DWORD old = 0;
        VirtualProtect(m_code, sizeof m_saved, PAGE_EXECUTE_READWRITE, &old);
        std::memcpy(m_code, bytes, sizeof m_saved);
        VirtualProtect(m_code, sizeof m_saved, old, &old);
        FlushInstructionCache(GetCurrentProcess(), m_code, sizeof m_saved);
    }
    unsigned char* m_code;
    unsigned char m_saved[6];
};

// Windows answers a window's new DPI from the moment it sends WM_DPICHANGED; this Wine keeps
// answering the system's, and wx measures a control that has no font of its own by that answer.
struct WindowDpiAnswer : User32Answer {
    explicit WindowDpiAnswer(UINT dpi) : User32Answer("GetDpiForWindow", dpi) {}
};

// The moves of one window as WM_WINDOWPOSCHANGED reports them, while it lives: those that changed
// its size and its place at once, and those that changed only one. `duringFirstMove`, when given,
// runs once, after the window handled the first move that changed anything. The window is
// subclassed rather than hooked: the system calls no hook again while it runs, so a hook would
// miss the moves made inside `duringFirstMove`.
class MoveCount {
  public:
    explicit MoveCount(HWND window, std::function<void()> duringFirstMove = nullptr)
        : m_window(window), m_duringFirstMove(std::move(duringFirstMove)) {
        s_counting = this;
        m_previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Seen)));
    }
    ~MoveCount() {
        if (m_previous) {
            SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previous));
        }
        s_counting = nullptr;
    }
    MoveCount(const MoveCount&) = delete;
    MoveCount& operator=(const MoveCount&) = delete;

    bool subclassed() const { return m_previous != nullptr; }
    int sizeAndPlace = 0;
    int sizeOnly = 0;
    int placeOnly = 0;

  private:
    static LRESULT CALLBACK Seen(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        MoveCount& count = *s_counting;
        const LRESULT result = CallWindowProcW(count.m_previous, window, message, wParam, lParam);
        if (message == WM_WINDOWPOSCHANGED) {
            const UINT flags = reinterpret_cast<const WINDOWPOS*>(lParam)->flags;
            const bool sized = !(flags & SWP_NOSIZE), placed = !(flags & SWP_NOMOVE);
            count.sizeAndPlace += sized && placed;
            count.sizeOnly += sized && !placed;
            count.placeOnly += placed && !sized;
            if ((sized || placed) && count.m_duringFirstMove) {
                const std::function<void()> once = std::move(count.m_duringFirstMove);
                count.m_duringFirstMove = nullptr;
                once();
            }
        }
        return result;
    }

    static MoveCount* s_counting;
    HWND m_window;
    std::function<void()> m_duringFirstMove;
    WNDPROC m_previous = nullptr;
};
MoveCount* MoveCount::s_counting = nullptr;

// What Windows sends a window that went onto a screen of `dpi`: the new DPI in both words of
// wParam, and in lParam where the window should go, the window's rectangle scaled to it.
void TellOfScale(HWND window, UINT dpi, RECT suggested) {
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// The picture column as the screen shows it, scaled back to 96 DPI by averaging each scale x scale
// block, against the picture itself where the column's scrolling puts it. The caption, drawn over
// the picture, is left out. One line in `faults` when it differs by more than resampling does.
void ComparePictureColumn(MainFrameProbe& probe, double scale, const std::string& where,
                          std::vector<std::string>& faults) {
    wxScrolledWindow* column = probe.pictureWindow();
    RECT onScreen;
    const std::vector<DWORD> shown = Capture(static_cast<HWND>(column->GetHWND()), &onScreen);
    const int width = onScreen.right - onScreen.left, height = onScreen.bottom - onScreen.top;
    static const wxImage source = ImageFromXpm(kPictureXpm);
    const wxPoint view = column->CalcUnscrolledPosition(wxPoint(0, 0));
    const wxRect caption = probe.productText()->GetRect();
    long total = 0, count = 0;
    for (int y = 0; (y + 1) * scale <= height; ++y) {
        for (int x = 0; (x + 1) * scale <= width; ++x) {
            const int left = static_cast<int>(x * scale), top = static_cast<int>(y * scale);
            const int right = static_cast<int>((x + 1) * scale),
                      bottom = static_cast<int>((y + 1) * scale);
            if (caption.Intersects(wxRect(left, top, right - left, bottom - top))) {
                continue;
            }
            // The picture's pixel under the block's centre.
            const int sx = static_cast<int>((view.x + (left + right) / 2.0) / scale);
            const int sy = static_cast<int>((view.y + (top + bottom) / 2.0) / scale);
            int sum[3] = {0, 0, 0}, n = 0;
            for (int py = top; py < bottom; ++py) {
                for (int px = left; px < right; ++px) {
                    const DWORD pixel = shown[static_cast<std::size_t>(py) * width + px];
                    sum[0] += (pixel >> 16) & 0xFF;
                    sum[1] += (pixel >> 8) & 0xFF;
                    sum[2] += pixel & 0xFF;
                    ++n;
                }
            }
            // What lies beyond the picture is the scrolling's check, not this one.
            if (sx >= source.GetWidth() || sy >= source.GetHeight()) {
                continue;
            }
            const int want[3] = {source.GetRed(sx, sy), source.GetGreen(sx, sy),
                                 source.GetBlue(sx, sy)};
            for (int c = 0; c < 3; ++c) {
                total += std::abs(sum[c] / n - want[c]);
            }
            ++count;
        }
    }
    // Resampling softens edges; a picture shown larger, shifted or cut short differs throughout.
    const double mean = count ? static_cast<double>(total) / (3 * count) : 255.0;
    if (mean > 12.0) {
        faults.push_back(
            where + ": the picture column, scaled back to 96 DPI, differs from the picture by " +
            std::to_string(mean) + " a channel on average (view at " + std::to_string(view.x) +
            "," + std::to_string(view.y) + ", " + std::to_string(width) + "x" +
            std::to_string(height) + ")");
    }
}

class PageFitTest : public WizardTest, public testing::WithParamInterface<int> {
  protected:
    // wxMSW handles WM_DPICHANGED only for a window of per-monitor v2 awareness, which it asks
    // the system about once, as the window is made. This Wine gives per-monitor v1 for the
    // manifest's "PerMonitorV2": while the frame is made, the awareness compares equal to v2, so
    // that wx's own handler runs, as on Windows.
    MainFrameProbe& NewPerMonitorV2Frame() {
        CloseFrame();
        RemoveInstallations();
        User32Answer v2("AreDpiAwarenessContextsEqual", TRUE);
        NewFrame();
        return *probe;
    }

    void CheckPage(const std::string& where) {
        Settle();
        HWND window = static_cast<HWND>(frame->GetHWND());
        std::vector<std::string> faults;

        Faults texts;
        EnumChildWindows(window, CheckText, reinterpret_cast<LPARAM>(&texts));
        faults = texts.lines;

        CheckControlPlaces(frame, faults);
        CheckBoxesFill(*probe, faults);

        // What shows now must be what the window paints when asked to paint everything again.
        RECT onScreen;
        const std::vector<DWORD> before = Capture(window, &onScreen);
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        Settle();
        RECT unused;
        const std::vector<DWORD> after = Capture(window, &unused);
        const int width = onScreen.right - onScreen.left;
        std::vector<RECT> scrollBars;
        EnumChildWindows(window, CollectScrollBars, reinterpret_cast<LPARAM>(&scrollBars));
        RECT differs = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
        for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
            const LONG x = onScreen.left + static_cast<LONG>(i % width);
            const LONG y = onScreen.top + static_cast<LONG>(i / width);
            if (before[i] != after[i] && !InAny(scrollBars, x, y)) {
                differs = {std::min(differs.left, x), std::min(differs.top, y),
                           std::max(differs.right, x + 1), std::max(differs.bottom, y + 1)};
            }
        }
        if (differs.left != LONG_MAX) {
            PaintCheck check{differs, &faults};
            EnumChildWindows(window, NameUnpainted, reinterpret_cast<LPARAM>(&check));
            faults.push_back("the screen differs from a fresh painting in (" +
                             std::to_string(differs.left - onScreen.left) + "," +
                             std::to_string(differs.top - onScreen.top) + ")-(" +
                             std::to_string(differs.right - onScreen.left) + "," +
                             std::to_string(differs.bottom - onScreen.top) + ")");
        }

        const wxSize size = frame->GetSize();
        largest.x = std::max(largest.x, size.x);
        largest.y = std::max(largest.y, size.y);
        for (const std::string& fault : faults) {
            ADD_FAILURE() << where << ": " << fault;
        }
    }

    wxSize largest;
};

TEST_P(PageFitTest, EveryTextIsWholeAndPaintedAndEveryControlInside) {
    // The scale the run was meant for, so that a setting Wine did not take cannot pass unseen.
    const char* expected = std::getenv("ZELTRIX_EXPECTED_DPI");
    const UINT dpi = GetDpiForSystem();
    ASSERT_EQ(dpi, expected ? static_cast<UINT>(std::atoi(expected)) : 96u)
        << "Wine runs at another DPI than the test was started for";

    PageWalkSteps steps =
        CommonSteps([this]() -> MainFrameProbe& { return *probe; },
                    [this](wxWindow* window) { Click(window); }, [this] { Settle(); });
    steps.restart = [this, dpi]() -> MainFrameProbe& {
        CloseFrame();
        RemoveInstallations();
        NewFrame();
        EXPECT_EQ(GetDpiForWindow(static_cast<HWND>(frame->GetHWND())), dpi);
        return *probe;
    };
    steps.chooseLanguage = [this](int item) {
        ClickRadioItem(probe->languageRadio(), probe->languageRadio()->GetString(item));
        Settle();
    };
    steps.chooseAction = [this](int item) {
        ClickRadioItem(probe->actionRadio(), probe->actionRadio()->GetString(item));
        Settle();
    };
    steps.visit = [this](const std::string& where) { CheckPage(where); };
    CheckAfterEveryStep(steps, [this](const std::string& after) {
        Settle();
        std::vector<std::string> faults;
        CheckBoxesFill(*probe, faults);
        for (const std::string& fault : faults) {
            ADD_FAILURE() << after << ": " << fault;
        }
    });
    WalkEveryPage(steps, GetParam(), "c:\\no such folder");
    EXPECT_TRUE(probe->installFailedPanel()->IsShownOnScreen())
        << "the walk did not end on the not installed page";

    // A laptop's screen less the task bar: 1366 x 768 at 100 %, 1920 x 1080 at 150 %.
    if (dpi == 96) {
        EXPECT_LE(largest.x, 1366);
        EXPECT_LE(largest.y, 768 - 40);
    } else if (dpi == 144) {
        EXPECT_LE(largest.x, 1920);
        EXPECT_LE(largest.y, 1080 - 60);
    }
}

// Where Windows suggests a window of `size` go when it is dragged from where `now` stands onto a
// screen of another scale: 400 pixels along `direction`, as far as the work area `work` leaves
// room, with a margin for a fit a little larger than the scaled size. On the way back a window
// scaled up nearly to the screen's height has less room: 150 pixels at least.
RECT SuggestedRect(const RECT& now, SIZE size, POINT direction, const RECT& work) {
    const LONG margin = 40;
    const LONG centreX = (now.left + now.right) / 2 + direction.x * 400;
    const LONG centreY = (now.top + now.bottom) / 2 + direction.y * 400;
    const LONG left = std::max(work.left + margin,
                               std::min(centreX - size.cx / 2, work.right - margin - size.cx));
    const LONG top = std::max(work.top + margin,
                              std::min(centreY - size.cy / 2, work.bottom - margin - size.cy));
    return {left, top, left + size.cx, top + size.cy};
}

// On every page, in the start language's walk: the window is told it went onto a screen of 144 DPI,
// then back onto one of 96, each time with a place hundreds of pixels away suggested, to the left,
// to the right or below, and there and back. wx scales the fonts and the sizes it was given; each
// change moves the window once, size and place together; after it the window is centred on the
// suggestion and lies inside the work area, the page checks hold, the picture is made for the new
// scale, and the caption, though the picture was scrolled to its end before, stands at its
// top-left.
TEST_P(PageFitTest, AfterAMoveToAnotherScaleEveryTextIsWholeAndPainted) {
    ASSERT_EQ(GetDpiForSystem(), 96u) << "the scale change is sent from 96 DPI";
    int visits = 0;
    PageWalkSteps steps =
        CommonSteps([this]() -> MainFrameProbe& { return *probe; },
                    [this](wxWindow* window) { Click(window); }, [this] { Settle(); });
    steps.restart = [this]() -> MainFrameProbe& { return NewPerMonitorV2Frame(); };
    steps.chooseLanguage = [this](int item) {
        ClickRadioItem(probe->languageRadio(), probe->languageRadio()->GetString(item));
        Settle();
    };
    steps.chooseAction = [this](int item) {
        ClickRadioItem(probe->actionRadio(), probe->actionRadio()->GetString(item));
        Settle();
    };
    steps.visit = [this, &visits](const std::string& where) {
        const int titleAt96 = probe->choiceTitle()->GetFont().GetPixelSize().y;
        HWND window = static_cast<HWND>(frame->GetHWND());
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT work = monitor.rcWork;
        // Out towards the left, the right or the bottom, and back: from the opposite edge.
        static const POINT kDirections[] = {{-1, 0}, {1, 0}, {0, 1}};
        POINT direction = kDirections[visits++ % 3];
        RECT rect;
        GetWindowRect(window, &rect);
        frame->Move(
            direction.x < 0 ? work.right - (rect.right - rect.left) : work.left,
            direction.y > 0 ? work.top : (work.top + work.bottom - (rect.bottom - rect.top)) / 2);
        Settle();
        for (const UINT dpi : {144u, 96u}) {
            const UINT from = dpi == 144 ? 96 : 144;
            std::unique_ptr<WindowDpiAnswer> answer;
            if (GetDpiForWindow(window) != 96) {
                ADD_FAILURE() << where
                              << ": the window answers a DPI other than 96 before the change";
            }
            wxScrolledWindow* column = probe->pictureWindow();
            column->Scroll(column->GetVirtualSize().x, column->GetVirtualSize().y);
            Settle();
            if (column->CalcUnscrolledPosition(wxPoint(0, 0)) == wxPoint(0, 0)) {
                ADD_FAILURE() << where << ": the picture column did not scroll";
            }
            if (dpi != 96) {
                answer = std::make_unique<WindowDpiAnswer>(dpi);
            }
            GetWindowRect(window, &rect);
            const SIZE scaled = {
                MulDiv(rect.right - rect.left, static_cast<int>(dpi), static_cast<int>(from)),
                MulDiv(rect.bottom - rect.top, static_cast<int>(dpi), static_cast<int>(from))};
            const RECT suggested = SuggestedRect(rect, scaled, direction, work);
            const LONG moved =
                std::abs((suggested.left + suggested.right) - (rect.left + rect.right)) +
                std::abs((suggested.top + suggested.bottom) - (rect.top + rect.bottom));
            if (moved < 2 * 150) {
                ADD_FAILURE() << where << ": the screen leaves no room to suggest a place far away"
                              << " from (" << rect.left << "," << rect.top << ")-(" << rect.right
                              << "," << rect.bottom << ") at " << scaled.cx << "x" << scaled.cy;
            }
            const std::string at = where + ", told of " + std::to_string(dpi) + " DPI";
            {
                MoveCount moves(window);
                ASSERT_TRUE(moves.subclassed());
                TellOfScale(window, dpi, suggested);
                Settle();
                EXPECT_TRUE(moves.sizeAndPlace == 1 && moves.sizeOnly == 0 && moves.placeOnly == 0)
                    << at << ": " << moves.sizeAndPlace << " moves of size and place, "
                    << moves.sizeOnly << " of size only, " << moves.placeOnly
                    << " of place only; one of size and place is right";
            }
            direction = {-direction.x, -direction.y};
            GetWindowRect(window, &rect);
            EXPECT_LE(std::abs((rect.left + rect.right) - (suggested.left + suggested.right)), 2)
                << at << ": not centred across on the suggested place";
            EXPECT_LE(std::abs((rect.top + rect.bottom) - (suggested.top + suggested.bottom)), 2)
                << at << ": not centred down on the suggested place";
            EXPECT_TRUE(rect.left >= work.left && rect.top >= work.top &&
                        rect.right <= work.right && rect.bottom <= work.bottom)
                << at << ": the window (" << rect.left << "," << rect.top << ")-(" << rect.right
                << "," << rect.bottom << ") is not inside the work area";
            EXPECT_EQ(probe->productText()->GetPosition(), probe->picture()->GetPosition())
                << at << ": the caption is not at the picture's top-left";
            const int title = probe->choiceTitle()->GetFont().GetPixelSize().y;
            EXPECT_EQ(title, MulDiv(titleAt96, static_cast<int>(dpi), 96))
                << at << ": wx did not scale the fonts";
            const wxSize picture(MulDiv(400, static_cast<int>(dpi), 96),
                                 MulDiv(297, static_cast<int>(dpi), 96));
            EXPECT_EQ(probe->picture()->GetSize(), picture) << at;
            EXPECT_EQ(probe->picture()->GetBitmap().GetSize(), picture) << at;
            CheckPage(at);
        }
    };
    WalkEveryPage(steps, GetParam(), "c:\\no such folder");
    EXPECT_TRUE(probe->installFailedPanel()->IsShownOnScreen())
        << "the walk did not end on the not installed page";
}

// Windows tells of a second change while the first is handled when the move that answers the
// first lands the window on a screen of yet another scale. Told of 144 DPI with a place to the
// right, and from inside the move that answers it of 120 DPI with a place back to the left, the
// window handles the second after the first, whole: it moves once for each, size and place
// together, and ends centred on the second place, inside the work area of the screen that place
// lies on, fitted to its page at 120 DPI, its fonts and picture made for 120 DPI.
TEST_P(PageFitTest, AChangeToldWhileOneIsHandledIsHandledAfterIt) {
    ASSERT_EQ(GetDpiForSystem(), 96u) << "the scale change is sent from 96 DPI";
    NewPerMonitorV2Frame();
    ClickRadioItem(probe->languageRadio(), probe->languageRadio()->GetString(GetParam()));
    Settle();
    HWND window = static_cast<HWND>(frame->GetHWND());
    const int titleAt96 = probe->choiceTitle()->GetFont().GetPixelSize().y;
    RECT rect;
    GetWindowRect(window, &rect);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const auto scaledTo = [&rect](int dpi) {
        return SIZE{MulDiv(rect.right - rect.left, dpi, 96),
                    MulDiv(rect.bottom - rect.top, dpi, 96)};
    };
    const RECT first = SuggestedRect(rect, scaledTo(144), {1, 0}, monitor.rcWork);
    const RECT second = SuggestedRect(first, scaledTo(120), {-1, 0}, monitor.rcWork);

    auto answer = std::make_unique<WindowDpiAnswer>(144);
    bool toldAgain = false;
    {
        MoveCount moves(window, [&] {
            answer.reset();
            answer = std::make_unique<WindowDpiAnswer>(120);
            toldAgain = true;
            TellOfScale(window, 120, second);
        });
        ASSERT_TRUE(moves.subclassed());
        TellOfScale(window, 144, first);
        Settle();
        ASSERT_TRUE(toldAgain) << "the change to 144 DPI did not move the window";
        EXPECT_TRUE(moves.sizeAndPlace == 2 && moves.sizeOnly == 0 && moves.placeOnly == 0)
            << moves.sizeAndPlace << " moves of size and place, " << moves.sizeOnly
            << " of size only, " << moves.placeOnly
            << " of place only; one of size and place for each change is right";
    }

    GetWindowRect(window, &rect);
    EXPECT_LE(std::abs((rect.left + rect.right) - (second.left + second.right)), 2)
        << "not centred across on the second place";
    EXPECT_LE(std::abs((rect.top + rect.bottom) - (second.top + second.bottom)), 2)
        << "not centred down on the second place";
    GetMonitorInfoW(MonitorFromRect(&second, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    EXPECT_TRUE(rect.left >= work.left && rect.top >= work.top && rect.right <= work.right &&
                rect.bottom <= work.bottom)
        << "the window (" << rect.left << "," << rect.top << ")-(" << rect.right << ","
        << rect.bottom << ") is not inside the work area of the second place's screen";
    EXPECT_EQ(frame->GetClientSize(), probe->topSizer()->ComputeFittingClientSize(frame))
        << "the window is not fitted to its page at 120 DPI";
    EXPECT_EQ(probe->choiceTitle()->GetFont().GetPixelSize().y, MulDiv(titleAt96, 120, 96))
        << "the fonts are not made for 120 DPI";
    EXPECT_EQ(probe->picture()->GetBitmap().GetSize(),
              wxSize(MulDiv(400, 120, 96), MulDiv(297, 120, 96)))
        << "the picture is not made for 120 DPI";
    CheckPage("told of 120 DPI while handling 144 DPI");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PageFitTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "Dutch" : "English";
                         });

}  // namespace

namespace {

// The picture column at the display scale Wine was given, by what the screen shows: at the start
// and scrolled as far as it goes, scaled back to 96 DPI it shows the picture as it is at 96 DPI;
// scrolled to the end it stops at the picture's edge, less than a step short of it, with nothing
// beyond; and where the picture fits the column's height, there is no vertical scroll bar.
TEST_F(WizardTest, PictureColumnShowsThePictureAtTheDisplayScale) {
    NewFrame();
    Settle();
    wxScrolledWindow* column = probe->pictureWindow();
    HWND columnWindow = static_cast<HWND>(column->GetHWND());
    const UINT dpi = GetDpiForWindow(columnWindow);
    const double scale = dpi / 96.0;
    const std::string at = std::to_string(dpi) + " DPI";
    const wxSize picture = probe->picture()->GetSize();
    EXPECT_EQ(picture, wxSize(MulDiv(400, static_cast<int>(dpi), 96),
                              MulDiv(297, static_cast<int>(dpi), 96)))
        << at;

    std::vector<std::string> faults;
    ComparePictureColumn(*probe, scale, at + ", at the start", faults);

    int stepX = 0, stepY = 0;
    column->GetScrollPixelsPerUnit(&stepX, &stepY);
    const wxSize area = column->GetVirtualSize();
    const wxSize client = column->GetClientSize();
    column->Scroll(area.x / std::max(stepX, 1), area.y / std::max(stepY, 1));
    Settle();
    const wxPoint end = column->CalcUnscrolledPosition(wxPoint(client.x, client.y));
    for (const auto& [reached, size, step, axis] : {std::tuple{end.x, picture.x, stepX, "across"},
                                                    std::tuple{end.y, picture.y, stepY, "down"}}) {
        // Only an axis the column scrolls along has an end to reach.
        if (size <= (axis[0] == 'a' ? client.x : client.y)) {
            continue;
        }
        EXPECT_LE(reached, size) << at << ": scrolled " << axis << " past the picture into blank";
        EXPECT_GT(reached, size - std::max(step, 1))
            << at << ": the picture's end is out of reach " << axis;
    }
    ComparePictureColumn(*probe, scale, at + ", scrolled to the end", faults);

    const bool verticalBar = (GetWindowLongW(columnWindow, GWL_STYLE) & WS_VSCROLL) != 0;
    if (picture.y <= client.y) {
        EXPECT_FALSE(verticalBar) << at << ": a vertical scroll bar for a picture " << picture.y
                                  << " high in a column " << client.y << " high";
    }
    for (const std::string& fault : faults) {
        ADD_FAILURE() << fault;
    }
}

// The licence's edit control as its messages show it: the text going on, and each new client size.
struct LicenceLayout {
    HWND edit = nullptr;
    SIZE size = {};  // its client size when the text went on, then after each change
    std::vector<std::string> resizes;
};
LicenceLayout* g_licenceLayout = nullptr;

LRESULT CALLBACK WatchLicence(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    LicenceLayout* watch = g_licenceLayout;
    if (code == HC_ACTION && watch) {
        if (sent.message == WM_SETTEXT && sent.lParam &&
            std::wcslen(reinterpret_cast<const wchar_t*>(sent.lParam)) > 2000 &&
            _wcsicmp(ClassOf(sent.hwnd).c_str(), L"Edit") == 0) {
            RECT client;
            GetClientRect(sent.hwnd, &client);
            watch->edit = sent.hwnd;
            watch->size = {client.right, client.bottom};
        } else if (sent.message == WM_SIZE && sent.hwnd == watch->edit &&
                   (LOWORD(sent.lParam) != watch->size.cx ||
                    HIWORD(sent.lParam) != watch->size.cy)) {
            watch->resizes.push_back(
                std::to_string(watch->size.cx) + "x" + std::to_string(watch->size.cy) + " to " +
                std::to_string(LOWORD(sent.lParam)) + "x" + std::to_string(HIWORD(sent.lParam)));
            watch->size = {LOWORD(sent.lParam), HIWORD(sent.lParam)};
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The edit control breaks the licence into lines again at every size it is given, which for its
// kilobytes takes long: from the start until its page shows, it has the size its text went on at.
TEST_F(WizardTest, LicenceIsBrokenIntoLinesOnce) {
    LicenceLayout watch;
    g_licenceLayout = &watch;
    const HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROC, WatchLicence, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    NewFrame();
    Settle();
    PressNext();
    PressNext();
    Settle();
    UnhookWindowsHookEx(hook);
    g_licenceLayout = nullptr;
    ASSERT_TRUE(probe->licensePanel()->IsShownOnScreen()) << "the licence page is not shown";
    ASSERT_EQ(watch.edit, static_cast<HWND>(probe->licenseTextCtrl()->GetHWND()))
        << "the licence was not seen going on";
    for (const std::string& resize : watch.resizes) {
        ADD_FAILURE() << "the licence was laid out again, from " << resize;
    }
}

}  // namespace
