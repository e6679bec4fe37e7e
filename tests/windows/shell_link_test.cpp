// Shell links on Windows: the icon's index, the shell's limit on a target's length, a link object
// that refuses a value, and the COM initialisation CreateShellLink leaves behind on the caller's
// thread. What both systems share is in tests/platform_contract/.

#include "install/platform.h"

#include <algorithm>
#include <string>
#include <thread>

#include <objbase.h>

#include <gtest/gtest.h>

#include "tests/platform_contract/link_cases.h"
#include "windows_test_support.h"

namespace windows_test {
namespace {

using contract::CaseName;
using contract::Installation;
using contract::operator<<;  // the case tables name their cases by `label`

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

using IconTest = LinkCaseTest<contract::FolderName>;

// The icon is the program's first, whatever its folder is called.
TEST_P(IconTest, IconIsTheTargetsFirst) {
    const Installation installation(scratch_ / GetParam().folder);
    const std::wstring link = scratch_ / platform::kLinkFileName;
    ASSERT_EQ(installation.Link(link), S_OK);

    LinkFields fields;
    ASSERT_EQ(ReadLink(link, fields), S_OK);
    EXPECT_EQ(fields.iconIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(Names, IconTest, testing::ValuesIn(contract::kFolderNames), CaseName());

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
