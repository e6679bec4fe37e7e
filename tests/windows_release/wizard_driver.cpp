// Drives the finished zeltrix-setup.exe as a user does, from outside its process: clicks on its
// native controls, the log read from its window, the files it leaves on disk.
//
//   wizard_driver.exe install SETUP.EXE REFERENCE_EXE REFERENCE_DB
//       a complete installation into the default folder with both shortcuts, the window's
//       accessibility object asked for and the folder chooser opened and cancelled on the way;
//       the installed files must equal the two reference files byte for byte
//   wizard_driver.exe remove SETUP.EXE
//       the removal of such an installation
//   wizard_driver.exe start SETUP.EXE
//       starts the program, prints how long its window took to show, and ends it
//
// The exit code is 0 only when every check held; each failed check prints one line.

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <optional>
#include <string>

#include "release_files.h"
#include "tests/common/expected_logs.h"
#include "wizard_window.h"

namespace {

const std::wstring kFolder = L"c:\\Program Files\\ZELTRIX-100";
const std::wstring kLinkName = L"\\ZELTRIX(100).lnk";
constexpr DWORD kExitTimeout = 30000;

// A line of the wizard's log as its window holds it.
std::wstring LogLine(const char* line) {
    return expected_log::Line<std::wstring>(line);
}

// The pages as the walks meet them; the welcome and the removal confirmation look alike here, the
// page after them tells them apart.
const PageLook kChoicePage = {
    "choice", {ID_ACTION, ID_LANGUAGE, ID_CANCEL}, {ID_PREVIOUS}, L"Next", false};
const PageLook kWelcomePage = {
    "welcome", {ID_PREVIOUS, ID_CANCEL}, {ID_ACTION, ID_ACCEPT, ID_BROWSE}, L"Next", false};
const PageLook kRemoveConfirmPage = {"removal confirmation",
                                     {ID_PREVIOUS, ID_CANCEL},
                                     {ID_ACTION, ID_ACCEPT, ID_BROWSE},
                                     L"Next",
                                     false};
const PageLook kLicencePage = {"licence", {ID_ACCEPT, ID_PREVIOUS, ID_CANCEL}, {}, L"Next", true};
const PageLook kOptionsPage = {"options",
                               {ID_BROWSE, ID_DESKTOP, ID_START_MENU, ID_PREVIOUS, ID_CANCEL},
                               {},
                               L"Install",
                               false};
const PageLook kInstallingPage = {
    "installation progress", {}, {ID_PREVIOUS, ID_CANCEL}, L"Next", true};
const PageLook kInstalledPage = {
    "installation finished", {}, {ID_PREVIOUS, ID_CANCEL}, L"Finish", false};
const PageLook kRemovingPage = {"removal progress", {}, {ID_PREVIOUS, ID_CANCEL}, L"Next", true};
const PageLook kRemovedPage = {"removal finished", {}, {ID_PREVIOUS, ID_CANCEL}, L"Finish", false};

/// Collects the failed checks, one line each.
class Checks {
  public:
    void Expect(bool held, const std::string& failure) {
        if (!held) {
            std::printf("FAILED: %s\n", failure.c_str());
            std::fflush(stdout);
            ++m_failed;
        }
    }
    void ExpectText(const std::wstring& actual, const std::wstring& expected,
                    const std::string& what) {
        Expect(actual == expected,
               what + ": expected " + Quoted(expected) + ", got " + Quoted(actual));
    }
    int failed() const { return m_failed; }

  private:
    int m_failed = 0;
};

// A walk that cannot go on: the reason, and the program is ended so nothing waits for it.
int Abort(WizardWindow& window, const std::string& reason) {
    std::printf("FAILED: %s\n", reason.c_str());
    window.Terminate();
    return 1;
}

std::wstring LinkIn(int csidl) {
    const std::wstring folder = SpecialFolder(csidl);
    return folder.empty() ? std::wstring() : folder + kLinkName;
}

void ExpectLogAndGauge(Checks& checks, const WizardWindow& window, const std::wstring& expected,
                       const std::string& what) {
    checks.ExpectText(WindowText(window.ShownMultiLineText()), expected, what + " log");
    int position = -1;
    int range = -1;
    checks.Expect(window.ShownGauge(position, range) && position == 4 && range == 4,
                  what + " gauge: expected 4 of 4, got " + std::to_string(position) + " of " +
                      std::to_string(range));
}

void ExpectSameBytes(Checks& checks, const std::wstring& installed, const std::string& reference) {
    const std::optional<std::string> bytes = ReadBytes(installed);
    if (!bytes) {
        checks.Expect(false, Narrow(installed) + " cannot be read");
        return;
    }
    checks.Expect(*bytes == reference, Narrow(installed) + " differs from its reference (" +
                                           std::to_string(bytes->size()) + " bytes, reference " +
                                           std::to_string(reference.size()) + ")");
}

// Next on a finished page ends the program.
void FinishAndExpectExit(Checks& checks, WizardWindow& window) {
    std::string others;
    for (const std::wstring& title : window.OtherWindows()) {
        others += " " + Quoted(title);
    }
    checks.Expect(others.empty(), "the program has another window open:" + others);
    if (!window.Click(ID_NEXT)) {
        checks.Expect(false, window.error());
        return;
    }
    DWORD exitCode = 0;
    if (!window.WaitForExit(kExitTimeout, exitCode)) {
        checks.Expect(false, "the program still runs " + std::to_string(kExitTimeout / 1000) +
                                 " s after Finish");
        window.Terminate();
        return;
    }
    checks.Expect(exitCode == 0, "the program ended with exit code " + std::to_string(exitCode));
}

int Install(const std::wstring& setup, const std::wstring& referenceExe,
            const std::wstring& referenceDb) {
    const std::optional<std::string> application = ReadBytes(referenceExe);
    const std::optional<std::string> database = ReadBytes(referenceDb);
    if (!application || !database) {
        std::printf("FAILED: cannot read the reference files %s and %s\n",
                    Narrow(referenceExe).c_str(), Narrow(referenceDb).c_str());
        return 1;
    }
    Checks checks;
    WizardWindow window;
    if (!window.Start(setup)) {
        return Abort(window, window.error());
    }
    checks.ExpectText(WindowText(window.frame()), L"Install, uninstall ZELTRIX (1.0.0)",
                      "window title");
    checks.Expect(window.AnswersAccessibilityQuery(),
                  "the window gives no accessibility object to a screen reader's query");
    const auto step = [&](bool done) { return done ? 0 : Abort(window, window.error()); };
    if (step(window.WaitFor(kChoicePage)) || step(window.Click(ID_NEXT)) ||
        step(window.WaitFor(kWelcomePage)) || step(window.Click(ID_NEXT)) ||
        step(window.WaitFor(kLicencePage))) {
        return 1;
    }
    // Without the acceptance Next stays on the licence page.
    if (step(window.Click(ID_NEXT)) || step(window.WaitFor(kLicencePage)) ||
        step(window.Click(ID_ACCEPT))) {
        return 1;
    }
    checks.Expect(window.IsChecked(ID_ACCEPT), "the licence box is not checked after a click");
    if (step(window.Click(ID_NEXT)) || step(window.WaitFor(kOptionsPage))) {
        return 1;
    }
    checks.ExpectText(WindowText(window.ShownSingleLineText()), L"c:\\Program Files",
                      "folder text");
    // The folder chooser, opened and cancelled: it loads the shell's DLLs into the program too,
    // and leaves the folder as it was. (Its title is the system's, not always the one wx gives.)
    std::wstring chooser;
    if (step(window.OpenAndCancelDialog(ID_BROWSE, chooser))) {
        return 1;
    }
    checks.ExpectText(WindowText(window.ShownSingleLineText()), L"c:\\Program Files",
                      "folder text after the chooser was cancelled");
    checks.Expect(window.IsChecked(ID_DESKTOP), "the desktop box is not checked at first");
    checks.Expect(!window.IsChecked(ID_START_MENU), "the Start-menu box is checked at first");
    if (step(window.Click(ID_START_MENU))) {
        return 1;
    }
    checks.Expect(window.IsChecked(ID_START_MENU),
                  "the Start-menu box is not checked after a click");
    if (step(window.Click(ID_NEXT)) || step(window.WaitFor(kInstallingPage))) {
        return 1;
    }

    // The log gives the last of the application's ten writes (the first nine are 1000000 bytes)
    // and the database's one.
    const std::wstring lastWrite = std::to_wstring(application->size() - 9 * 1000000);
    ExpectLogAndGauge(
        checks, window,
        LogLine(expected_log::kFolderCreated) + L"File copied : ZELTRIX-100.exe (" + lastWrite +
            L")\r\n"
            L"File copied : sqlite.db (" +
            std::to_wstring(database->size()) + L")\r\n" +
            LogLine(expected_log::kDesktopLinkCreated) +
            LogLine(expected_log::kStartMenuLinkCreated) + LogLine(expected_log::kInstallFinished),
        "installation");
    const std::vector<std::wstring> entries = FolderEntries(kFolder);
    checks.Expect(entries == std::vector<std::wstring>{L"ZELTRIX-100.exe", L"sqlite.db"},
                  Narrow(kFolder) + " does not hold exactly ZELTRIX-100.exe and sqlite.db (" +
                      std::to_string(entries.size()) + " entries)");
    ExpectSameBytes(checks, kFolder + L"\\ZELTRIX-100.exe", *application);
    ExpectSameBytes(checks, kFolder + L"\\sqlite.db", *database);
    for (const std::wstring& link : {LinkIn(CSIDL_DESKTOP), LinkIn(CSIDL_STARTMENU)}) {
        checks.Expect(FileExists(link), "no shortcut " + Quoted(link));
    }
    if (step(window.Click(ID_NEXT)) || step(window.WaitFor(kInstalledPage))) {
        return 1;
    }
    FinishAndExpectExit(checks, window);
    return checks.failed() == 0 ? 0 : 1;
}

int Remove(const std::wstring& setup) {
    Checks checks;
    WizardWindow window;
    if (!window.Start(setup)) {
        return Abort(window, window.error());
    }
    const auto step = [&](bool done) { return done ? 0 : Abort(window, window.error()); };
    if (step(window.WaitFor(kChoicePage)) || step(window.ClickRadioItem(ID_ACTION, L"Uninstall")) ||
        step(window.Click(ID_NEXT)) || step(window.WaitFor(kRemoveConfirmPage)) ||
        step(window.Click(ID_NEXT)) || step(window.WaitFor(kRemovingPage))) {
        return 1;
    }
    const std::wstring desktopLink = LinkIn(CSIDL_DESKTOP);
    const std::wstring startMenuLink = LinkIn(CSIDL_STARTMENU);
    ExpectLogAndGauge(checks, window, expected_log::WholeRemoval(desktopLink, startMenuLink),
                      "removal");
    checks.Expect(!DirectoryExists(kFolder), Narrow(kFolder) + " is still there");
    for (const std::wstring& link : {desktopLink, startMenuLink}) {
        checks.Expect(!FileExists(link), "the shortcut " + Quoted(link) + " is still there");
    }
    if (step(window.Click(ID_NEXT)) || step(window.WaitFor(kRemovedPage))) {
        return 1;
    }
    FinishAndExpectExit(checks, window);
    return checks.failed() == 0 ? 0 : 1;
}

int StartOnly(const std::wstring& setup) {
    LARGE_INTEGER frequency;
    LARGE_INTEGER started;
    LARGE_INTEGER shown;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&started);
    WizardWindow window;
    const bool ok = window.Start(setup);
    QueryPerformanceCounter(&shown);
    window.Terminate();
    if (!ok) {
        std::printf("FAILED: %s\n", window.error().c_str());
        return 1;
    }
    std::printf("window shown after %.1f ms\n",
                1000.0 * static_cast<double>(shown.QuadPart - started.QuadPart) /
                    static_cast<double>(frequency.QuadPart));
    return 0;
}

int Usage() {
    std::printf(
        "usage: wizard_driver install SETUP.EXE REFERENCE_EXE REFERENCE_DB\n"
        "       wizard_driver remove SETUP.EXE\n"
        "       wizard_driver start SETUP.EXE\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    int status = 0;
    if (command == L"install" && argc == 5) {
        status = Install(argv[2], argv[3], argv[4]);
    } else if (command == L"remove" && argc == 3) {
        status = Remove(argv[2]);
    } else if (command == L"start" && argc == 3) {
        return StartOnly(argv[2]);
    } else {
        return Usage();
    }
    std::printf("%s walk: %s\n", Narrow(command).c_str(), status == 0 ? "passed" : "FAILED");
    return status;
}
