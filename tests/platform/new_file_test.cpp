// NewFile on Linux: an unnamed file until Commit, the file's mode, and a link among the stale
// temporaries. What both systems share is in tests/platform_contract/.

#include "install/platform.h"

#include <unistd.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"

namespace platform_test {
namespace {

// A single write call has to take the whole text; a short write counts as failure just like -1.
bool WriteText(int descriptor, const std::string& text) {
    return write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

TEST(NewFile, HasNoNameUntilCommitted) {
    for (const bool older : {false, true}) {
        ScratchFolder scratch;
        const std::string path = scratch / "sqlite.db";
        if (older) {
            WriteWholeFile(path, "old");
        }
        {
            platform::NewFile file(Wide(path).c_str());
            ASSERT_TRUE(WriteText(file.descriptor(), "new content"));
            // The folder must look as it did before NewFile was made: empty, or holding just the
            // older file. A temporary name would show up as an extra entry.
            const std::set<std::string> before =
                older ? std::set<std::string>{"sqlite.db"} : std::set<std::string>{};
            EXPECT_EQ(FolderEntries(scratch.path()), before) << "named before Commit";
            EXPECT_TRUE(file.Commit());
        }
        // The umask is not set in this test, so only the owner's read and write bits are compared.
        EXPECT_EQ(PermissionBits(path) & 0600, 0600u) << older;
    }
}

TEST(NewFile, ProgramGetsItsRunBitsUnderTheUmask) {
    // The expected mode is 0777 without the umask bits for a program and 0666 without them for
    // data: 0777 less 022 is 0755, and 0666 less 002 is 0664.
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
                // Written before the umask changes. The expected mode is the same with or without
                // this file, so the new file must not depend on the old one's mode.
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

// A link of our pattern is not a file we wrote: it stays, and so does what it points at.
TEST(StaleTemporaries, LinkOfOurPatternIsKept) {
    ScratchFolder scratch;
    WriteWholeFile(scratch / "ZELTRIX-100.txt", "mine");
    // The link text is relative, so it resolves to the text file beside it in the scratch folder.
    ASSERT_EQ(symlink("ZELTRIX-100.txt", (scratch / "ZELTRIX-100.exe.6-0.tmp").c_str()), 0);

    platform::RemoveStaleTemporaries(Wide(scratch.path()).c_str(), L"ZELTRIX-100.exe");

    EXPECT_EQ(FolderEntries(scratch.path()),
              (std::set<std::string>{"ZELTRIX-100.exe.6-0.tmp", "ZELTRIX-100.txt"}));
    // The content is read as well, since a file emptied through the link would still be listed.
    EXPECT_EQ(ReadWholeFile(scratch / "ZELTRIX-100.txt"), "mine");
}

}  // namespace
}  // namespace platform_test
