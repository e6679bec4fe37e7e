// MakeDirectory behaves like _wmkdir: one level, no parents, an existing folder is an error.

#include "install/platform.h"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"

namespace platform_test {
namespace {

TEST(MakeDirectory, CreatesOneLevelUnderTheUmask) {
    ScratchFolder scratch;
    UmaskGuard umask(022);
    for (const std::string name : {"ZELTRIX-100", "Ünïcode ñ 日本"}) {
        const std::string folder = scratch / name;
        EXPECT_EQ(platform::MakeDirectory(Wide(folder).c_str()), 0) << name;
        EXPECT_TRUE(IsDirectory(folder)) << name;
        EXPECT_EQ(PermissionBits(folder), 0755u) << name;
    }
}

TEST(MakeDirectory, ExistingFolderFails) {
    ScratchFolder scratch;
    const std::wstring folder = Wide(scratch / "ZELTRIX-100");
    ASSERT_EQ(platform::MakeDirectory(folder.c_str()), 0);

    errno = 0;
    EXPECT_EQ(platform::MakeDirectory(folder.c_str()), -1);
    EXPECT_EQ(errno, EEXIST);
}

TEST(MakeDirectory, MissingParentFailsAndIsNotCreated) {
    ScratchFolder scratch;
    errno = 0;
    EXPECT_EQ(platform::MakeDirectory(Wide(scratch / "parent/ZELTRIX-100").c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(IsDirectory(scratch / "parent"));
}

}  // namespace
}  // namespace platform_test
