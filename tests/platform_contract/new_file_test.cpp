// NewFile puts a file in place only once it is whole and committed; RemoveStaleTemporaries clears
// what an interrupted run left and nothing else.

#include "install/platform.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "contract_fixture.h"
#include "install/temporary_names.h"

namespace contract {
namespace {

TEST(NewFile, CommitReplacesTheOldFileWithTheWholeNewOne) {
    for (const bool older : {false, true}) {
        Scratch scratch;
        const std::wstring path = scratch / L"sqlite.db";
        if (older) {
            WriteBytes(path, "old");
        }
        {
            platform::NewFile file(path.c_str());
            ASSERT_GE(file.descriptor(), 0);
            ASSERT_TRUE(WriteToDescriptor(file.descriptor(), "new content"));
            // ReadBytes gives an empty string for a missing file, so the pass without an older
            // file expects "" here.
            EXPECT_EQ(ReadBytes(path), older ? "old" : "") << "not in place before Commit";
            EXPECT_TRUE(file.Commit());
        }
        // The destructor has run by now as well; after a successful Commit it must neither undo
        // the replacement nor leave a second name in the folder.
        EXPECT_EQ(ReadBytes(path), "new content") << older;
        EXPECT_EQ(FolderEntries(scratch.path()), std::set<std::wstring>{L"sqlite.db"}) << older;
    }
}

// Leaving the inner scope destroys the NewFile with "half" written and no Commit, so its
// destructor has to discard that text.
TEST(NewFile, DroppedWithoutCommitLeavesTheOldFileAndNothingElse) {
    Scratch scratch;
    const std::wstring path = scratch / L"ZELTRIX-100.exe";
    WriteBytes(path, "old");
    {
        platform::NewFile file(path.c_str());
        ASSERT_TRUE(WriteToDescriptor(file.descriptor(), "half"));
    }
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(FolderEntries(scratch.path()), std::set<std::wstring>{L"ZELTRIX-100.exe"});
}

TEST(NewFile, FolderInTheWayIsNotReplaced) {
    Scratch scratch;
    const std::wstring path = scratch / L"ZELTRIX-100.exe";
    WriteBytes(scratch / L"keep", "kept");
    ASSERT_TRUE(MakeFolder(path));
    platform::NewFile file(path.c_str());
    ASSERT_TRUE(WriteToDescriptor(file.descriptor(), "new"));
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(IsFolder(path));
    // The NewFile is still alive here, so the failed Commit itself must leave no temporary behind.
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(FolderEntries(scratch.path()), (std::set<std::wstring>{L"ZELTRIX-100.exe", L"keep"}));
}

// A failed open shows as a negative descriptor, and Commit may still be called on such an object:
// it returns false.
TEST(NewFile, MissingFolderFailsToOpen) {
    Scratch scratch;
    platform::NewFile file((scratch / L"missing/sqlite.db").c_str());
    EXPECT_LT(file.descriptor(), 0);
    EXPECT_FALSE(file.Commit());
    EXPECT_FALSE(IsFolder(scratch / L"missing"));
}

TEST(StaleTemporaries, OnlyOurOwnPatternForTheNamedFileGoes) {
    Scratch scratch;
    const std::set<std::wstring> stale = {L"ZELTRIX-100.exe.123-0.tmp",
                                          L"ZELTRIX-100.exe.9-17.tmp"};
    // Near misses of name, dot, digits, dash, digits, ".tmp": "-0" lacks the first number, "1-"
    // the second, and sqlite.db.1-2.tmp fits but belongs to another file. Because of the .TMP
    // entry, do not add ZELTRIX-100.exe.1-2.tmp to the stale names: where names ignore case, both
    // are one file.
    const std::set<std::wstring> kept = {
        L"ZELTRIX-100.exe",         L"ZELTRIX-100.exe.tmp",      L"ZELTRIX-100.exe.-0.tmp",
        L"ZELTRIX-100.exe.1-.tmp",  L"ZELTRIX-100.exe.1-2.tmp~", L"ZELTRIX-100.exe.1-2.tmp.txt",
        L"ZELTRIX-100.exe.1-2.TMP", L"ZELTRIX-100.exe.1a-2.tmp", L"xZELTRIX-100.exe.1-2.tmp",
        L"sqlite.db.1-2.tmp",       L"ZELTRIX-100.txt",          L"notes.1-2.tmp"};
    for (const std::wstring& name : stale) {
        WriteBytes(scratch / name, "left");
    }
    for (const std::wstring& name : kept) {
        WriteBytes(scratch / name, "mine");
    }
    // A folder of our pattern is not a file we wrote.
    ASSERT_TRUE(MakeFolder(scratch / L"ZELTRIX-100.exe.5-0.tmp"));

    platform::RemoveStaleTemporaries(scratch.path().c_str(), L"ZELTRIX-100.exe");

    // Comparing the whole set catches a file wrongly removed as well as a stale one left.
    std::set<std::wstring> expected = kept;
    expected.insert(L"ZELTRIX-100.exe.5-0.tmp");
    EXPECT_EQ(FolderEntries(scratch.path()), expected);
}

TEST(StaleTemporaries, NameIsTheFinalNamePidAndAttempt) {
    EXPECT_EQ(platform::TemporaryName(std::string("sqlite.db"), 4711, 2), "sqlite.db.4711-2.tmp");
    // Ties the two functions together: "a" with 1 and 0 makes a.1-0.tmp, which must be recognised
    // as a temporary of "a".
    EXPECT_TRUE(platform::IsTemporaryName(platform::TemporaryName(std::wstring(L"a"), 1, 0),
                                          std::wstring(L"a")));
}

}  // namespace
}  // namespace contract
