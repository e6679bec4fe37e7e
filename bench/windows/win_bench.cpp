// The Windows side of bench/run.sh, run under Wine: times programs from outside their processes.
//
//   win_bench.exe startup RUNS NAME=PROGRAM...
//       each program started RUNS times, the order turned round every run so that a drift in the
//       machine's speed hits all alike, after one start of each that is not counted; one line
//       "startup NAME MS" a start: from CreateProcess until the process is input-idle with a
//       visible top-level window; the program is then ended
//   win_bench.exe install-wizard RUNS SETUP.EXE
//       the wizard walked to its options page with both shortcuts chosen; one line
//       "install_wizard MS" a run: from the click on Install until the progress log holds its
//       last line
//   win_bench.exe install-silent RUNS NAME=PROGRAM ARGUMENTS...
//       one line "install_silent NAME MS" a run: from CreateProcess until the process ended
//
// Before each installation the installed files and shortcuts of the last are removed, so that
// every run installs into nothing. A failed run prints "failed WHAT: REASON" and the exit code is
// 1; the figures of the others still count.

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "release_files.h"
#include "tests/common/expected_logs.h"
#include "wizard_window.h"

namespace {

const std::wstring kFolder = L"c:\\Program Files\\ZELTRIX-100";
const wchar_t* const kFiles[] = {L"ZELTRIX-100.exe", L"sqlite.db"};
const std::wstring kLinkName = L"\\ZELTRIX(100).lnk";
const std::wstring kLastLogLine = expected_log::Line<std::wstring>(expected_log::kInstallFinished);
constexpr DWORD kTimeout = 60000;

const PageLook kChoicePage = {
    "choice", {ID_ACTION, ID_LANGUAGE, ID_CANCEL}, {ID_PREVIOUS}, L"Next", false};
const PageLook kWelcomePage = {
    "welcome", {ID_PREVIOUS, ID_CANCEL}, {ID_ACTION, ID_ACCEPT, ID_BROWSE}, L"Next", false};
const PageLook kLicencePage = {"licence", {ID_ACCEPT, ID_PREVIOUS, ID_CANCEL}, {}, L"Next", true};
const PageLook kOptionsPage = {"options",
                               {ID_BROWSE, ID_DESKTOP, ID_START_MENU, ID_PREVIOUS, ID_CANCEL},
                               {},
                               L"Install",
                               false};

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct VisibleSearch {
    DWORD processId;
    bool found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<VisibleSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

bool HasVisibleWindow(DWORD processId) {
    VisibleSearch search = {processId, false};
    EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool Launch(std::wstring commandLine, PROCESS_INFORMATION& process) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process) != 0;
}

void End(PROCESS_INFORMATION& process) {
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, kTimeout);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// Input-idle first: waiting for it costs the program nothing, where polling for its window
// would take a core from it; the window is nearly always shown by then.
bool TimeStartup(const std::wstring& program, double& ms, std::string& reason) {
    PROCESS_INFORMATION process = {};
    const double start = Now();
    if (!Launch(L"\"" + program + L"\"", process)) {
        reason = "cannot start it (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    bool shown = false;
    if (WaitForInputIdle(process.hProcess, kTimeout) == 0) {
        while (!(shown = HasVisibleWindow(process.dwProcessId)) && Now() - start < kTimeout &&
               WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT) {
        }
    }
    ms = Now() - start;
    if (!shown) {
        reason = "no visible window";
    }
    End(process);
    return shown;
}

std::wstring LinkIn(int csidl) {
    const std::wstring folder = SpecialFolder(csidl);
    return folder.empty() ? std::wstring() : folder + kLinkName;
}

void RemoveInstallation() {
    for (const wchar_t* file : kFiles) {
        DeleteFileW((kFolder + L"\\" + file).c_str());
    }
    RemoveDirectoryW(kFolder.c_str());
    for (int csidl : {CSIDL_DESKTOP, CSIDL_STARTMENU}) {
        DeleteFileW(LinkIn(csidl).c_str());
    }
}

// What both installers must leave behind for a run to count.
bool Installed(std::string& reason) {
    for (const wchar_t* file : kFiles) {
        if (!FileExists(kFolder + L"\\" + file)) {
            reason = "no " + Narrow(file) + " installed";
            return false;
        }
    }
    for (int csidl : {CSIDL_DESKTOP, CSIDL_STARTMENU}) {
        if (!FileExists(LinkIn(csidl))) {
            reason = "no shortcut " + Narrow(LinkIn(csidl));
            return false;
        }
    }
    return true;
}

// name=program
std::pair<std::string, std::wstring> Named(const wchar_t* argument) {
    const std::wstring text = argument;
    const size_t equals = text.find(L'=');
    return {Narrow(text.substr(0, equals)), text.substr(equals + 1)};
}

int Startup(int runs, const std::vector<std::pair<std::string, std::wstring>>& programs) {
    int status = 0;
    // The first start of a program reads it from disk and fills Wine's caches: not counted.
    for (const auto& [name, program] : programs) {
        double ms = 0;
        std::string reason;
        TimeStartup(program, ms, reason);
    }
    for (int run = 0; run < runs; ++run) {
        for (size_t i = 0; i < programs.size(); ++i) {
            const auto& [name, program] = programs[run % 2 ? programs.size() - 1 - i : i];
            double ms = 0;
            std::string reason;
            if (TimeStartup(program, ms, reason)) {
                std::printf("startup %s %.2f\n", name.c_str(), ms);
            } else {
                std::printf("failed startup %s: %s\n", name.c_str(), reason.c_str());
                status = 1;
            }
            std::fflush(stdout);
        }
    }
    return status;
}

bool WizardInstall(const std::wstring& setup, double& ms, std::string& reason) {
    WizardWindow window;
    if (!window.Start(setup)) {
        reason = window.error();
        return false;
    }
    const bool walked = window.WaitFor(kChoicePage) && window.Click(ID_NEXT) &&
                        window.WaitFor(kWelcomePage) && window.Click(ID_NEXT) &&
                        window.WaitFor(kLicencePage) && window.Click(ID_ACCEPT) &&
                        window.Click(ID_NEXT) && window.WaitFor(kOptionsPage) &&
                        (window.IsChecked(ID_START_MENU) || window.Click(ID_START_MENU));
    if (!walked) {
        reason = window.error();
        window.Terminate();
        return false;
    }
    // The click returns once the handler is through; the log is read until its last line is in.
    const double start = Now();
    bool done = false;
    if (window.Click(ID_NEXT)) {
        while (Now() - start < kTimeout) {
            const std::wstring log = WindowText(window.ShownMultiLineText());
            if (log.size() >= kLastLogLine.size() &&
                log.compare(log.size() - kLastLogLine.size(), kLastLogLine.size(), kLastLogLine) ==
                    0) {
                done = true;
                break;
            }
            Sleep(1);
        }
    }
    ms = Now() - start;
    if (!done) {
        reason = window.error().empty() ? "the log never held its last line" : window.error();
    }
    window.Terminate();
    return done && Installed(reason);
}

int InstallWizard(int runs, const std::wstring& setup) {
    int status = 0;
    for (int run = 0; run < runs; ++run) {
        RemoveInstallation();
        double ms = 0;
        std::string reason;
        if (WizardInstall(setup, ms, reason)) {
            std::printf("install_wizard %.2f\n", ms);
        } else {
            std::printf("failed install_wizard: %s\n", reason.c_str());
            status = 1;
        }
        std::fflush(stdout);
    }
    RemoveInstallation();
    return status;
}

int InstallSilent(int runs, const std::string& name, const std::wstring& commandLine) {
    int status = 0;
    for (int run = 0; run < runs; ++run) {
        RemoveInstallation();
        PROCESS_INFORMATION process = {};
        const double start = Now();
        std::string reason;
        if (!Launch(commandLine, process)) {
            reason = "cannot start it (error " + std::to_string(GetLastError()) + ")";
        } else {
            const bool ended = WaitForSingleObject(process.hProcess, kTimeout) == WAIT_OBJECT_0;
            const double ms = Now() - start;
            DWORD exitCode = 1;
            GetExitCodeProcess(process.hProcess, &exitCode);
            End(process);
            if (!ended) {
                reason = "still running after " + std::to_string(kTimeout / 1000) + " s";
            } else if (exitCode != 0) {
                reason = "exit code " + std::to_string(exitCode);
            } else if (Installed(reason)) {
                std::printf("install_silent %s %.2f\n", name.c_str(), ms);
            }
        }
        if (!reason.empty()) {
            std::printf("failed install_silent %s: %s\n", name.c_str(), reason.c_str());
            status = 1;
        }
        std::fflush(stdout);
    }
    RemoveInstallation();
    return status;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: win_bench startup RUNS NAME=PROGRAM...\n"
                 "       win_bench install-wizard RUNS SETUP.EXE\n"
                 "       win_bench install-silent RUNS NAME=PROGRAM ARGUMENTS...\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        return Usage();
    }
    const std::wstring mode = argv[1];
    const int runs = _wtoi(argv[2]);
    if (mode == L"startup") {
        std::vector<std::pair<std::string, std::wstring>> programs;
        for (int i = 3; i < argc; ++i) {
            programs.push_back(Named(argv[i]));
        }
        return Startup(runs, programs);
    }
    if (mode == L"install-wizard" && argc == 4) {
        return InstallWizard(runs, argv[3]);
    }
    if (mode == L"install-silent") {
        const auto [name, program] = Named(argv[3]);
        std::wstring commandLine = L"\"" + program + L"\"";
        for (int i = 4; i < argc; ++i) {
            commandLine += std::wstring(L" ") + argv[i];
        }
        return InstallSilent(runs, name, commandLine);
    }
    return Usage();
}
