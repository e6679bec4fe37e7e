// NewFile on Windows keeps its temporary marked for deletion until Commit, so a process that dies
// leaves no file. What both systems share is in tests/platform_contract/.

#include "install/platform.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform_contract/contract_fixture.h"
#include "windows_test_support.h"

namespace windows_test {
namespace {

// The process ends in the middle of writing, with no destructor run: the system deletes the
// temporary when it closes the handle. The dying child runs this test again from the start, so
// it is handed the parent's folder.
TEST(NewFile, ProcessThatDiesWhileWritingLeavesNoFile) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    std::optional<ScratchFolder> scratch;
    std::wstring folder;
    wchar_t inherited[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"ZELTRIX_DYING_FOLDER", inherited, MAX_PATH) > 0) {
        folder = inherited;
    } else {
        scratch.emplace();
        folder = scratch->path();
        SetEnvironmentVariableW(L"ZELTRIX_DYING_FOLDER", folder.c_str());
    }
    const std::wstring path = folder + L"\\ZELTRIX-100.exe";
    WriteBytes(path, "old");
    EXPECT_EXIT(
        {
            platform::NewFile file(path.c_str());
            contract::WriteToDescriptor(file.descriptor(), "half");
            if (FolderEntries(folder).size() != 2) {
                ExitProcess(3);  // the temporary must be there while the file is written
            }
            TerminateProcess(GetCurrentProcess(), 9);
        },
        testing::ExitedWithCode(9), "");
    SetEnvironmentVariableW(L"ZELTRIX_DYING_FOLDER", nullptr);
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::wstring>{L"ZELTRIX-100.exe"});
}

}  // namespace
}  // namespace windows_test
