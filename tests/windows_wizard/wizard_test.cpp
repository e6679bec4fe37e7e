#include "wizard_test.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <windows.h>

#include "install/platform.h"
#include "windows_files.h"

namespace {

// The native button of one radio box item: wxMSW makes each item a window of its own, beside
// the box rather than inside it.
struct ItemSearch {
    std::wstring label;
    HWND found = nullptr;
};

BOOL CALLBACK FindItem(HWND window, LPARAM param) {
    ItemSearch* search = reinterpret_cast<ItemSearch*>(param);
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    if (search->label == text && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

void WizardTest::SetUp() {
    log = new CapturedLog;
    previousLog = wxLog::SetActiveTarget(log);
    RemoveInstallations();
}

void WizardTest::TearDown() {
    CloseFrame();
    wxLog::SetActiveTarget(previousLog);
    delete log;
    RemoveInstallations();
}

MainFrame* WizardTest::NewFrame() {
    // The same calls the application makes at start-up.
    MainFrame* created = OpenWizardWindow();
    frame = created;
    probe = std::make_unique<MainFrameProbe>(created);
    // No window manager places or raises windows on the virtual display: a fixed place in front
    // of everything, so the clicks land on this window.
    created->SetPosition(wxPoint(0, 0));
    created->Raise();
    Settle();
    return created;
}

void WizardTest::CloseFrame() {
    if (frame) {
        frame->Destroy();
    }
    wxTheApp->ProcessIdle();
}

void WizardTest::PressNext() {
    wxCommandEvent event(wxEVT_BUTTON, ID_NEXT);
    event.SetEventObject(probe->nextButton());
    probe->nextButton()->ProcessWindowEvent(event);
    wxTheApp->ProcessIdle();
}

void WizardTest::Settle() {
    YieldFor(60);
}

void WizardTest::Click(wxWindow* window) {
    const wxSize size = window->GetSize();
    // Check boxes are clicked on their box, at the left; buttons in their middle.
    ClickAt(window, dynamic_cast<wxCheckBox*>(window) ? wxPoint(6, size.y / 2)
                                                      : wxPoint(size.x / 2, size.y / 2));
}

void WizardTest::ClickAt(wxWindow* window, const wxPoint& offset) {
    ASSERT_TRUE(window->IsShownOnScreen()) << "cannot click a hidden control";
    ClickWatcher watcher(window, false);
    wxUIActionSimulator simulator;
    // Let the control see the pointer arrive before the button goes down, as with a real hand.
    simulator.MouseMove(window->GetScreenPosition() + offset);
    Settle();
    simulator.MouseClick();
    ASSERT_TRUE(watcher.Wait(5000)) << "the click never reached the control";
    Settle();
}

WXHWND WizardTest::RadioItem(wxRadioBox* radio, const wxString& label) {
    ItemSearch search{label.ToStdWstring()};
    EnumChildWindows(static_cast<HWND>(radio->GetParent()->GetHWND()), FindItem,
                     reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void WizardTest::ClickRadioItem(wxRadioBox* radio, const wxString& label) {
    ASSERT_TRUE(radio->IsShownOnScreen()) << "cannot click a hidden control";
    const HWND found = static_cast<HWND>(RadioItem(radio, label));
    ASSERT_NE(found, nullptr) << "no item " << label;
    RECT item;
    GetWindowRect(found, &item);

    ClickWatcher watcher(radio, false);
    wxUIActionSimulator simulator;
    simulator.MouseMove((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    Settle();
    simulator.MouseClick();
    YieldFor(200);
    if (!watcher.seen) {
        // Wine checks a clicked radio button only when it answers WM_GETDLGCODE with exactly
        // DLGC_BUTTON | DLGC_RADIOBUTTON, and wxMSW adds DLGC_WANTARROWS to its items. The
        // click lands (the item takes the focus) but selects nothing; the arrow key then does.
        ASSERT_EQ(GetFocus(), found) << "the click never reached the item";
        const int wanted = radio->FindString(label);
        simulator.Char(wanted > radio->GetSelection() ? WXK_RIGHT : WXK_LEFT);
    }
    ASSERT_TRUE(watcher.Wait(5000)) << "the item was never selected";
    Settle();
}

std::wstring WizardTest::NativeText(wxTextCtrl* text) {
    const HWND window = static_cast<HWND>(text->GetHWND());
    std::wstring content(GetWindowTextLengthW(window) + 1, L'\0');
    content.resize(GetWindowTextW(window, &content[0], static_cast<int>(content.size())));
    return content;
}

std::wstring WizardTest::Desktop() {
    return platform::SpecialFolderPath(CSIDL_DESKTOP);
}

std::wstring WizardTest::StartMenu() {
    return platform::SpecialFolderPath(CSIDL_STARTMENU);
}

void WizardTest::RemoveInstallations() {
    RemoveTree(platform::kRemovalFolder);
    RemoveTree(L"C:\\ZELTRIX-100");
    for (const std::wstring& link : {DesktopLink(), StartMenuLink()}) {
        DeleteFileW(link.c_str());
    }
}
