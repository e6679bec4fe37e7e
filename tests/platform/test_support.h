#ifndef ZELTRIX_TESTS_PLATFORM_TEST_SUPPORT_H
#define ZELTRIX_TESTS_PLATFORM_TEST_SUPPORT_H

// Scratch folders, environment and file helpers shared by the platform tests.

#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

#include "tests/common/temp_dir.h"

namespace platform_test {

// A fresh folder under /tmp, removed with everything in it.
using ScratchFolder = ::TempDir;

// Puts HOME, the XDG variables, SUDO_UID and PKEXEC_UID back as they were when it goes.
class EnvironmentGuard {
  public:
    EnvironmentGuard();
    ~EnvironmentGuard();
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    // Sets name to value, or removes it when value is null.
    static void Set(const char* name, const char* value);

  private:
    struct Saved {
        std::string name;
        bool present;
        std::string value;
    };
    std::vector<Saved> saved_;
};

// Sets the process umask for as long as it lives.
class UmaskGuard {
  public:
    explicit UmaskGuard(mode_t mask);
    ~UmaskGuard();
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

  private:
    mode_t previous_;
};

// Names in a folder, without "." and ".."; empty when it cannot be read.
std::set<std::string> FolderEntries(const std::string& folder);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& text, mode_t mode = 0644);
bool IsDirectory(const std::string& path);
mode_t PermissionBits(const std::string& path);

// UTF-8 <-> wide through the C library's own C.UTF-8 locale, independent of the code under test.
std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& utf8);

}  // namespace platform_test

#endif  // ZELTRIX_TESTS_PLATFORM_TEST_SUPPORT_H
