// Listens to the finished zeltrix-setup.exe from outside its process, as a screen reader does:
// WinEvents through SetWinEventHook, each object read through AccessibleObjectFromEvent, while the
// wizard is walked through a whole installation or removal by clicks on its controls.
//
//   screen_reader_events.exe install|remove en|nl SETUP.EXE
//
// After every page change, and after the Dutch item was chosen, an event that screen readers speak
// (the focus, or a new name or description of the focused control) must arrive whose object's name or description holds the new
// page's title and its first words. The exit code is 0 only when every page was heard; each page
// that was not prints one line with what was heard instead.

#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "release_files.h"
#include "wizard_window.h"

namespace {

constexpr DWORD kHearTimeout = 30000;
constexpr DWORD kExitTimeout = 30000;

// One event as a screen reader gets it.
struct Heard {
    DWORD event;
    bool onFocus;  // the object is the control that has the keyboard focus
    std::wstring name;
    std::wstring description;
};

std::vector<Heard> g_heard;
DWORD g_wizardProcess = 0;
DWORD g_wizardThread = 0;

const wchar_t* EventName(DWORD event) {
    switch (event) {
        case EVENT_OBJECT_FOCUS:
            return L"focus";
        case EVENT_OBJECT_NAMECHANGE:
            return L"name change";
        case EVENT_OBJECT_DESCRIPTIONCHANGE:
            return L"description change";
        default:
            return L"other";
    }
}

std::wstring Taken(BSTR text) {
    std::wstring taken = text != nullptr ? std::wstring(text) : std::wstring();
    SysFreeString(text);
    return taken;
}

// Read at once, inside the callback, as a screen reader reads it.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                      DWORD thread, DWORD) {
    if (event != EVENT_OBJECT_FOCUS && event != EVENT_OBJECT_NAMECHANGE &&
        event != EVENT_OBJECT_DESCRIPTIONCHANGE) {
        return;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != g_wizardProcess) {
        return;
    }
    IAccessible* accessible = nullptr;
    VARIANT id;
    VariantInit(&id);
    if (FAILED(AccessibleObjectFromEvent(window, object, child, &accessible, &id)) ||
        accessible == nullptr) {
        return;
    }
    BSTR name = nullptr;
    BSTR description = nullptr;
    accessible->get_accName(id, &name);
    accessible->get_accDescription(id, &description);
    accessible->Release();
    VariantClear(&id);
    GUITHREADINFO focus = {};
    focus.cbSize = sizeof focus;
    const bool onFocus = GetGUIThreadInfo(thread != 0 ? thread : g_wizardThread, &focus) &&
                         focus.hwndFocus == window && object == OBJID_CLIENT;
    g_heard.push_back({event, onFocus, Taken(name), Taken(description)});
}

// A page: its title and its first words, English and Dutch, as the language tables hold them.
struct Page {
    const char* name;
    const wchar_t* words[2][2];
};

const Page kChoice = {
    "choice",
    {{L"Install, uninstall ZELTRIX (1.0.0).", L"This program will guide you through"},
     {L"Installatie, verwijderen ZELTRIX (1.0.0).", L"Met dit programma installeert of verwijdert U"}}};
const Page kWelcome = {"welcome",
                       {{L"Install software.", L"With this software the ZELTRIX hardware"},
                        {L"Installatie software.", L"Met deze software kan de ZELTRIX hardware"}}};
const Page kLicence = {"licence",
                       {{L"License agreement.", L"Please review the Freeware License Agreement"},
                        {L"Licentie overeenkomst.", L"Lees de Freeware Licentie Overeenkomst"}}};
const Page kOptions = {"options",
                       {{L"Install options.", L"Installation folder"},
                        {L"Installatie opties.", L"Installatiefolder"}}};
const Page kInstalling = {
    "installation progress",
    {{L"Install software.", L"ZELTRIX (1.0.0) will now be installed on your computer."},
     {L"Installatie software.", L"ZELTRIX (1.0.0) wordt nu op uw computer geinstalleerd."}}};
const Page kInstalled = {
    "installation finished",
    {{L"Install software.", L"ZELTRIX (1.0.0) has been installed on your computer."},
     {L"Installatie software.", L"ZELTRIX (1.0.0) is geinstalleerd op uw computer."}}};
const Page kConfirm = {"removal confirmation",
                       {{L"Remove software.", L"you will remove ZELTRIX (1.0.0)"},
                        {L"Verwijderen software.", L"verwijdert U ZELTRIX (1.0.0)"}}};
const Page kRemoving = {
    "removal progress",
    {{L"Remove software.", L"ZELTRIX (1.0.0) will now be removed from your computer."},
     {L"Verwijderen software.", L"ZELTRIX (1.0.0) wordt nu verwijderd van uw computer."}}};
const Page kRemoved = {
    "removal finished",
    {{L"Remove software.", L"ZELTRIX (1.0.0) has been removed from your computer."},
     {L"Verwijderen software.", L"ZELTRIX (1.0.0) is verwijderd van uw computer."}}};

bool Holds(const std::wstring& text, const wchar_t* title, const wchar_t* words) {
    const std::size_t at = text.find(title);
    return at != std::wstring::npos && text.find(words, at) != std::wstring::npos;
}

// Runs the message loop, through which the hook's events arrive, for a while or until `done`.
template <typename Done>
bool PumpUntil(DWORD milliseconds, Done done) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now),
                                  QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

class Walk {
  public:
    Walk(int language) : m_language(language) {}

    // A click posted, so that this thread keeps taking the hook's events while the wizard works.
    bool Click(int id) {
        const HWND control = m_window.Control(id);
        if (control == nullptr) {
            Fail(std::string("no control ") + std::to_string(id) + " to click");
            return false;
        }
        return PostMessageW(control, BM_CLICK, 0, 0) != 0;
    }

    // After the click that leads to `page`: an event on the focus that holds its words, heard
    // since the event `from`.
    bool Hear(const Page& page) { return Hear(page, g_heard.size()); }
    bool Hear(const Page& page, std::size_t from) {
        const wchar_t* title = page.words[m_language][0];
        const wchar_t* words = page.words[m_language][1];
        auto heard = [&] {
            for (std::size_t i = from; i < g_heard.size(); ++i) {
                const Heard& h = g_heard[i];
                if (h.onFocus &&
                    (Holds(h.name, title, words) || Holds(h.description, title, words))) {
                    return true;
                }
            }
            return false;
        };
        if (PumpUntil(kHearTimeout, heard)) {
            return true;
        }
        std::string what;
        for (std::size_t i = from; i < g_heard.size(); ++i) {
            const Heard& h = g_heard[i];
            what += "\n    " + Narrow(EventName(h.event)) + (h.onFocus ? " (focus)" : "") +
                    ": name " + Quoted(h.name) + ", description " + Quoted(h.description);
        }
        Fail(std::string("the ") + page.name + " page was never heard as " +
             Quoted(std::wstring(title) + L" ... " + words) +
             "; heard:" + (what.empty() ? std::string(" nothing") : what));
        return false;
    }

    bool Start(const std::wstring& setup) {
        if (!m_window.Start(setup)) {
            Fail(m_window.error());
            return false;
        }
        g_wizardThread = GetWindowThreadProcessId(m_window.frame(), &g_wizardProcess);
        // Every process's events, sorted out in the callback: Wine delivers none to a hook that
        // names the process.
        m_hook =
            SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
        if (m_hook == nullptr) {
            Fail("SetWinEventHook failed");
            return false;
        }
        // The first page, settled, before anything is clicked.
        PumpUntil(1000, [] { return false; });
        if (m_language == 0) {
            return true;
        }
        // The page in its new language, spoken from the item that was clicked, which has the
        // focus now.
        const std::size_t from = g_heard.size();
        if (!m_window.ClickRadioItem(kLanguage, L"Dutch")) {
            Fail(m_window.error());
            return false;
        }
        return Hear(kChoice, from);
    }

    bool SelectRemoval() {
        const wchar_t* label = m_language == 1 ? L"Verwijderen" : L"Uninstall";
        if (!m_window.ClickRadioItem(kAction, label)) {
            Fail(m_window.error());
            return false;
        }
        return true;
    }

    void Finish() {
        Click(kNext);
        DWORD code = 0;
        if (!m_window.WaitForExit(kExitTimeout, code)) {
            Fail("the wizard did not end after Finish");
            m_window.Terminate();
        }
    }

    ~Walk() {
        if (m_hook != nullptr) {
            UnhookWinEvent(m_hook);
        }
    }

    int failed() const { return m_failed; }
    WizardWindow& window() { return m_window; }

  private:
    void Fail(const std::string& line) {
        std::printf("FAILED: %s\n", line.c_str());
        std::fflush(stdout);
        ++m_failed;
    }

    int m_language;
    WizardWindow m_window;
    HWINEVENTHOOK m_hook = nullptr;
    int m_failed = 0;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::printf("usage: screen_reader_events install|remove en|nl SETUP.EXE\n");
        return 2;
    }
    const std::wstring walk = argv[1];
    const int language = std::wstring(argv[2]) == L"nl" ? 1 : 0;
    CoInitialize(nullptr);
    int failed = 0;
    {
        Walk w(language);
        if (w.Start(argv[3])) {
            bool ok = true;
            auto step = [&](const Page& page) { ok = ok && w.Click(kNext) && w.Hear(page); };
            if (walk == L"install") {
                step(kWelcome);
                step(kLicence);
                ok = ok && w.Click(kAccept) &&
                     PumpUntil(kHearTimeout, [&] { return w.window().IsChecked(kAccept); });
                step(kOptions);
                step(kInstalling);
                step(kInstalled);
            } else {
                ok = ok && w.SelectRemoval();
                step(kConfirm);
                step(kRemoving);
                step(kRemoved);
            }
            if (ok) {
                w.Finish();
            }
        }
        // A walk that stopped short leaves the wizard open.
        w.window().Terminate();
        failed = w.failed();
    }
    CoUninitialize();
    std::printf("screen reader events, %ls in %ls: %s\n", argv[1], argv[2],
                failed == 0 ? "every page heard" : "FAILED");
    return failed == 0 ? 0 : 1;
}
