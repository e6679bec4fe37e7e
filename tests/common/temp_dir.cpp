#include "tests/common/temp_dir.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

TempDir::TempDir() {
    char pattern[] = "/tmp/zeltrix-test-XXXXXX";
    m_path = mkdtemp(pattern);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only folders behind; make them writable so they can go.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            chmod(it->path().c_str(), 0700);
        }
    }
    chmod(m_path.c_str(), 0700);
    std::filesystem::remove_all(m_path, ignored);
}
