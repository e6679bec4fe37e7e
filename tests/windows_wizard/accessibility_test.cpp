// What a screen reader and a keyboard user get on Windows: MSAA names read back the way a screen
// reader reads them, a whole installation and removal by keys sent with SendInput, and the
// program ending when its buttons are pressed with BM_CLICK from another process.

#include <oleacc.h>
#include <servprov.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "tests/common/expected_logs.h"
#include "windows_files.h"
#include "wizard_test.h"

namespace {

// The name a screen reader announces for the window, from the window's MSAA object.
std::wstring AccessibleName(wxWindow* window) {
    IAccessible* accessible = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(static_cast<HWND>(window->GetHWND()),
                                                     static_cast<DWORD>(OBJID_CLIENT),
                                                     IID_IAccessible, (void**)&accessible);
    if (FAILED(found) || accessible == nullptr) {
        return L"<no accessible object>";
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT named = accessible->get_accName(self, &name);
    accessible->Release();
    std::wstring text = SUCCEEDED(named) && name != nullptr ? std::wstring(name) : L"<no name>";
    SysFreeString(name);
    return text;
}

class AccessibilityTest : public WizardTest {
  protected:
    // The window in front, with the keyboard.
    void TakeKeyboard() {
        const HWND window = static_cast<HWND>(frame->GetHWND());
        SetForegroundWindow(window);
        SetActiveWindow(window);
        Settle();
    }

    // One key, down and up, through the system's input queue; Shift held when asked.
    void Press(WORD key, bool shift = false) {
        std::vector<INPUT> inputs;
        auto add = [&inputs](WORD code, bool up) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = code;
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        };
        if (shift) {
            add(VK_SHIFT, false);
        }
        add(key, false);
        add(key, true);
        if (shift) {
            add(VK_SHIFT, true);
        }
        ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
                  inputs.size());
        YieldFor(150);
    }

    // Tabs until the control has the focus; fails if a whole round never reaches it.
    void TabTo(wxWindow* control, bool backward = false) {
        for (int i = 0; i < 12 && !HasFocus(control); ++i) {
            Press(VK_TAB, backward);
        }
        ASSERT_TRUE(HasFocus(control)) << "Tab never reached " << control->GetName();
    }

    // A radio box's focus sits on the native button of one of its items.
    static bool HasFocus(wxWindow* control) {
        const HWND focus = GetFocus();
        return focus == static_cast<HWND>(control->GetHWND()) ||
               (dynamic_cast<wxRadioBox*>(control) != nullptr && wxWindow::FindFocus() == control);
    }

    // The window goes; the bound is that of one that never does, on a busy machine.
    void ExpectClosed() { EXPECT_TRUE(WaitUntilClosed(frame, 30000)) << "the wizard is still open"; }
};

// Every control named here has words on screen that are not its own, or none at all.
TEST_F(AccessibilityTest, NamedControlsInBothLanguages) {
    NewFrame();
    const auto p = probe.get();
    const struct {
        wxWindow* control;
        const wchar_t* english;
        const wchar_t* dutch;
    } cases[] = {
        {p->acceptCheck(), L"I accept the terms in the Freeware License Agreement",
         L"Ik accepteer de voorwaarden in bovenstaande overeenkomst"},
        {p->dirText(), L"Installation folder", L"Installatiefolder"},
        {p->licenseTextCtrl(), L"License agreement.", L"Licentie overeenkomst."},
        {p->log(), L"Install software.", L"Installatie software."},
        {p->removeLog(), L"Remove software.", L"Verwijderen software."},
        {p->errorText(), L"Installation not completed.", L"Installatie niet voltooid."},
        {p->desktopCheck(), L"Shortcut to desktop", L"Snelkoppeling naar bureaublad"},
        {p->startMenuCheck(), L"Shortcut to Start Menu", L"Snelkoppeling naar Start Menu"},
        {p->nextButton(), L"Next", L"Volgende"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccessibleName(c.control), c.english) << c.english;
    }
    ClickRadioItem(p->languageRadio(), "Dutch");
    ASSERT_EQ(p->language(), 0);
    for (const auto& c : cases) {
        EXPECT_EQ(AccessibleName(c.control), c.dutch) << c.english;
    }
}

TEST_F(AccessibilityTest, KeyboardInstallThenRemove) {
    NewFrame();
    TakeKeyboard();
    const auto p = probe.get();
    ASSERT_TRUE(HasFocus(p->nextButton())) << "the focus starts on Next";
    Press(VK_SPACE);  // choice -> welcome
    ASSERT_EQ(p->step(), kStepWelcome);
    Press(VK_RETURN);  // welcome -> licence
    ASSERT_EQ(p->step(), kStepLicence);
    EXPECT_TRUE(HasFocus(p->nextButton()));
    TabTo(p->acceptCheck(), true);
    Press(VK_SPACE);
    ASSERT_TRUE(p->acceptCheck()->IsChecked());
    TabTo(p->nextButton());
    Press(VK_SPACE);
    ASSERT_EQ(p->step(), kStepOptions);
    TabTo(p->startMenuCheck(), true);
    Press(VK_SPACE);
    ASSERT_TRUE(p->desktopCheck()->IsChecked());
    ASSERT_TRUE(p->startMenuCheck()->IsChecked());
    TabTo(p->nextButton());
    Press(VK_RETURN);  // Install
    ASSERT_EQ(p->step(), kStepInstalling);
    EXPECT_EQ(NativeText(p->log()), expected_log::WholeInstallation<std::wstring>());
    EXPECT_TRUE(HasFocus(p->nextButton()));
    Press(VK_SPACE);
    ASSERT_EQ(p->step(), kStepInstalled);
    Press(VK_RETURN);  // Finish
    ExpectClosed();

    NewFrame();
    TakeKeyboard();
    const auto q = probe.get();
    TabTo(q->actionRadio(), true);
    Press(VK_RIGHT);
    if (q->actionRadio()->GetSelection() != 1) {
        Press(VK_SPACE);  // where the arrow only moves the focus, Space selects
    }
    ASSERT_EQ(q->actionRadio()->GetSelection(), 1);
    TabTo(q->nextButton());
    Press(VK_SPACE);
    ASSERT_EQ(q->step(), kStepRemoveConfirm);
    Press(VK_SPACE);
    ASSERT_EQ(q->step(), kStepRemoving);
    EXPECT_EQ(NativeText(q->removeLog()),
              expected_log::WholeRemoval(DesktopLink(), StartMenuLink()));
    Press(VK_SPACE);
    ASSERT_EQ(q->step(), kStepRemoved);
    Press(VK_SPACE);  // Finish
    ExpectClosed();
    EXPECT_FALSE(DirectoryExists(L"c:\\Program Files\\ZELTRIX-100"));
    EXPECT_TRUE(log->errors.empty());
}

// An object of the window, as a screen reader gets it; null when there is none.
IAccessible* ObjectOf(HWND window, bool system) {
    IAccessible* accessible = nullptr;
    const HRESULT found =
        system ? CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                                           reinterpret_cast<void**>(&accessible))
               : AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                            IID_IAccessible, reinterpret_cast<void**>(&accessible));
    return SUCCEEDED(found) ? accessible : nullptr;
}

std::wstring Description(IAccessible* accessible) {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR description = nullptr;
    accessible->get_accDescription(self, &description);
    std::wstring text = description != nullptr ? std::wstring(description) : std::wstring();
    SysFreeString(description);
    return text;
}

// What one of the interfaces that UI Automation asks a standard control's object for answers, as
// text to compare: "none" when the object does not give the interface.
std::string InterfaceAnswer(IAccessible* accessible, REFIID id) {
    void* found = nullptr;
    if (FAILED(accessible->QueryInterface(id, &found)) || found == nullptr) {
        return "none";
    }
    std::string answer;
    if (id == IID_IServiceProvider) {
        auto* provider = static_cast<IServiceProvider*>(found);
        IAccessible* served = nullptr;
        const HRESULT result = provider->QueryService(IID_IAccessible, IID_IAccessible,
                                                      reinterpret_cast<void**>(&served));
        answer = "QueryService " + std::to_string(result);
        if (served != nullptr) {
            served->Release();
        }
    } else if (id == IID_IAccIdentity) {
        auto* identity = static_cast<IAccIdentity*>(found);
        BYTE* bytes = nullptr;
        DWORD length = 0;
        const HRESULT result = identity->GetIdentityString(CHILDID_SELF, &bytes, &length);
        answer = "GetIdentityString " + std::to_string(result) + " " +
                 std::string(reinterpret_cast<const char*>(bytes), bytes ? length : 0);
        CoTaskMemFree(bytes);
    } else {
        auto* children = static_cast<IEnumVARIANT*>(found);
        VARIANT fetched[16];
        ULONG count = 0;
        children->Reset();
        const HRESULT result = children->Next(16, fetched, &count);
        for (ULONG i = 0; i < count; ++i) {
            VariantClear(&fetched[i]);
        }
        answer = "Next " + std::to_string(result) + ", " + std::to_string(count) + " children";
    }
    static_cast<IUnknown*>(found)->Release();
    return answer;
}

// While the radio item the Dutch page was spoken from has its words, its object stands in for the
// system's: UI Automation still recognises it as a standard control by the interfaces the system's
// object gives, which must answer as the system's object answers.
TEST_F(AccessibilityTest, RadioItemWithWordsKeepsTheSystemsInterfaces) {
    NewFrame();
    TakeKeyboard();
    ClickRadioItem(probe->languageRadio(), "Dutch");
    // The item is labelled in the new language now.
    wxRadioBox* languages = probe->languageRadio();
    const HWND item =
        static_cast<HWND>(RadioItem(languages, languages->GetString(languages->GetSelection())));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(GetFocus(), item) << "the click gives the item the focus";
    IAccessible* described = ObjectOf(item, false);
    IAccessible* system = ObjectOf(item, true);
    ASSERT_NE(described, nullptr);
    ASSERT_NE(system, nullptr);
    EXPECT_NE(Description(described).find(L"Installatie, verwijderen ZELTRIX (1.0.0)."),
              std::wstring::npos)
        << "the item speaks the page: " << Description(described).size() << " characters";
    const struct {
        const char* name;
        const IID& id;
    } interfaces[] = {
        {"IServiceProvider", IID_IServiceProvider},
        {"IAccIdentity", IID_IAccIdentity},
        {"IEnumVARIANT", IID_IEnumVARIANT},
    };
    int given = 0;
    for (const auto& i : interfaces) {
        const std::string expected = InterfaceAnswer(system, i.id);
        EXPECT_EQ(InterfaceAnswer(described, i.id), expected) << i.name;
        given += expected != "none";
        std::printf("the system's object for a radio item: %s %s\n", i.name, expected.c_str());
    }
    EXPECT_GT(given, 0) << "the system's object gives none of them: nothing was compared";
    described->Release();
    system->Release();
}

// ---- The real program, pressed from outside.

struct WindowSearch {
    DWORD process;
    std::wstring text;  // empty: the process's visible top-level window
    HWND found = nullptr;
};

BOOL CALLBACK FindWindowOf(HWND window, LPARAM param) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    if (owner == search->process && IsWindowVisible(window) &&
        (search->text.empty() || search->text == text)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// zeltrix-setup.exe stands two folders above this test program in the build tree.
std::wstring SetupProgram() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program = path;
    for (int i = 0; i < 3; ++i) {
        program.erase(program.find_last_of(L'\\'));
    }
    return program + L"\\zeltrix-setup.exe";
}

class SetupProcess {
  public:
    SetupProcess() {
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        std::wstring commandLine = L"\"" + SetupProgram() + L"\"";
        started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &info) != 0;
    }
    ~SetupProcess() {
        if (started) {
            if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(info.hProcess, 1);
            }
            CloseHandle(info.hThread);
            CloseHandle(info.hProcess);
        }
    }

    // The wizard's window, or a button or box in it by its text; waits for it to show.
    HWND Find(const std::wstring& text = L"") {
        for (int i = 0; i < 300; ++i) {
            WindowSearch search{info.dwProcessId, text};
            if (text.empty()) {
                EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
            } else if (HWND top = Find()) {
                EnumChildWindows(top, FindWindowOf, reinterpret_cast<LPARAM>(&search));
            }
            if (search.found != nullptr) {
                return search.found;
            }
            Sleep(50);
        }
        return nullptr;
    }

    // BM_CLICK as another program (or a screen reader) sends it.
    void Press(const std::wstring& text) {
        const HWND control = Find(text);
        ASSERT_NE(control, nullptr) << "no " << std::string(text.begin(), text.end());
        SendMessageW(control, BM_CLICK, 0, 0);
    }

    // Whether the program ends, with exit code 0. How fast is for bench/; the bound here is that
    // of a program that does not end at all, on a busy machine.
    bool Ends() {
        if (WaitForSingleObject(info.hProcess, 30000) != WAIT_OBJECT_0) {
            return false;
        }
        DWORD code = 1;
        GetExitCodeProcess(info.hProcess, &code);
        return code == 0;
    }

    bool started = false;
    PROCESS_INFORMATION info = {};
};

using ClosingTest = WizardTest;

TEST_F(ClosingTest, CancelAndCloseBoxEndTheProgram) {
    {
        SetupProcess setup;
        ASSERT_TRUE(setup.started) << "cannot start the wizard";
        setup.Press(L"Cancel");
        EXPECT_TRUE(setup.Ends()) << "Cancel";
    }
    {
        SetupProcess setup;
        ASSERT_TRUE(setup.started);
        const HWND window = setup.Find();
        ASSERT_NE(window, nullptr);
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(setup.Ends()) << "close box";
    }
}

TEST_F(ClosingTest, FinishAfterAnInstallationByBmClickEndsTheProgram) {
    SetupProcess setup;
    ASSERT_TRUE(setup.started);
    // Each step waits for the page it leads to: its title shows.
    setup.Press(L"Next");  // choice -> welcome
    ASSERT_NE(setup.Find(L"Install software."), nullptr) << "no welcome page";
    setup.Press(L"Next");  // welcome -> licence
    ASSERT_NE(setup.Find(L"License agreement."), nullptr) << "no licence page";
    const HWND window = setup.Find();
    ASSERT_NE(window, nullptr);
    // The acceptance box has no text of its own: the only shown check box without one.
    struct Unnamed {
        HWND found = nullptr;
    } box;
    EnumChildWindows(
        window,
        [](HWND window, LPARAM param) -> BOOL {
            wchar_t className[32] = {};
            GetClassNameW(window, className, 32);
            const LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
            if (std::wstring(className) == L"Button" && GetWindowTextLengthW(window) == 0 &&
                IsWindowVisible(window) && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)) {
                reinterpret_cast<Unnamed*>(param)->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&box));
    ASSERT_NE(box.found, nullptr) << "no acceptance box";
    SendMessageW(box.found, BM_CLICK, 0, 0);
    for (int i = 0; i < 300 && SendMessageW(box.found, BM_GETCHECK, 0, 0) != BST_CHECKED; ++i) {
        Sleep(50);
    }
    ASSERT_EQ(SendMessageW(box.found, BM_GETCHECK, 0, 0), BST_CHECKED) << "the box stayed unticked";
    setup.Press(L"Next");  // licence -> options
    setup.Press(L"Install");
    setup.Press(L"Next");  // install log -> finished page
    setup.Press(L"Finish");
    EXPECT_TRUE(setup.Ends()) << "Finish";
    EXPECT_TRUE(FileExists(L"c:\\Program Files\\ZELTRIX-100\\ZELTRIX-100.exe"));
}

}  // namespace
