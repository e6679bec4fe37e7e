// A rename over a file or a delete of it while another process holds the file for a moment, as a
// virus scanner or the search indexer does with each new file: both wait it out for a while, and
// give up when the file stays held, leaving everything as it was.

#include "install/platform.h"

#include <string>

#include <gtest/gtest.h>

#include "windows_test_support.h"

namespace windows_test {
namespace {

struct HeldCase {
    const char* label;
    bool rename;  // ReplaceFile of a new file over the held one; otherwise RemoveFile of it
    unsigned holdMilliseconds;
    bool done;
};

void PrintTo(const HeldCase& heldCase, std::ostream* out) {
    *out << heldCase.label;
}

const HeldCase kHeldCases[] = {
    {"RenameOverFileHeldForAMoment", true, 300, true},
    {"DeleteOfFileHeldForAMoment", false, 300, true},
    {"RenameOverFileHeldLong", true, 10000, false},
    {"DeleteOfFileHeldLong", false, 10000, false},
};

class HeldFileTest : public testing::TestWithParam<HeldCase> {};

TEST_P(HeldFileTest, WaitsForTheHolderForAWhile) {
    ScratchFolder scratch;
    const HeldCase& c = GetParam();
    const std::wstring from = scratch / L"sqlite.db.tmp";
    const std::wstring held = scratch / L"sqlite.db";
    WriteBytes(from, "new");
    WriteBytes(held, "old");

    HeldFile holder(held, c.holdMilliseconds);
    const ULONGLONG start = GetTickCount64();
    const bool done = c.rename ? platform::ReplaceFile(from.c_str(), held.c_str())
                               : platform::RemoveFile(held.c_str());
    const DWORD error = GetLastError();
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_EQ(done, c.done) << "after " << elapsed << " ms, last error " << error;
    if (c.done) {
        EXPECT_TRUE(holder.Released())
            << "the holder let go only after the file was " << (c.rename ? "replaced" : "deleted");
        EXPECT_EQ(FolderEntries(scratch.path()), c.rename
                                                     ? std::vector<std::wstring>{L"sqlite.db"}
                                                     : std::vector<std::wstring>{L"sqlite.db.tmp"});
        if (c.rename) {
            EXPECT_EQ(ReadBytes(held), "new");
        }
    } else {
        EXPECT_TRUE(error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) << error;
        EXPECT_GE(elapsed + 20, platform::kHeldFileWaitMilliseconds) << "gave up early";
        EXPECT_EQ(ReadBytes(held), "old");
        EXPECT_EQ(ReadBytes(from), "new");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldFileTest, testing::ValuesIn(kHeldCases),
                         [](const testing::TestParamInfo<HeldCase>& info) {
                             return std::string(info.param.label);
                         });

// Only a file held elsewhere is waited for: every other failure is reported at once.
TEST(HeldFileTest, OtherFailuresAreNotRetried) {
    ScratchFolder scratch;
    const std::wstring from = scratch / L"sqlite.db.tmp";
    WriteBytes(from, "new");
    const std::wstring missing = scratch / L"missing\\sqlite.db";
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(platform::ReplaceFile(from.c_str(), missing.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(platform::RemoveFile(missing.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // Access denied, but by a folder in the way: no holder will let go of it.
    const std::wstring folder = scratch / L"sqlite.db";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_FALSE(platform::ReplaceFile(from.c_str(), folder.c_str()));
    EXPECT_FALSE(platform::RemoveFile(folder.c_str()));
    EXPECT_EQ(ReadBytes(from), "new");
    EXPECT_LT(GetTickCount64() - start, platform::kHeldFileWaitMilliseconds / 2);
}

}  // namespace
}  // namespace windows_test
