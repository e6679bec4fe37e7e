// ReplaceFile puts a finished file in the place of another in one step, or leaves it alone.

#include "install/platform.h"

#include <string>

#include <gtest/gtest.h>

#include "contract_fixture.h"

namespace contract {
namespace {

struct ReplaceCase {
    const char* label;
    const wchar_t* to;    // relative to the scratch folder
    const char* oldText;  // written to `to` first; null: no file there
    bool replaced;
};

const ReplaceCase kReplaceCases[] = {
    {"OverExistingFile", L"sqlite.db", "old", true},
    {"ToNewName", L"sqlite.db", nullptr, true},
    {"NonAsciiName", L"Ünïcode ñ 日本.db", "old", true},
    {"IntoMissingFolder", L"missing/sqlite.db", nullptr, false},
};

class ReplaceFileTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceFileTest, MovesWholeFileOrLeavesItAlone) {
    Scratch scratch;
    const ReplaceCase& c = GetParam();
    const std::wstring from = scratch / L"sqlite.db.tmp";
    const std::wstring to = scratch / c.to;
    WriteBytes(from, "new");
    if (c.oldText) {
        WriteBytes(to, c.oldText);
    }

    EXPECT_EQ(platform::ReplaceFile(from.c_str(), to.c_str()), c.replaced);
    if (c.replaced) {
        EXPECT_EQ(ReadBytes(to), "new");
        EXPECT_FALSE(IsFile(from));
    } else {
        EXPECT_EQ(ReadBytes(from), "new");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceFileTest, testing::ValuesIn(kReplaceCases), CaseName());

}  // namespace
}  // namespace contract
