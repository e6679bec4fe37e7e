// MakeDirectory is _wmkdir: one level, no parents, an existing folder is an error.

#include "install/platform.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "windows_test_support.h"

namespace windows_test {
namespace {

TEST(MakeDirectory, CreatesOneLevel) {
    ScratchFolder scratch;
    // The second name goes beyond ASCII, so the wide path must reach the file system unaltered for
    // the folder to be found under it.
    for (const wchar_t* name : {L"ZELTRIX-100", L"Ünïcode ñ 日本"}) {
        EXPECT_EQ(platform::MakeDirectory((scratch / name).c_str()), 0);
        EXPECT_TRUE(DirectoryExists(scratch / name));
    }
}

TEST(MakeDirectory, ExistingFolderFails) {
    ScratchFolder scratch;
    ASSERT_EQ(platform::MakeDirectory((scratch / L"ZELTRIX-100").c_str()), 0);
    // Cleared after the first call has made the folder, so that EEXIST below can only come from
    // the second.
    errno = 0;
    EXPECT_EQ(platform::MakeDirectory((scratch / L"ZELTRIX-100").c_str()), -1);
    EXPECT_EQ(errno, EEXIST);
}

TEST(MakeDirectory, MissingParentFailsAndIsNotCreated) {
    ScratchFolder scratch;
    errno = 0;
    EXPECT_EQ(platform::MakeDirectory((scratch / L"parent\\ZELTRIX-100").c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
    // The error code alone would not show that no parent was left behind.
    EXPECT_FALSE(DirectoryExists(scratch / L"parent"));
}

}  // namespace
}  // namespace windows_test
