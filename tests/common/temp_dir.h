#ifndef ZELTRIX_TESTS_COMMON_TEMP_DIR_H
#define ZELTRIX_TESTS_COMMON_TEMP_DIR_H

#include <string>

// A temporary folder removed with everything in it at the end of the test, read-only folders
// that the test left inside it included.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

  private:
    std::string m_path;
};

#endif  // ZELTRIX_TESTS_COMMON_TEMP_DIR_H
