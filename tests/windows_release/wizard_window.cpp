/*
 * Starts a wizard program and drives it from another process, purely through window handles and
 * messages. Start must succeed before the rest is of use: it fills the process handles and the
 * frame handle that later lookups begin from. Controls are looked up afresh on each call by
 * walking the frame's descendants, so no control handle is kept between pages. Queries go through
 * Send, which bounds the wait for an answer, while waits poll and watch the process handle so that
 * a program that ends cuts them short. The operations that can fail for several reasons return
 * false and leave the reason in m_error.
 */
#include "wizard_window.h"

#include <commctrl.h>

#include <cwchar>

#include "release_files.h"

namespace {

// Wine starts a 20 MB program in well under a second; these leave room for a loaded machine.
constexpr DWORD kStartTimeout = 60000;
// Bounds one wait, not a whole walk: opening a dialog and closing it again each get their own 30
// s.
constexpr DWORD kPageTimeout = 30000;
// A click runs the whole installation inside its handler before it returns.
constexpr UINT kMessageTimeout = 60000;
// Given to WaitForSingleObject on the process handle instead of Sleep, so a pause lasts 50 ms at
// most and ends at once when the program does.
constexpr DWORD kPollInterval = 50;
// ERROR_ELEVATION_REQUIRED, which mingw-w64's headers lack.
constexpr DWORD kElevationRequired = 740;

std::wstring ClassName(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

LONG Style(HWND window) {
    return GetWindowLongW(window, GWL_STYLE);
}

// Window class names are case-insensitive, hence the comparison without case.
bool IsEdit(HWND window) {
    return _wcsicmp(ClassName(window).c_str(), L"Edit") == 0;
}

bool IsRadioButton(HWND window) {
    // The low style bits hold one button type as a number, not as separate flags, so they are
    // masked and compared whole. Their meaning depends on the class: the value 4 is BS_RADIOBUTTON
    // on a button but ES_MULTILINE on an edit field, which is why the class is tested too.
    const LONG type = Style(window) & BS_TYPEMASK;
    return _wcsicmp(ClassName(window).c_str(), L"Button") == 0 &&
           (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// Sent so that the control's own thread answers; false when the program did not answer in time.
bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kMessageTimeout,
                               &result) != 0;
}

struct TopLevelSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM search) {
    auto* s = reinterpret_cast<TopLevelSearch*>(search);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == s->processId && IsWindowVisible(window)) {
        s->found.push_back(window);
    }
    // TRUE keeps the enumeration going; FALSE would stop it at this window.
    return TRUE;
}

std::vector<HWND> VisibleTopLevelWindows(DWORD processId) {
    TopLevelSearch search = {processId, {}};
    // EnumWindows makes its callbacks before it returns, so passing the address of a local is
    // sound.
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

std::vector<HWND> DescendantsOf(HWND top) {
    std::vector<HWND> windows;
    // EnumChildWindows also visits children of children, so controls nested in panels are found.
    EnumChildWindows(top, CollectChild, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Returns the first match, hidden or not: a control on a page that is not showing is found as
// well, so callers that care must also ask IsShown. Null when nothing carries the identifier.
HWND ControlIn(HWND top, int id) {
    for (HWND window : DescendantsOf(top)) {
        if (GetDlgCtrlID(window) == id) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

std::wstring WindowText(HWND window) {
    DWORD_PTR length = 0;
    if (!Send(window, WM_GETTEXTLENGTH, 0, 0, length)) {
        return std::wstring();
    }
    // WM_GETTEXT counts the terminating null in the buffer size but not in its result. For "Next"
    // the length is 4, the buffer 5 and the copied count 4, so the resize below drops the
    // terminator.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), copied)) {
        return std::wstring();
    }
    text.resize(copied);
    return text;
}

bool IsShown(HWND window) {
    // IsWindowVisible also requires the parents to be visible, so a control inside a hidden panel
    // counts as not shown.
    return window != nullptr && IsWindowVisible(window);
}

WizardWindow::~WizardWindow() {
    // Closing the handles does not end the program; that takes Terminate. The handle is null when
    // Start never succeeded.
    if (m_process.hProcess) {
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
}

bool WizardWindow::Start(const std::wstring& program) {
    // CreateProcessW may write into the command line, so it needs a buffer of its own. The quotes
    // keep a path with spaces together as one argument.
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &m_process)) {
        // Read at once, before building the message can make calls that replace the error code.
        const DWORD error = GetLastError();
        m_error = "cannot start " + Narrow(program) + " (error " + std::to_string(error) + ")";
        if (error == kElevationRequired) {
            // Messages cannot cross from a lower integrity level to a higher one either.
            m_error += ": it asks for administrator rights; run the driver elevated";
        }
        return false;
    }
    // Idle input does not prove that the window exists, so the loop below still looks for it, with
    // a fresh 60 s of its own.
    WaitForInputIdle(m_process.hProcess, kStartTimeout);
    const ULONGLONG deadline = GetTickCount64() + kStartTimeout;
    while (GetTickCount64() < deadline) {
        for (HWND window : VisibleTopLevelWindows(m_process.dwProcessId)) {
            // Other visible windows of the process are passed over; the one holding the Next
            // button becomes the frame.
            if (ControlIn(window, ID_NEXT)) {
                m_frame = window;
                return true;
            }
        }
        if (WaitForSingleObject(m_process.hProcess, kPollInterval) == WAIT_OBJECT_0) {
            m_error = "the program ended before it showed its window";
            return false;
        }
    }
    m_error = "no window with a Next button within " + std::to_string(kStartTimeout / 1000) + " s";
    return false;
}

std::vector<HWND> WizardWindow::Descendants() const {
    return DescendantsOf(m_frame);
}

HWND WizardWindow::Control(int id) const {
    return ControlIn(m_frame, id);
}

HWND WizardWindow::ShownMultiLineText() const {
    for (HWND window : Descendants()) {
        if (IsEdit(window) && (Style(window) & ES_MULTILINE) && IsShown(window)) {
            return window;
        }
    }
    return nullptr;
}

HWND WizardWindow::ShownSingleLineText() const {
    for (HWND window : Descendants()) {
        if (IsEdit(window) && !(Style(window) & ES_MULTILINE) && IsShown(window)) {
            return window;
        }
    }
    return nullptr;
}

bool WizardWindow::ShownGauge(int& position, int& range) const {
    for (HWND window : Descendants()) {
        if (_wcsicmp(ClassName(window).c_str(), PROGRESS_CLASSW) == 0 && IsShown(window)) {
            DWORD_PTR value = 0;
            DWORD_PTR high = 0;
            // Neither message carries a pointer, so both work across processes. FALSE with a null
            // lParam asks for the upper limit alone. The outputs are written only once both
            // answers are in.
            if (!Send(window, PBM_GETPOS, 0, 0, value) ||
                !Send(window, PBM_GETRANGE, FALSE, 0, high)) {
                return false;
            }
            position = static_cast<int>(value);
            range = static_cast<int>(high);
            return true;
        }
    }
    return false;
}

std::vector<HWND> WizardWindow::OtherTopLevelWindows() const {
    std::vector<HWND> windows;
    for (HWND window : VisibleTopLevelWindows(m_process.dwProcessId)) {
        if (window != m_frame) {
            windows.push_back(window);
        }
    }
    return windows;
}

std::vector<std::wstring> WizardWindow::OtherWindows() const {
    std::vector<std::wstring> titles;
    for (HWND window : OtherTopLevelWindows()) {
        titles.push_back(WindowText(window));
    }
    return titles;
}

bool WizardWindow::IsChecked(int id) const {
    DWORD_PTR state = 0;
    const HWND control = Control(id);
    // A missing control, a missing answer and the indeterminate state all give false.
    return control && Send(control, BM_GETCHECK, 0, 0, state) && state == BST_CHECKED;
}

bool WizardWindow::Click(int id) {
    const HWND control = Control(id);
    DWORD_PTR ignored = 0;
    if (!control) {
        m_error = "no control with the identifier " + std::to_string(id);
        return false;
    }
    // Only a time-out counts as a failure. A click such as Finish can destroy the button before
    // the message returns, which makes Send fail although the click worked.
    if (!Send(control, BM_CLICK, 0, 0, ignored) && GetLastError() == ERROR_TIMEOUT) {
        m_error = "the program did not answer a click on control " + std::to_string(id);
        return false;
    }
    return true;
}

// The answer arrives unsigned and is read as signed, since a failure code would otherwise look
// like a large positive number. Zero, meaning no object, gives false too.
bool WizardWindow::AnswersAccessibilityQuery() const {
    DWORD_PTR result = 0;
    // A positive result is a reference to the object, negative an HRESULT failure.
    return Send(m_frame, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT), result) &&
           static_cast<LONG_PTR>(result) > 0;
}

// No other top-level window may be open beforehand, since the first one found is taken for the
// dialog.
bool WizardWindow::OpenAndCancelDialog(int id, std::wstring& title) {
    const HWND control = Control(id);
    if (!control) {
        m_error = "no control with the identifier " + std::to_string(id);
        return false;
    }
    // Posted: the click handler does not return until the modal dialog closes.
    PostMessageW(control, BM_CLICK, 0, 0);
    const auto waitFor = [&](bool open) {
        const ULONGLONG deadline = GetTickCount64() + kPageTimeout;
        while (GetTickCount64() < deadline) {
            const std::vector<HWND> others = OtherTopLevelWindows();
            if (open && !others.empty()) {
                title = WindowText(others.front());
                // Posted as well, so that this thread does not wait on the dialog while it closes.
                PostMessageW(others.front(), WM_COMMAND, IDCANCEL, 0);
                return true;
            }
            if (!open && others.empty()) {
                return true;
            }
            if (WaitForSingleObject(m_process.hProcess, kPollInterval) == WAIT_OBJECT_0) {
                return false;
            }
        }
        return false;
    };
    if (!waitFor(true)) {
        m_error = "no dialog opened within " + std::to_string(kPageTimeout / 1000) +
                  " s of a click on control " + std::to_string(id);
        return false;
    }
    if (!waitFor(false)) {
        m_error = "the dialog " + Quoted(title) + " did not close when cancelled";
        return false;
    }
    return true;
}

bool WizardWindow::ClickRadioItem(int boxId, const std::wstring& label) {
    const HWND box = Control(boxId);
    if (!box) {
        m_error = "no radio box with the identifier " + std::to_string(boxId);
        return false;
    }
    // wxMSW makes each item a native radio button of its own, with an identifier of its own,
    // laid out inside the box's frame.
    RECT frame;
    // Screen coordinates, as for the items below, so the two can be compared directly.
    GetWindowRect(box, &frame);
    std::string seen;
    for (HWND window : Descendants()) {
        RECT item;
        if (!IsRadioButton(window) || !GetWindowRect(window, &item)) {
            continue;
        }
        // The middle decides which box an item belongs to, so items of another radio box are
        // skipped. An item spanning 20 to 120 across and 40 to 60 down has its middle at (70, 50),
        // inside a frame from (10, 30) to (200, 100).
        const POINT middle = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        if (!PtInRect(&frame, middle)) {
            continue;
        }
        const std::wstring text = WindowText(window);
        if (text == label) {
            DWORD_PTR state = 0;
            // The order matters: the second call overwrites state with the check state, which
            // shows that the click took effect. Unlike in Click, any failed send is an error here,
            // as the item should outlive its own click.
            if (!Send(window, BM_CLICK, 0, 0, state) || !Send(window, BM_GETCHECK, 0, 0, state) ||
                state != BST_CHECKED) {
                m_error = "the item " + Quoted(label) + " did not become selected";
                return false;
            }
            return true;
        }
        // Gathers the labels that did not match, so that the error can list what the box offers.
        seen += " " + Quoted(text);
    }
    m_error = "radio box " + std::to_string(boxId) + " has no item " + Quoted(label) +
              "; its items:" + seen;
    return false;
}

bool WizardWindow::WaitFor(const PageLook& page) {
    // The conditions must hold together in one poll. A control that does not exist fails the shown
    // list but satisfies the hidden one.
    const auto matches = [&] {
        for (int id : page.shown) {
            if (!IsShown(Control(id))) {
                return false;
            }
        }
        for (int id : page.hidden) {
            if (IsShown(Control(id))) {
                return false;
            }
        }
        return WindowText(Control(ID_NEXT)) == page.nextLabel &&
               (ShownMultiLineText() != nullptr) == page.multiLineShown;
    };
    const ULONGLONG deadline = GetTickCount64() + kPageTimeout;
    // The deadline is tested between polls, so a program slow to answer a text query can stretch
    // the wait beyond 30 s.
    while (GetTickCount64() < deadline) {
        if (matches()) {
            return true;
        }
        if (WaitForSingleObject(m_process.hProcess, kPollInterval) == WAIT_OBJECT_0) {
            m_error =
                std::string("the program ended instead of showing the ") + page.name + " page";
            return false;
        }
    }
    m_error = std::string("the ") + page.name + " page was not shown within " +
              std::to_string(kPageTimeout / 1000) + " s; the window shows " + Describe();
    return false;
}

std::string WizardWindow::Describe() const {
    std::string shown =
        "Next reading " + Quoted(WindowText(Control(ID_NEXT))) + ", controls shown:";
    for (int id : {ID_CANCEL, ID_PREVIOUS, ID_ACCEPT, ID_BROWSE, ID_DESKTOP, ID_START_MENU,
                   ID_LANGUAGE, ID_ACTION}) {
        if (IsShown(Control(id))) {
            shown += " " + std::to_string(id);
        }
    }
    if (const HWND text = ShownMultiLineText()) {
        shown += ", a text field holding " + Quoted(WindowText(text));
    }
    return shown;
}

bool WizardWindow::WaitForExit(DWORD milliseconds, DWORD& exitCode) {
    // With 0 milliseconds this only checks. exitCode is left untouched when the result is false.
    if (WaitForSingleObject(m_process.hProcess, milliseconds) != WAIT_OBJECT_0) {
        return false;
    }
    GetExitCodeProcess(m_process.hProcess, &exitCode);
    return true;
}

void WizardWindow::Terminate() {
    if (m_process.hProcess && WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(m_process.hProcess, 1);
        // TerminateProcess only starts the ending, so this waits until the process is really gone.
        // The handles stay open for the destructor to close.
        WaitForSingleObject(m_process.hProcess, kStartTimeout);
    }
}
