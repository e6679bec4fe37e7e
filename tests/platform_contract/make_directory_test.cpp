// MakeDirectory behaves like _wmkdir on both systems: one level, no parents, an existing folder is
// an error.

#include "install/platform.h"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "contract_fixture.h"

namespace contract {
namespace {

TEST(MakeDirectory, CreatesOneLevel) {
    Scratch scratch;
    for (const wchar_t* name : {L"ZELTRIX-100", L"Ünïcode ñ 日本"}) {
        EXPECT_EQ(platform::MakeDirectory((scratch / name).c_str()), 0);
        EXPECT_TRUE(IsFolder(scratch / name));
    }
}

TEST(MakeDirectory, ExistingFolderFails) {
    Scratch scratch;
    const std::wstring folder = scratch / L"ZELTRIX-100";
    ASSERT_EQ(platform::MakeDirectory(folder.c_str()), 0);

    errno = 0;
    EXPECT_EQ(platform::MakeDirectory(folder.c_str()), -1);
    EXPECT_EQ(errno, EEXIST);
}

TEST(MakeDirectory, MissingParentFailsAndIsNotCreated) {
    Scratch scratch;
    errno = 0;
    EXPECT_EQ(platform::MakeDirectory((scratch / L"parent/ZELTRIX-100").c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(IsFolder(scratch / L"parent"));
}

}  // namespace
}  // namespace contract
