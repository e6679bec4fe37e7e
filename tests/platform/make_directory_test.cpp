// MakeDirectory on Linux: the new folder's mode is what mkdir gives under the umask, whatever its
// name. What both systems share is in tests/platform_contract/.

#include "install/platform.h"

#include <string>

#include <gtest/gtest.h>

#include "test_support.h"

namespace platform_test {
namespace {

TEST(MakeDirectory, FolderModeFollowsTheUmask) {
    ScratchFolder scratch;
    UmaskGuard umask(022);
    for (const std::string name : {"ZELTRIX-100", "Ünïcode ñ 日本"}) {
        const std::string folder = scratch / name;
        ASSERT_EQ(platform::MakeDirectory(Wide(folder).c_str()), 0) << name;
        EXPECT_EQ(PermissionBits(folder), 0755u) << name;
    }
}

}  // namespace
}  // namespace platform_test
