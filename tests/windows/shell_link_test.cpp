// Shell links saved by CreateShellLink, read back through the shell's own IShellLinkW, and the
// COM initialisation it leaves behind on the caller's thread.

#include "install/platform.h"

#include <string>
#include <thread>
#include <vector>

#include <objbase.h>

#include <gtest/gtest.h>

#include "windows_test_support.h"

namespace windows_test {
namespace {

const std::wstring kDescription = L"J. Dravik Hardware/Software Engineering";

// An installation as the wizard lays it out: <parent>\ZELTRIX-100\ZELTRIX-100.exe.
struct Installation {
    explicit Installation(const std::wstring& parent)
        : folder(parent + L"\\ZELTRIX-100"), target(folder + L"\\ZELTRIX-100.exe") {
        CreateDirectoryW(parent.c_str(), nullptr);
        CreateDirectoryW(folder.c_str(), nullptr);
        WriteEmptyFile(target);
    }
    HRESULT Link(const std::wstring& linkPath,
                 const std::wstring& description = kDescription) const {
        return CreateShellLink(target.c_str(), folder.c_str(), description.c_str(), target.c_str(),
                               linkPath.c_str());
    }

    std::wstring folder;
    std::wstring target;
};

struct ParentCase {
    const char* label;
    const wchar_t* parent;
};

void PrintTo(const ParentCase& parent, std::ostream* out) {
    *out << parent.label;
}

const ParentCase kParents[] = {
    {"Spaces", L"Program Files"},
    {"NonAscii", L"Ünïcode ñ 日本"},
    {"Punctuation", L"Programs (x86) & 100% $HOME"},
};

class ShellLinkRoundTripTest : public testing::TestWithParam<ParentCase> {
  protected:
    ComScope com_;
    ScratchFolder scratch_;
};

TEST_P(ShellLinkRoundTripTest, LinkReadsBackAsWritten) {
    const Installation installation(scratch_ / GetParam().parent);
    const std::wstring link = scratch_ / platform::kLinkFileName;
    ASSERT_EQ(installation.Link(link), S_OK);

    LinkFields fields;
    ASSERT_EQ(ReadLink(link, fields), S_OK);
    EXPECT_EQ(fields.target, installation.target);
    EXPECT_EQ(fields.workingDir, installation.folder);
    EXPECT_EQ(fields.description, kDescription);
    EXPECT_EQ(fields.iconPath, installation.target);
    EXPECT_EQ(fields.iconIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(Parents, ShellLinkRoundTripTest, testing::ValuesIn(kParents),
                         [](const testing::TestParamInfo<ParentCase>& info) {
                             return std::string(info.param.label);
                         });

class ShellLinkTest : public testing::Test {
  protected:
    ComScope com_;
    ScratchFolder scratch_;
};

TEST_F(ShellLinkTest, SecondSaveOverwritesTheFirst) {
    const Installation installation(scratch_ / L"Program Files");
    const std::wstring link = scratch_ / platform::kLinkFileName;
    ASSERT_EQ(installation.Link(link, L"first"), S_OK);
    ASSERT_EQ(installation.Link(link, L"second"), S_OK);

    LinkFields fields;
    ASSERT_EQ(ReadLink(link, fields), S_OK);
    EXPECT_EQ(fields.description, L"second");
    EXPECT_EQ(FolderEntries(scratch_.path()),
              (std::vector<std::wstring>{L"Program Files", platform::kLinkFileName}));
}

TEST_F(ShellLinkTest, MissingFolderGivesPathNotFound) {
    const Installation installation(scratch_ / L"Program Files");
    const std::wstring link = scratch_ / L"missing\\ZELTRIX(100).lnk";

    EXPECT_EQ(installation.Link(link), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(DirectoryExists(scratch_ / L"missing"));
}

struct SpecialFolderCase {
    const char* label;
    int csidl;
};

void PrintTo(const SpecialFolderCase& folder, std::ostream* out) {
    *out << folder.label;
}

const SpecialFolderCase kSpecialFolders[] = {
    {"Desktop", CSIDL_DESKTOP},
    {"StartMenu", CSIDL_STARTMENU},
};

class SpecialFolderLinkTest : public testing::TestWithParam<SpecialFolderCase> {
  protected:
    ComScope com_;
    ScratchFolder scratch_;
};

// The path the wizard composes: the special folder, a separator, the link's file name.
TEST_P(SpecialFolderLinkTest, LinkLiesDirectlyInTheFolder) {
    const std::wstring folder = platform::SpecialFolderPath(GetParam().csidl);
    ASSERT_FALSE(folder.empty());
    const Installation installation(scratch_ / L"Program Files");
    const std::wstring link = folder + platform::kPathSeparator + platform::kLinkFileName;

    ASSERT_EQ(installation.Link(link), S_OK);
    EXPECT_TRUE(FileExists(link));
    EXPECT_FALSE(FileExists(folder + L"\\Programs\\" + platform::kLinkFileName));
    LinkFields fields;
    EXPECT_EQ(ReadLink(link, fields), S_OK);
    EXPECT_EQ(fields.target, installation.target);
    DeleteFileW(link.c_str());
}

INSTANTIATE_TEST_SUITE_P(Folders, SpecialFolderLinkTest, testing::ValuesIn(kSpecialFolders),
                         [](const testing::TestParamInfo<SpecialFolderCase>& info) {
                             return std::string(info.param.label);
                         });

// ---- COM initialisation: CreateShellLink must leave the caller's thread as it found it.

enum class Apartment { None, Single, Multi };

Apartment CurrentApartment() {
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
    if (FAILED(CoGetApartmentType(&type, &qualifier))) {
        return Apartment::None;
    }
    if (type == APTTYPE_MTA) {
        return qualifier == APTTYPEQUALIFIER_IMPLICIT_MTA ? Apartment::None : Apartment::Multi;
    }
    return Apartment::Single;
}

struct ApartmentCase {
    const char* label;
    Apartment callerApartment;
};

void PrintTo(const ApartmentCase& apartment, std::ostream* out) {
    *out << apartment.label;
}

const ApartmentCase kApartments[] = {
    {"NoCom", Apartment::None},             // CoInitialize gives S_OK
    {"SingleThreaded", Apartment::Single},  // S_FALSE: its reference must go again
    {"MultiThreaded", Apartment::Multi},    // RPC_E_CHANGED_MODE: nothing to undo
};

class ComApartmentTest : public testing::TestWithParam<ApartmentCase> {
  protected:
    ScratchFolder scratch_;
};

TEST_P(ComApartmentTest, CallerThreadKeepsItsApartment) {
    const Installation installation(scratch_ / L"Program Files");
    const std::wstring link = scratch_ / platform::kLinkFileName;
    const Apartment caller = GetParam().callerApartment;
    HRESULT result = E_UNEXPECTED;
    Apartment afterCall = Apartment::None;
    Apartment afterCallerLeft = Apartment::Single;

    // A thread of its own, so nothing else on it has touched COM.
    std::thread([&] {
        HRESULT callerInit = S_OK;
        if (caller == Apartment::Single) {
            callerInit = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        } else if (caller == Apartment::Multi) {
            callerInit = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        }
        if (FAILED(callerInit)) {
            return;
        }
        result = installation.Link(link);
        afterCall = CurrentApartment();
        if (caller != Apartment::None) {
            CoUninitialize();
        }
        afterCallerLeft = CurrentApartment();
    }).join();

    EXPECT_EQ(result, S_OK);
    EXPECT_TRUE(FileExists(link));
    EXPECT_EQ(afterCall, caller);
    EXPECT_EQ(afterCallerLeft, Apartment::None);
}

INSTANTIATE_TEST_SUITE_P(Callers, ComApartmentTest, testing::ValuesIn(kApartments),
                         [](const testing::TestParamInfo<ApartmentCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
}  // namespace windows_test
