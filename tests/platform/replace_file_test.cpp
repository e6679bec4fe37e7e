// ReplaceFile puts a finished file in the place of another in one step, or leaves it alone.

#include "install/platform.h"

#include <string>

#include <gtest/gtest.h>

#include "test_support.h"

namespace platform_test {
namespace {

struct ReplaceCase {
    const char* label;
    const char* to;       // relative to the scratch folder
    const char* oldText;  // written to `to` first; null: no file there
    bool replaced;
};

void PrintTo(const ReplaceCase& replaceCase, std::ostream* out) {
    *out << replaceCase.label;
}

const ReplaceCase kReplaceCases[] = {
    {"OverExistingFile", "sqlite.db", "old", true},
    {"ToNewName", "sqlite.db", nullptr, true},
    {"NonAsciiName", "Ünïcode ñ 日本.db", "old", true},
    {"IntoMissingFolder", "missing/sqlite.db", nullptr, false},
};

class ReplaceFileTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceFileTest, MovesWholeFileOrLeavesItAlone) {
    ScratchFolder scratch;
    const ReplaceCase& c = GetParam();
    const std::string from = scratch / ".sqlite.db.tmp";
    const std::string to = scratch / c.to;
    WriteWholeFile(from, "new");
    if (c.oldText) {
        WriteWholeFile(to, c.oldText);
    }

    EXPECT_EQ(platform::ReplaceFile(Wide(from).c_str(), Wide(to).c_str()), c.replaced);
    if (c.replaced) {
        EXPECT_EQ(ReadWholeFile(to), "new");
        EXPECT_FALSE(FolderEntries(scratch.path()).count(".sqlite.db.tmp"));
    } else {
        EXPECT_EQ(ReadWholeFile(from), "new");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceFileTest, testing::ValuesIn(kReplaceCases),
                         [](const testing::TestParamInfo<ReplaceCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
}  // namespace platform_test
