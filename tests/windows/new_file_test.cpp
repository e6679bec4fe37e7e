// NewFile keeps its temporary marked for deletion until Commit, so a process that dies leaves no
// file; RemoveStaleTemporaries clears what an older run left and nothing else.

#include "install/platform.h"

#include <io.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "windows_test_support.h"

namespace windows_test {
namespace {

bool WriteText(int descriptor, const std::string& text) {
    return _write(descriptor, text.data(), static_cast<unsigned>(text.size())) ==
           static_cast<int>(text.size());
}

TEST(NewFile, CommitReplacesTheOldFileWithTheWholeNewOne) {
    for (const bool older : {false, true}) {
        ScratchFolder scratch;
        const std::wstring path = scratch / L"sqlite.db";
        if (older) {
            WriteBytes(path, "old");
        }
        {
            platform::NewFile file(path.c_str());
            ASSERT_GE(file.descriptor(), 0);
            ASSERT_TRUE(WriteText(file.descriptor(), "new content"));
            EXPECT_EQ(ReadBytes(path), older ? "old" : "") << "not in place before Commit";
            EXPECT_TRUE(file.Commit());
        }
        EXPECT_EQ(ReadBytes(path), "new content") << older;
        EXPECT_EQ(FolderEntries(scratch.path()), std::vector<std::wstring>{L"sqlite.db"});
    }
}

TEST(NewFile, DroppedWithoutCommitLeavesTheOldFileAndNothingElse) {
    ScratchFolder scratch;
    const std::wstring path = scratch / L"ZELTRIX-100.exe";
    WriteBytes(path, "old");
    {
        platform::NewFile file(path.c_str());
        ASSERT_TRUE(WriteText(file.descriptor(), "half"));
    }
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(FolderEntries(scratch.path()), std::vector<std::wstring>{L"ZELTRIX-100.exe"});
}

// The process ends in the middle of writing, with no destructor run: the system deletes the
// temporary when it closes the handle. The dying child runs this test again from the start, so
// it is handed the parent's folder.
TEST(NewFile, ProcessThatDiesWhileWritingLeavesNoFile) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    std::optional<ScratchFolder> scratch;
    std::wstring folder;
    wchar_t inherited[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"ZELTRIX_DYING_FOLDER", inherited, MAX_PATH) > 0) {
        folder = inherited;
    } else {
        scratch.emplace();
        folder = scratch->path();
        SetEnvironmentVariableW(L"ZELTRIX_DYING_FOLDER", folder.c_str());
    }
    const std::wstring path = folder + L"\\ZELTRIX-100.exe";
    WriteBytes(path, "old");
    EXPECT_EXIT(
        {
            platform::NewFile file(path.c_str());
            WriteText(file.descriptor(), "half");
            if (FolderEntries(folder).size() != 2) {
                ExitProcess(3);  // the temporary must be there while the file is written
            }
            TerminateProcess(GetCurrentProcess(), 9);
        },
        testing::ExitedWithCode(9), "");
    SetEnvironmentVariableW(L"ZELTRIX_DYING_FOLDER", nullptr);
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::wstring>{L"ZELTRIX-100.exe"});
}

TEST(StaleTemporaries, OnlyOurOwnPatternForTheNamedFileGoes) {
    ScratchFolder scratch;
    const std::vector<std::wstring> stale = {L"ZELTRIX-100.exe.123-0.tmp",
                                             L"ZELTRIX-100.exe.9-17.tmp"};
    const std::vector<std::wstring> kept = {
        L"ZELTRIX-100.exe",        L"ZELTRIX-100.exe.tmp",      L"ZELTRIX-100.exe.-0.tmp",
        L"ZELTRIX-100.exe.1-.tmp", L"ZELTRIX-100.exe.1a-2.tmp", L"ZELTRIX-100.exe.1-2.tmp.txt",
        L"sqlite.db.1-2.tmp",      L"ZELTRIX-100.txt",          L"notes.1-2.tmp"};
    for (const std::wstring& name : stale) {
        WriteBytes(scratch / name, "left");
    }
    for (const std::wstring& name : kept) {
        WriteBytes(scratch / name, "mine");
    }
    ASSERT_TRUE(CreateDirectoryW((scratch / L"ZELTRIX-100.exe.5-0.tmp").c_str(), nullptr));

    platform::RemoveStaleTemporaries(scratch.path().c_str(), L"ZELTRIX-100.exe");

    std::vector<std::wstring> expected = kept;
    expected.push_back(L"ZELTRIX-100.exe.5-0.tmp");
    std::vector<std::wstring> entries = FolderEntries(scratch.path());
    std::sort(expected.begin(), expected.end());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, expected);
}

}  // namespace
}  // namespace windows_test
