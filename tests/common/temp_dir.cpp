/*
 * Creates a uniquely named folder under /tmp and deletes it on destruction; failing to create it
 * throws, while errors in the clean-up are ignored.
 */
#include "tests/common/temp_dir.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

TempDir::TempDir() {
    char pattern[] = "/tmp/zeltrix-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only folders behind; make them writable so they can go.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // chmod follows links, so a link to a folder is passed over; otherwise a folder outside
        // the tree could change its mode.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            chmod(it->path().c_str(), 0700);
        }
    }
    chmod(m_path.c_str(), 0700);
    std::filesystem::remove_all(m_path, ignored);
}
