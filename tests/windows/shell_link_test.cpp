// Shell links saved by CreateShellLink, read back through the shell's own IShellLinkW, and the
// COM initialisation it leaves behind on the caller's thread.

#include "install/platform.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <objbase.h>

#include <gtest/gtest.h>

#include "windows_test_support.h"

namespace windows_test {
namespace {

const std::wstring kDescription = L"J. Dravik Hardware/Software Engineering";

// The case tables name their cases by `label`, in test names and in failure messages.
template <typename Case>
auto operator<<(std::ostream& out, const Case& testCase) -> decltype(testCase.label, out) {
    return out << testCase.label;
}

struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.label;
    }
};

// COM on the test's thread, apartment-threaded as on the wizard's GUI thread, and a scratch folder.
template <typename Base>
class LinkFixture : public Base {
  protected:
    ComScope com_;
    ScratchFolder scratch_;
};

using ShellLinkTest = LinkFixture<testing::Test>;
template <typename Case>
using LinkCaseTest = LinkFixture<testing::TestWithParam<Case>>;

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

const ParentCase kParents[] = {
    {"Spaces", L"Program Files"},
    {"NonAscii", L"Ünïcode ñ 日本"},
    {"Punctuation", L"Programs (x86) & 100% $HOME"},
};

using ShellLinkRoundTripTest = LinkCaseTest<ParentCase>;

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

INSTANTIATE_TEST_SUITE_P(Parents, ShellLinkRoundTripTest, testing::ValuesIn(kParents), CaseName());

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

// The shell keeps a link's target in MAX_PATH characters, its terminating null among them. A target
// past that must not give a link that points nowhere: no link file, and a failure result.
struct TargetLengthCase {
    const char* label;
    size_t length;
    bool saved;
};

const TargetLengthCase kTargetLengths[] = {
    {"Longest", MAX_PATH - 1, true},
    {"OneTooLong", MAX_PATH, false},
    {"WellPast", 300, false},
};

class TargetLengthTest : public LinkCaseTest<TargetLengthCase> {
  protected:
    // A parent folder, nested as deep as it takes, whose installation's target has `length`
    // characters; all its levels but the last exist.
    std::wstring ParentForTarget(size_t length) const {
        const size_t targetTail = std::wstring(L"\\ZELTRIX-100\\ZELTRIX-100.exe").size();
        std::wstring parent = scratch_.path();
        while (parent.size() + targetTail < length) {
            if (parent.size() > scratch_.path().size()) {
                CreateDirectoryW(parent.c_str(), nullptr);
            }
            const size_t missing = length - targetTail - parent.size();
            parent += L"\\" + std::wstring(std::min<size_t>(missing - 1, 100), L'p');
        }
        return parent;
    }
};

TEST_P(TargetLengthTest, LinkIsSavedOnlyWithItsWholeTarget) {
    const Installation installation(ParentForTarget(GetParam().length));
    ASSERT_EQ(installation.target.size(), GetParam().length);
    ASSERT_TRUE(FileExists(installation.target));
    const std::wstring link = scratch_ / platform::kLinkFileName;

    const HRESULT result = installation.Link(link);
    if (GetParam().saved) {
        ASSERT_EQ(result, S_OK);
        LinkFields fields;
        ASSERT_EQ(ReadLink(link, fields), S_OK);
        EXPECT_EQ(fields.target, installation.target);
    } else {
        EXPECT_EQ(result, HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE));
        EXPECT_FALSE(FileExists(link));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetLengthTest, testing::ValuesIn(kTargetLengths), CaseName());

// ---- A setter that refuses its value: the shell's own link object, with one setter failing.

enum class Setter { None, Path, WorkingDirectory, IconLocation };

// Forwards every call to the shell's link object, except that `failing` answers `failure`.
class RefusingShellLink final : public IShellLinkW {
  public:
    RefusingShellLink(IShellLinkW* inner, Setter failing, HRESULT failure)
        : inner_(inner), failing_(failing), failure_(failure) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IShellLinkW) {
            *object = static_cast<IShellLinkW*>(this);
            AddRef();
            return S_OK;
        }
        return inner_->QueryInterface(id, object);  // IPersistFile: the shell's own
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            inner_->Release();
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR path) override {
        return failing_ == Setter::Path ? failure_ : inner_->SetPath(path);
    }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR folder) override {
        return failing_ == Setter::WorkingDirectory ? failure_
                                                    : inner_->SetWorkingDirectory(folder);
    }
    HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR path, int index) override {
        return failing_ == Setter::IconLocation ? failure_ : inner_->SetIconLocation(path, index);
    }

    HRESULT STDMETHODCALLTYPE GetPath(LPWSTR path, int size, WIN32_FIND_DATAW* data,
                                      DWORD flags) override {
        return inner_->GetPath(path, size, data, flags);
    }
    HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE* items) override {
        return inner_->GetIDList(items);
    }
    HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE items) override {
        return inner_->SetIDList(items);
    }
    HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR text, int size) override {
        return inner_->GetDescription(text, size);
    }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR text) override {
        return inner_->SetDescription(text);
    }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR folder, int size) override {
        return inner_->GetWorkingDirectory(folder, size);
    }
    HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR text, int size) override {
        return inner_->GetArguments(text, size);
    }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR text) override {
        return inner_->SetArguments(text);
    }
    HRESULT STDMETHODCALLTYPE GetHotkey(WORD* key) override { return inner_->GetHotkey(key); }
    HRESULT STDMETHODCALLTYPE SetHotkey(WORD key) override { return inner_->SetHotkey(key); }
    HRESULT STDMETHODCALLTYPE GetShowCmd(int* command) override {
        return inner_->GetShowCmd(command);
    }
    HRESULT STDMETHODCALLTYPE SetShowCmd(int command) override {
        return inner_->SetShowCmd(command);
    }
    HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR path, int size, int* index) override {
        return inner_->GetIconLocation(path, size, index);
    }
    HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR path, DWORD reserved) override {
        return inner_->SetRelativePath(path, reserved);
    }
    HRESULT STDMETHODCALLTYPE Resolve(HWND window, DWORD flags) override {
        return inner_->Resolve(window, flags);
    }

  private:
    IShellLinkW* inner_;
    Setter failing_;
    HRESULT failure_;
    ULONG references_ = 1;
};

// While it lives, CLSID_ShellLink made on this thread is a RefusingShellLink: a class object
// registered in the process comes before the shell's own.
class RefusingShellLinkClass : public IClassFactory {
  public:
    RefusingShellLinkClass(Setter failing, HRESULT failure) : failing_(failing), failure_(failure) {
        CoGetClassObject(CLSID_ShellLink, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                         reinterpret_cast<void**>(&shell_));
        if (shell_) {
            CoRegisterClassObject(CLSID_ShellLink, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                  &cookie_);
        }
    }
    ~RefusingShellLinkClass() {
        if (cookie_) {
            CoRevokeClassObject(cookie_);
        }
        if (shell_) {
            shell_->Release();
        }
    }
    bool registered() const { return cookie_ != 0; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // lives on the test's stack
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
        IShellLinkW* inner = nullptr;
        const HRESULT made =
            shell_->CreateInstance(outer, IID_IShellLinkW, reinterpret_cast<void**>(&inner));
        if (FAILED(made)) {
            return made;
        }
        IShellLinkW* link = new RefusingShellLink(inner, failing_, failure_);
        const HRESULT result = link->QueryInterface(id, object);
        link->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

  private:
    Setter failing_;
    HRESULT failure_;
    IClassFactory* shell_ = nullptr;
    DWORD cookie_ = 0;
};

struct RefusedSetterCase {
    const char* label;
    Setter setter;
    HRESULT failure;
};

const RefusedSetterCase kRefusedSetters[] = {
    {"Path", Setter::Path, E_INVALIDARG},
    {"WorkingDirectory", Setter::WorkingDirectory, E_OUTOFMEMORY},
    {"IconLocation", Setter::IconLocation, E_OUTOFMEMORY},
};

using RefusedSetterTest = LinkCaseTest<RefusedSetterCase>;

TEST_P(RefusedSetterTest, NoLinkAndTheSettersResult) {
    const Installation installation(scratch_ / L"Program Files");
    const std::wstring link = scratch_ / platform::kLinkFileName;
    const RefusingShellLinkClass refusing(GetParam().setter, GetParam().failure);
    ASSERT_TRUE(refusing.registered());

    EXPECT_EQ(installation.Link(link), GetParam().failure);
    EXPECT_FALSE(FileExists(link));
}

// The same link object with nothing refused saves the link: the refusal alone makes the difference.
TEST_F(ShellLinkTest, ForwardingLinkObjectSavesTheLink) {
    const Installation installation(scratch_ / L"Program Files");
    const std::wstring link = scratch_ / platform::kLinkFileName;
    const RefusingShellLinkClass refusing(Setter::None, S_OK);
    ASSERT_TRUE(refusing.registered());

    ASSERT_EQ(installation.Link(link), S_OK);
    LinkFields fields;
    ASSERT_EQ(ReadLink(link, fields), S_OK);
    EXPECT_EQ(fields.target, installation.target);
    EXPECT_EQ(fields.workingDir, installation.folder);
    EXPECT_EQ(fields.iconPath, installation.target);
}

INSTANTIATE_TEST_SUITE_P(Setters, RefusedSetterTest, testing::ValuesIn(kRefusedSetters),
                         CaseName());

struct SpecialFolderCase {
    const char* label;
    int csidl;
};

const SpecialFolderCase kSpecialFolders[] = {
    {"Desktop", CSIDL_DESKTOP},
    {"StartMenu", CSIDL_STARTMENU},
};

using SpecialFolderLinkTest = LinkCaseTest<SpecialFolderCase>;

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
                         CaseName());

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

INSTANTIATE_TEST_SUITE_P(Callers, ComApartmentTest, testing::ValuesIn(kApartments), CaseName());

}  // namespace
}  // namespace windows_test
