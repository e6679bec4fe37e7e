// The removal from "c:\Program Files\ZELTRIX-100" and of the two links in the shell's folders.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/utils.h>

#include <commctrl.h>

#include "install/platform.h"
#include "windows_files.h"
#include "wizard_test.h"

namespace {

const std::wstring kFolder = L"c:\\Program Files\\ZELTRIX-100";
const std::wstring kCompleted = L"\r\n Removal completed !\r\n";

// Another process (ask_window.exe, beside the test program) that asks `window` every 100 ms what
// a screen reader and other programs ask, each question with 200 ms to answer, and posts `button`
// a click of the mouse `clickAfter` milliseconds after it started. The constructor returns once
// the first questions were answered, the window's thread taking messages meanwhile.
class WindowAsker {
  public:
    struct Report {
        unsigned asked = 0, unanswered = 0, hung = 0, slowest = 0, clicked = 0;
        std::vector<unsigned long long> unansweredAt;  // the tick each was asked at
    };

    WindowAsker(wxWindow* window, wxWindow* button, unsigned clickAfter) {
        static unsigned serial = 0;
        const std::wstring name = L"zeltrix-ask-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(++serial);
        m_started = CreateEventW(nullptr, TRUE, FALSE, (name + L"-started").c_str());
        m_stop = CreateEventW(nullptr, TRUE, FALSE, (name + L"-stop").c_str());
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        const std::filesystem::path program =
            std::filesystem::path(self).replace_filename(L"ask_window.exe");
        m_report = std::filesystem::path(self).replace_filename(name + L".txt").wstring();
        const auto handle = [](wxWindow* w) {
            return std::to_wstring(reinterpret_cast<UINT_PTR>(w->GetHWND()));
        };
        std::wstring commandLine = L"\"" + program.wstring() + L"\" " + handle(window) + L" " +
                                   name + L"-started " + name + L"-stop \"" + m_report + L"\" " +
                                   handle(button) + L" " + std::to_wstring(clickAfter);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started = {};
        if (!m_started || !m_stop ||
            !CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, nullptr, &startup, &started)) {
            throw std::runtime_error("ask_window.exe could not be started");
        }
        CloseHandle(started.hThread);
        m_process = started.hProcess;
        if (!WaitTakingMessages(m_started)) {
            throw std::runtime_error("ask_window.exe asked nothing");
        }
    }
    ~WindowAsker() {
        if (m_process) {
            TerminateProcess(m_process, 1);
            WaitForSingleObject(m_process, INFINITE);
            CloseHandle(m_process);
        }
        CloseHandle(m_started);
        CloseHandle(m_stop);
        DeleteFileW(m_report.c_str());
    }
    WindowAsker(const WindowAsker&) = delete;
    WindowAsker& operator=(const WindowAsker&) = delete;

    // Stops the questions and gives what the asker saw; answers its last questions meanwhile.
    Report Stop() {
        SetEvent(m_stop);
        Report report;
        DWORD exitCode = 1;
        if (!WaitTakingMessages(m_process) || !GetExitCodeProcess(m_process, &exitCode) ||
            exitCode != 0) {
            ADD_FAILURE() << "ask_window.exe did not end well";
            return report;
        }
        CloseHandle(m_process);
        m_process = nullptr;
        if (FILE* file = _wfopen(m_report.c_str(), L"r")) {
            if (std::fscanf(file, "asked %u unanswered %u hung %u slowest %u clicked %u",
                            &report.asked, &report.unanswered, &report.hung, &report.slowest,
                            &report.clicked) != 5) {
                ADD_FAILURE() << "ask_window.exe's report is unreadable";
            }
            unsigned long long tick = 0;
            while (std::fscanf(file, " unanswered at %llu", &tick) == 1) {
                report.unansweredAt.push_back(tick);
            }
            std::fclose(file);
        } else {
            ADD_FAILURE() << "ask_window.exe wrote no report";
        }
        return report;
    }

  private:
    // Handles the wizard's messages until `object` is signalled, for at most 30 seconds.
    static bool WaitTakingMessages(HANDLE object) {
        const ULONGLONG end = GetTickCount64() + 30000;
        while (WaitForSingleObject(object, 0) != WAIT_OBJECT_0) {
            if (GetTickCount64() >= end) {
                return false;
            }
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        return true;
    }

    HANDLE m_started = nullptr;
    HANDLE m_stop = nullptr;
    HANDLE m_process = nullptr;
    std::wstring m_report;
};

// Sees every command event of Next, and what the removal log held when it came.
class NextWatcher : public wxEventFilter {
  public:
    explicit NextWatcher(wxWindow* next, wxWindow* log)
        : m_next(next), m_log(static_cast<HWND>(log->GetHWND())) {
        wxEvtHandler::AddFilter(this);
    }
    ~NextWatcher() override { wxEvtHandler::RemoveFilter(this); }
    NextWatcher(const NextWatcher&) = delete;
    NextWatcher& operator=(const NextWatcher&) = delete;
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_BUTTON && event.GetEventObject() == m_next) {
            std::wstring text(GetWindowTextLengthW(m_log) + 1, L'\0');
            text.resize(GetWindowTextW(m_log, &text[0], static_cast<int>(text.size())));
            logs.push_back(text);
        }
        return Event_Skip;
    }
    std::vector<std::wstring> logs;  // one per event

  private:
    wxWindow* m_next;
    HWND m_log;
};

class RemovalTest : public WizardTest {
  protected:
    // The removal step as the driver runs it: from the confirmation page, Next.
    // `beforeNext` runs just before.
    std::wstring RunRemoval(const std::function<void()>& beforeNext = nullptr) {
        NewFrame();
        probe->SetStep(kStepRemoveConfirm);
        if (beforeNext) {
            beforeNext();
        }
        PressNext();
        EXPECT_EQ(probe->step(), kStepRemoving);
        EXPECT_EQ(probe->removeGauge()->GetRange(), 4);
        EXPECT_EQ(probe->removeGauge()->GetValue(), 4);
        const std::wstring text = NativeText(probe->removeLog());
        CloseFrame();
        return text;
    }
    static void InstallFiles(std::initializer_list<const wchar_t*> names) {
        CreateDirectoryW(kFolder.c_str(), nullptr);
        for (const wchar_t* name : names) {
            WriteBytes(kFolder + L"\\" + name, "installed");
        }
    }
    static void InstallLinks() {
        const std::wstring target = kFolder + L"\\ZELTRIX-100.exe";
        for (const std::wstring& link : {DesktopLink(), StartMenuLink()}) {
            ASSERT_EQ(CreateShellLink(target.c_str(), kFolder.c_str(), L"link", target.c_str(),
                                      link.c_str()),
                      S_OK);
        }
    }
    static std::wstring LinkLines(const wchar_t* outcome) {
        return L"File " + DesktopLink() + outcome + L"File " + StartMenuLink() + outcome;
    }
};

TEST_F(RemovalTest, ShortcutsAreFoundInTheUsersShellFolders) {
    const std::wstring desktop = Desktop();
    ASSERT_GT(desktop.size(), 8u) << desktop;
    EXPECT_EQ(desktop.rfind(L"C:\\", 0), 0u) << desktop;
    EXPECT_EQ(desktop.substr(desktop.size() - 8), L"\\Desktop") << desktop;
    EXPECT_TRUE(DirectoryExists(desktop));
    EXPECT_TRUE(DirectoryExists(StartMenu()));
}

TEST_F(RemovalTest, DefaultInstallationIsRemovedWhole) {
    InstallFiles({L"ZELTRIX-100.exe", L"sqlite.db"});
    InstallLinks();
    EXPECT_EQ(RunRemoval(),
              L"File ZELTRIX-100.exe removed \r\n"
              L"File ZELTRIX-100.txt not existing \r\n"
              L"File sqlite.db removed \r\n"
              L"Directory ZELTRIX-100 removed \r\n" +
                  LinkLines(L" removed !\r\n") + kCompleted);
    EXPECT_FALSE(DirectoryExists(kFolder));
    EXPECT_FALSE(FileExists(DesktopLink()));
    EXPECT_FALSE(FileExists(StartMenuLink()));
    EXPECT_TRUE(log->errors.empty());

    EXPECT_EQ(RunRemoval(), L"Directory ZELTRIX-100 not existing \r\n" +
                                LinkLines(L" not existing !\r\n") + kCompleted)
        << "a second removal finds nothing";
}

// A temporary an interrupted installation left no longer keeps the folder from going.
TEST_F(RemovalTest, StaleTemporaryOfAnInterruptedRunGoesWithTheFolder) {
    InstallFiles({L"ZELTRIX-100.exe", L"sqlite.db", L"ZELTRIX-100.exe.4242-0.tmp"});
    EXPECT_EQ(RunRemoval(),
              L"File ZELTRIX-100.exe removed \r\n"
              L"File ZELTRIX-100.txt not existing \r\n"
              L"File sqlite.db removed \r\n"
              L"Directory ZELTRIX-100 removed \r\n" +
                  LinkLines(L" not existing !\r\n") + kCompleted);
    EXPECT_FALSE(DirectoryExists(kFolder));
}

TEST_F(RemovalTest, WhatCannotGoStays) {
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::wstring lines;
        std::vector<std::wstring> left;  // what stays in the folder
        bool libraryReports;             // wx logs the failed deletion itself
    } cases[] = {
        {"extra files survive",
         [] {
             InstallFiles({L"ZELTRIX-100.exe", L"sqlite.db", L"my-notes.txt"});
         },
         L"File ZELTRIX-100.exe removed \r\nFile ZELTRIX-100.txt not existing \r\n"
         L"File sqlite.db removed \r\nDirectory ZELTRIX-100 not removed \r\n",
         {L"my-notes.txt"},
         true},
        {"a folder named like the application",
         [] {
             InstallFiles({L"sqlite.db"});
             CreateDirectoryW((kFolder + L"\\ZELTRIX-100.exe").c_str(), nullptr);
         },
         L"File ZELTRIX-100.exe not existing \r\nFile ZELTRIX-100.txt not existing \r\n"
         L"File sqlite.db removed \r\nDirectory ZELTRIX-100 not removed \r\n",
         {L"ZELTRIX-100.exe"},
         true},
    };
    for (const auto& c : cases) {
        RemoveTree(kFolder);
        c.prepare();
        log->errors.clear();
        EXPECT_EQ(RunRemoval(), c.lines + LinkLines(L" not existing !\r\n") + kCompleted) << c.what;
        EXPECT_EQ(FolderEntries(kFolder), c.left) << c.what;
        EXPECT_EQ(!log->errors.empty(), c.libraryReports) << c.what;
    }
}

// The installed application still running: Windows refuses to delete a file in use.
TEST_F(RemovalTest, FileInUseIsNotRemoved) {
    InstallFiles({L"ZELTRIX-100.exe", L"sqlite.db"});
    const HANDLE running =
        CreateFileW((kFolder + L"\\ZELTRIX-100.exe").c_str(), GENERIC_READ, FILE_SHARE_READ,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(running, INVALID_HANDLE_VALUE);
    const std::wstring removalLog = RunRemoval();
    CloseHandle(running);
    EXPECT_EQ(removalLog,
              L"File ZELTRIX-100.exe not removed \r\n"
              L"File ZELTRIX-100.txt not existing \r\n"
              L"File sqlite.db removed \r\n"
              L"Directory ZELTRIX-100 not removed \r\n" +
                  LinkLines(L" not existing !\r\n") + kCompleted);
    EXPECT_EQ(FolderEntries(kFolder), std::vector<std::wstring>{L"ZELTRIX-100.exe"});
    EXPECT_FALSE(log->errors.empty()) << "wx reports the failed deletion";
}

// The removal while a virus scanner or the indexer holds the database from another process: a
// moment is waited out; a file held on stays, reported on its line, and with it the folder.
TEST_F(RemovalTest, DatabaseHeldElsewhere) {
    const struct {
        unsigned holdMilliseconds;
        std::wstring lines;
        std::vector<std::wstring> left;
    } cases[] = {
        {300,
         L"File ZELTRIX-100.exe removed \r\nFile ZELTRIX-100.txt not existing \r\n"
         L"File sqlite.db removed \r\nDirectory ZELTRIX-100 removed \r\n",
         {}},
        {10000,
         L"File ZELTRIX-100.exe removed \r\nFile ZELTRIX-100.txt not existing \r\n"
         L"File sqlite.db not removed \r\nDirectory ZELTRIX-100 not removed \r\n",
         {L"sqlite.db"}},
    };
    for (const auto& c : cases) {
        RemoveTree(kFolder);
        InstallFiles({L"ZELTRIX-100.exe", L"sqlite.db"});
        log->errors.clear();
        std::wstring removal;
        {
            std::optional<HeldFile> held;
            removal =
                RunRemoval([&] { held.emplace(kFolder + L"\\sqlite.db", c.holdMilliseconds); });
        }
        const std::string what = std::to_string(c.holdMilliseconds) + " ms";
        EXPECT_EQ(removal, c.lines + LinkLines(L" not existing !\r\n") + kCompleted) << what;
        EXPECT_EQ(FolderEntries(kFolder), c.left) << what;
        if (!c.left.empty()) {
            EXPECT_EQ(ReadBytes(kFolder + L"\\sqlite.db"), "installed") << what;
        }
        EXPECT_EQ(log->errors.empty(), c.left.empty()) << what << ": the failed deletion is logged";
    }
    RemoveTree(kFolder);
}

// A removal while the installed program runs, and the indexer holds its other files: each of the
// three is waited out for the wait's whole limit, on the GUI thread. Meanwhile the window answers
// what another process asks it, within 200 ms each time, and is never taken for hung; the screen
// shows the progress page with the lines logged so far. Two clicks and Enter posted to Next during
// the waits do nothing, then or later: no handler runs between two actions, and the page the
// actions end on stays, with its whole log, until the user clicks again.
TEST_F(RemovalTest, WindowAnswersWhileHeldFilesAreWaitedOut) {
    const wchar_t* const names[] = {L"ZELTRIX-100.exe", L"ZELTRIX-100.txt", L"sqlite.db"};
    InstallFiles({names[0], names[1], names[2]});
    std::vector<std::unique_ptr<HeldFile>> held;
    for (const wchar_t* name : names) {
        held.push_back(std::make_unique<HeldFile>(kFolder + L"\\" + name, 10000));
    }
    NewFrame();
    probe->SetStep(kStepRemoveConfirm);
    NextWatcher watcher(probe->nextButton(), probe->removeLog());
    WindowAsker asker(frame, probe->nextButton(), 1500);

    // What the screen shows once the first line is logged, during the second wait. The log is
    // read as another thread reads it, through messages the waiting thread answers.
    const HWND logWindow = static_cast<HWND>(probe->removeLog()->GetHWND());
    const HWND gaugeWindow = static_cast<HWND>(probe->removeGauge()->GetHWND());
    std::wstring shownLines;
    LRESULT shownStep = -1;
    std::vector<DWORD> shownLog;
    RECT shownLogPlace = {};
    std::thread looker([&] {
        const ULONGLONG end = GetTickCount64() + 20000;
        while (GetTickCount64() < end) {
            DWORD_PTR length = 0;
            if (SendMessageTimeoutW(logWindow, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 200, &length) &&
                length > 0) {
                std::wstring text(length + 1, L'\0');
                DWORD_PTR copied = 0;
                SendMessageTimeoutW(logWindow, WM_GETTEXT, text.size(),
                                    reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL, 200, &copied);
                text.resize(copied);
                DWORD_PTR step = 0;
                SendMessageTimeoutW(gaugeWindow, PBM_GETPOS, 0, 0, SMTO_NORMAL, 200, &step);
                // Wine hands what was painted to the X server from the thread's next wait.
                Sleep(200);
                shownLog = Capture(logWindow, &shownLogPlace);
                shownLines = text;
                shownStep = static_cast<LRESULT>(step);
                return;
            }
            Sleep(20);
        }
    });

    const ULONGLONG start = GetTickCount64();
    PressNext();
    const ULONGLONG waited = GetTickCount64() - start;
    looker.join();
    const std::wstring removal = NativeText(probe->removeLog());
    // Only the Next that started the removal came before its end.
    const std::size_t nextsDuringActions = watcher.logs.size();
    // Takes the wizard's messages meanwhile: a click still queued would reach Next now.
    const WindowAsker::Report report = asker.Stop();

    const std::wstring expected =
        L"File ZELTRIX-100.exe not removed \r\n"
        L"File ZELTRIX-100.txt not removed \r\n"
        L"File sqlite.db not removed \r\n"
        L"Directory ZELTRIX-100 not removed \r\n" +
        LinkLines(L" not existing !\r\n") + kCompleted;
    EXPECT_EQ(removal, expected);
    EXPECT_GE(waited, 3 * platform::kHeldFileWaitMilliseconds - 100)
        << "the held files were not waited out";
    // The three waits end no sooner than this; what is asked until then is asked during them.
    // After them the removal of the links and the next page may keep the thread a little longer.
    const ULONGLONG waitsEnd = start + 3 * platform::kHeldFileWaitMilliseconds;
    for (const unsigned long long tick : report.unansweredAt) {
        EXPECT_GE(tick, waitsEnd) << "a question asked " << tick - start
                                  << " ms into the actions, during the waits, went unanswered";
    }
    EXPECT_EQ(report.unansweredAt.size(), std::min(report.unanswered, 64u))
        << "of " << report.asked << " questions; the slowest answer took " << report.slowest
        << " ms";
    EXPECT_GE(report.asked, waited / 100) << "too few questions in " << waited << " ms";
    EXPECT_EQ(report.hung, 0u) << "Windows took the window for hung";
    EXPECT_EQ(report.clicked, 1u);
    EXPECT_EQ(nextsDuringActions, 1u) << "the click ran in the middle of the actions";

    // The input made during the waits is gone: the wizard stays on the progress page.
    YieldFor(500);
    ASSERT_TRUE(frame) << "the input made during the waits closed the wizard";
    EXPECT_EQ(watcher.logs.size(), 1u) << "a click or key made during the waits took effect";
    EXPECT_EQ(probe->step(), kStepRemoving);
    EXPECT_EQ(NativeText(probe->removeLog()), expected);

    // The log painted afresh with the line of that moment looks as the screen showed it then. The
    // window has been fitted to the whole log since: the log's top left part is compared, without
    // the edges of the smaller one.
    ASSERT_EQ(shownLines, L"File ZELTRIX-100.exe not removed \r\n")
        << "the log during the second wait";
    EXPECT_EQ(shownStep, 0) << "the gauge during the first action";
    SetWindowTextW(logWindow, shownLines.c_str());
    frame->Refresh();
    frame->Update();
    Settle();
    RECT logPlace;
    const std::vector<DWORD> afreshLog = Capture(logWindow, &logPlace);
    const LONG shownWidth = shownLogPlace.right - shownLogPlace.left;
    const LONG afreshWidth = logPlace.right - logPlace.left;
    const LONG width = std::min(shownWidth, afreshWidth) - 4;
    const LONG rows =
        std::min(logPlace.bottom - logPlace.top, shownLogPlace.bottom - shownLogPlace.top) - 4;
    ASSERT_GT(width, 0);
    ASSERT_GT(rows, 0);
    ASSERT_GE(shownLog.size(), static_cast<std::size_t>(shownWidth * rows));
    ASSERT_GE(afreshLog.size(), static_cast<std::size_t>(afreshWidth * rows));
    bool same = true;
    for (LONG y = 0; y < rows && same; ++y) {
        same =
            std::equal(shownLog.begin() + y * shownWidth, shownLog.begin() + y * shownWidth + width,
                       afreshLog.begin() + y * afreshWidth);
    }
    EXPECT_TRUE(same) << "the log during the wait was not the progress page's log with its line";

    // One click after the waits moves on.
    ClickNext();
    EXPECT_EQ(probe->step(), kStepRemoved);
    CloseFrame();
    held.clear();
    RemoveTree(kFolder);
}

}  // namespace
