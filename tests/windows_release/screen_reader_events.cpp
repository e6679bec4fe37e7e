// Listens to the finished zeltrix-setup.exe from outside its process, as a screen reader does:
// WinEvents through SetWinEventHook, each object read through AccessibleObjectFromEvent, while the
// wizard is walked through a whole installation or removal by clicks on its controls.
//
//   screen_reader_events.exe install|remove en|nl SETUP.EXE
//
// After every page change, and after the Dutch item was chosen, an event that screen readers speak
// (the focus, or a new name or description of the focused control) must arrive whose object's name
// or description holds the new page's title and its first words. The exit code is 0 only when every
// page was heard; each page that was not prints one line with what was heard instead.
//
// Narrator hears the same words as UI Automation notifications. The test's own
// uiautomationcore.dll (recording_uia.c, put into System32 by tests/run/windows_release_tests.sh)
// writes each one down in the file ZELTRIX_UIA_RECORD names, which the wizard inherits: after the
// walk, that file must hold each page's words once, in the order the pages came, each raised on
// the frame's window and the same words as the description heard for the page.

#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <optional>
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
     {L"Installatie, verwijderen ZELTRIX (1.0.0).",
      L"Met dit programma installeert of verwijdert U"}}};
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

// What the program asks of every notification (ui_automation_msw.cpp): the kind "other", the
// processing "important, most recent", one activity for every page.
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingImportantMostRecent = 1;
const wchar_t* const kActivity = L"ZELTRIX-100 setup page";

// One notification as recording_uia.c writes it down.
struct Notification {
    std::wstring window, kind, processing, activity, text;
};

std::vector<Notification> RecordedNotifications(const std::wstring& path) {
    std::vector<Notification> recorded;
    const std::optional<std::string> bytes = ReadBytes(path);
    if (!bytes) {
        return recorded;
    }
    const std::wstring all(reinterpret_cast<const wchar_t*>(bytes->data()),
                           bytes->size() / sizeof(wchar_t));
    std::size_t start = 0;
    for (std::size_t end; (end = all.find(L'\x1e', start)) != std::wstring::npos; start = end + 1) {
        std::vector<std::wstring> fields;
        std::size_t from = start;
        for (int i = 0; i < 4; ++i) {
            const std::size_t separator = all.find(L'\x1f', from);
            if (separator == std::wstring::npos || separator > end) {
                break;
            }
            fields.push_back(all.substr(from, separator - from));
            from = separator + 1;
        }
        fields.push_back(all.substr(from, end - from));
        if (fields.size() == 5) {
            recorded.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
        } else {
            recorded.push_back({L"?", L"?", L"?", L"?", all.substr(start, end - start)});
        }
    }
    return recorded;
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
            for (std::size_t i = from; i < g_heard.size(); ++i) {
                const Heard& h = g_heard[i];
                if (h.onFocus && Holds(h.description, title, words)) {
                    m_said.push_back({&page, m_language, h.description});
                    return true;
                }
                if (h.onFocus && Holds(h.name, title, words)) {
                    m_said.push_back({&page, m_language, std::wstring()});
                    return true;
                }
            }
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
        // The first page, settled, before anything is clicked. It was said as the window first
        // showed, maybe before the hook was in place: only its notification is checked.
        PumpUntil(1000, [] { return false; });
        m_said.push_back({&kChoice, 0, std::wstring()});
        if (m_language == 0) {
            return true;
        }
        // The page in its new language, spoken from the item that was clicked, which has the
        // focus now.
        const std::size_t from = g_heard.size();
        if (!m_window.ClickRadioItem(ID_LANGUAGE, L"Dutch")) {
            Fail(m_window.error());
            return false;
        }
        return Hear(kChoice, from);
    }

    bool SelectRemoval() {
        const wchar_t* label = m_language == 1 ? L"Verwijderen" : L"Uninstall";
        if (!m_window.ClickRadioItem(ID_ACTION, label)) {
            Fail(m_window.error());
            return false;
        }
        return true;
    }

    void Finish() {
        Click(ID_NEXT);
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

    // The notifications recorded in `path` against the pages said, in order.
    void CheckNotifications(const std::wstring& path) {
        const std::vector<Notification> recorded = RecordedNotifications(path);
        std::string what;
        for (const Notification& n : recorded) {
            what += "\n    " + Quoted(n.text);
        }
        if (recorded.size() != m_said.size()) {
            Fail(std::to_string(m_said.size()) + " pages said, " + std::to_string(recorded.size()) +
                 " UI Automation notifications recorded:" +
                 (what.empty() ? std::string(" none") : what));
        }
        wchar_t frame[32];
        swprintf(frame, 32, L"%llx",
                 static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(m_window.frame())));
        for (std::size_t i = 0; i < recorded.size() && i < m_said.size(); ++i) {
            const Notification& n = recorded[i];
            const Said& said = m_said[i];
            const wchar_t* title = said.page->words[said.language][0];
            const wchar_t* words = said.page->words[said.language][1];
            const std::string which =
                "notification " + std::to_string(i + 1) + " (" + said.page->name + " page)";
            if (!Holds(n.text, title, words)) {
                Fail(which + " is " + Quoted(n.text) + ", not " +
                     Quoted(std::wstring(title) + L" ... " + words));
            } else if (!said.description.empty() && n.text != said.description) {
                Fail(which + " is " + Quoted(n.text) + ", the description heard " +
                     Quoted(said.description));
            }
            if (n.window != frame) {
                Fail(which + " raised on window " + Narrow(n.window) + ", not the frame " +
                     Narrow(frame));
            }
            if (n.kind != std::to_wstring(kNotificationKindOther) ||
                n.processing != std::to_wstring(kNotificationProcessingImportantMostRecent) ||
                n.activity != kActivity) {
                Fail(which + " has kind " + Narrow(n.kind) + ", processing " +
                     Narrow(n.processing) + ", activity " + Quoted(n.activity));
            }
        }
    }

  private:
    void Fail(const std::string& line) {
        std::printf("FAILED: %s\n", line.c_str());
        std::fflush(stdout);
        ++m_failed;
    }

    // A page said: which, in which language, and the description it was heard as (empty when it
    // was heard by its name, or not listened for).
    struct Said {
        const Page* page;
        int language;
        std::wstring description;
    };

    int m_language;
    std::vector<Said> m_said;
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
    // Where the recording uiautomationcore.dll writes down what the wizard raises.
    wchar_t temporary[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temporary);
    const std::wstring record =
        std::wstring(temporary) + L"zeltrix-uia-" + walk + L"-" + argv[2] + L".txt";
    DeleteFileW(record.c_str());
    SetEnvironmentVariableW(L"ZELTRIX_UIA_RECORD", record.c_str());
    int failed = 0;
    {
        Walk w(language);
        if (w.Start(argv[3])) {
            bool ok = true;
            auto step = [&](const Page& page) { ok = ok && w.Click(ID_NEXT) && w.Hear(page); };
            if (walk == L"install") {
                step(kWelcome);
                step(kLicence);
                ok = ok && w.Click(ID_ACCEPT) &&
                     PumpUntil(kHearTimeout, [&] { return w.window().IsChecked(ID_ACCEPT); });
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
                w.CheckNotifications(record);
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
