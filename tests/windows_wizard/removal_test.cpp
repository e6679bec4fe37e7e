// The removal from "c:\Program Files\ZELTRIX-100" and of the two links in the shell's folders.

#include <functional>
#include <optional>

#include "install/platform.h"
#include "windows_files.h"
#include "wizard_test.h"

namespace {

const std::wstring kFolder = L"c:\\Program Files\\ZELTRIX-100";
const std::wstring kCompleted = L"\r\n Removal completed !\r\n";

class RemovalTest : public WizardTest {
  protected:
    // The removal step as the driver runs it: from the confirmation page, Next.
    // `beforeNext` runs just before.
    std::wstring RunRemoval(const std::function<void()>& beforeNext = nullptr) {
        NewFrame();
        probe->SetStep(3);
        if (beforeNext) {
            beforeNext();
        }
        PressNext();
        EXPECT_EQ(probe->step(), 7);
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

}  // namespace
