// Every text whole, every control inside its parent and the window, and every control painted,
// on every page however it was reached, in both languages, at the display scale Wine was given
// (scripts/windows_wizard_tests.sh runs this at 96, 120, 144 and 192 DPI). Texts are measured in
// the process, with each control's own font, the way the native control draws them.

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/common/control_places.h"
#include "tests/common/page_walk.h"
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

// The frame's client area as the screen shows it now, one 32-bit pixel each.
std::vector<DWORD> Capture(HWND frame, RECT* where) {
    POINT origin = {0, 0};
    ClientToScreen(frame, &origin);
    RECT client;
    GetClientRect(frame, &client);
    *where = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    const int width = client.right, height = client.bottom;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits),
                              static_cast<const DWORD*>(bits) + width * height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

struct PaintCheck {
    RECT differs;
    std::vector<std::string>* faults;
};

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

class PageFitTest : public WizardTest, public testing::WithParamInterface<int> {
  protected:
    void CheckPage(const std::string& where) {
        Settle();
        HWND window = static_cast<HWND>(frame->GetHWND());
        std::vector<std::string> faults;

        Faults texts;
        EnumChildWindows(window, CheckText, reinterpret_cast<LPARAM>(&texts));
        faults = texts.lines;

        CheckControlPlaces(frame, faults);

        // What shows now must be what the window paints when asked to paint everything again.
        RECT onScreen;
        const std::vector<DWORD> before = Capture(window, &onScreen);
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        Settle();
        RECT unused;
        const std::vector<DWORD> after = Capture(window, &unused);
        const int width = onScreen.right - onScreen.left;
        RECT differs = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
        for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
            if (before[i] != after[i]) {
                const LONG x = onScreen.left + static_cast<LONG>(i % width);
                const LONG y = onScreen.top + static_cast<LONG>(i / width);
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

INSTANTIATE_TEST_SUITE_P(BothLanguages, PageFitTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "Dutch" : "English";
                         });

}  // namespace
