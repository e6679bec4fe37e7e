// NewFile gives a file its name only once it is whole; RemoveStaleTemporaries clears what an
// interrupted run left and nothing else.

#include "install/platform.h"

#include <unistd.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "install/temporary_names.h"
#include "test_support.h"

namespace platform_test {
namespace {

bool WriteText(int descriptor, const std::string& text) {
    return write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

TEST(NewFile, HasNoNameUntilCommittedThenReplacesTheOldFile) {
    for (const bool older : {false, true}) {
        ScratchFolder scratch;
        const std::string path = scratch / "sqlite.db";
        if (older) {
            WriteWholeFile(path, "old");
        }
        {
            platform::NewFile file(Wide(path).c_str());
            ASSERT_GE(file.descriptor(), 0);
            ASSERT_TRUE(WriteText(file.descriptor(), "new content"));
            const std::set<std::string> before =
                older ? std::set<std::string>{"sqlite.db"} : std::set<std::string>{};
            EXPECT_EQ(FolderEntries(scratch.path()), before) << "named before Commit";
            EXPECT_EQ(ReadWholeFile(path), older ? "old" : "");
            EXPECT_TRUE(file.Commit());
        }
        EXPECT_EQ(ReadWholeFile(path), "new content") << older;
        EXPECT_EQ(FolderEntries(scratch.path()), std::set<std::string>{"sqlite.db"}) << older;
        EXPECT_EQ(PermissionBits(path) & 0600, 0600u);
    }
}

TEST(NewFile, ProgramGetsItsRunBitsUnderTheUmask) {
    const struct {
        platform::FileUse use;
        mode_t umask;
        mode_t mode;
    } cases[] = {
        {platform::FileUse::Program, 022, 0755},
        {platform::FileUse::Program, 077, 0700},
        {platform::FileUse::Data, 022, 0644},
        {platform::FileUse::Data, 002, 0664},
    };
    for (const auto& c : cases) {
        for (const bool older : {false, true}) {
            ScratchFolder scratch;
            const std::string path = scratch / "ZELTRIX-100.exe";
            if (older) {
                WriteWholeFile(path, "old");
            }
            UmaskGuard mask(c.umask);
            {
                platform::NewFile file(Wide(path).c_str(), c.use);
                ASSERT_TRUE(WriteText(file.descriptor(), "new"));
                ASSERT_TRUE(file.Commit());
            }
            EXPECT_EQ(PermissionBits(path), c.mode) << std::oct << c.umask << " " << older;
        }
    }
}

TEST(NewFile, DroppedWithoutCommitLeavesTheOldFileAndNothingElse) {
    ScratchFolder scratch;
    const std::string path = scratch / "ZELTRIX-100.exe";
    WriteWholeFile(path, "old");
    {
        platform::NewFile file(Wide(path).c_str());
        ASSERT_TRUE(WriteText(file.descriptor(), "half"));
    }
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(FolderEntries(scratch.path()), std::set<std::string>{"ZELTRIX-100.exe"});
}

TEST(NewFile, FolderInTheWayIsNotReplaced) {
    ScratchFolder scratch;
    const std::string path = scratch / "ZELTRIX-100.exe";
    WriteWholeFile(scratch / "keep", "kept");
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    platform::NewFile file(Wide(path).c_str());
    ASSERT_TRUE(WriteText(file.descriptor(), "new"));
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(IsDirectory(path));
    EXPECT_EQ(FolderEntries(scratch.path()), (std::set<std::string>{"ZELTRIX-100.exe", "keep"}));
}

TEST(NewFile, MissingFolderFailsToOpen) {
    ScratchFolder scratch;
    platform::NewFile file(Wide(scratch / "missing/sqlite.db").c_str());
    EXPECT_LT(file.descriptor(), 0);
    EXPECT_FALSE(file.Commit());
}

TEST(StaleTemporaries, OnlyOurOwnPatternForTheNamedFileGoes) {
    ScratchFolder scratch;
    const std::set<std::string> stale = {"ZELTRIX-100.exe.123-0.tmp", "ZELTRIX-100.exe.9-17.tmp"};
    const std::set<std::string> kept = {"ZELTRIX-100.exe",
                                        "ZELTRIX-100.exe.tmp",
                                        "ZELTRIX-100.exe.-0.tmp",
                                        "ZELTRIX-100.exe.1-.tmp",
                                        "ZELTRIX-100.exe.1-2.tmp~",
                                        "ZELTRIX-100.exe.1-2.TMP",
                                        "ZELTRIX-100.exe.1a-2.tmp",
                                        "xZELTRIX-100.exe.1-2.tmp",
                                        "sqlite.db.1-2.tmp",
                                        "ZELTRIX-100.txt",
                                        "notes.1-2.tmp"};
    for (const std::string& name : stale) {
        WriteWholeFile(scratch / name, "left");
    }
    for (const std::string& name : kept) {
        WriteWholeFile(scratch / name, "mine");
    }
    // A folder and a link of our pattern are not files we wrote.
    ASSERT_EQ(mkdir((scratch / "ZELTRIX-100.exe.5-0.tmp").c_str(), 0755), 0);
    ASSERT_EQ(symlink("ZELTRIX-100.txt", (scratch / "ZELTRIX-100.exe.6-0.tmp").c_str()), 0);

    platform::RemoveStaleTemporaries(Wide(scratch.path()).c_str(), L"ZELTRIX-100.exe");

    std::set<std::string> expected = kept;
    expected.insert({"ZELTRIX-100.exe.5-0.tmp", "ZELTRIX-100.exe.6-0.tmp"});
    EXPECT_EQ(FolderEntries(scratch.path()), expected);
    EXPECT_EQ(ReadWholeFile(scratch / "ZELTRIX-100.txt"), "mine");
}

TEST(StaleTemporaries, NameIsTheFinalNamePidAndAttempt) {
    EXPECT_EQ(platform::TemporaryName(std::string("sqlite.db"), 4711, 2), "sqlite.db.4711-2.tmp");
    EXPECT_TRUE(platform::IsTemporaryName(platform::TemporaryName(std::wstring(L"a"), 1, 0),
                                          std::wstring(L"a")));
}

}  // namespace
}  // namespace platform_test
