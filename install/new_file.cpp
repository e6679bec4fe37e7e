#include "install/platform.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

// What a new file does on both systems; how it is flushed and put in place is each system's own
// (platform_windows.cpp, durable_write.cpp).
namespace platform {

NewFile::~NewFile() {
    Discard();
}

std::size_t NewFile::Write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
#ifdef _WIN32
        // The C runtime takes at most an unsigned int at a time.
        const std::size_t most = 1u << 30;
        const int written = _write(m_descriptor, bytes + done,
                                   static_cast<unsigned>(size - done < most ? size - done : most));
#else
        const ssize_t written = ::write(m_descriptor, bytes + done, size - done);
#endif
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = ENOSPC;  // a file system that takes nothing more is full
            }
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

bool NewFile::Commit() {
    const bool placed = m_descriptor >= 0 && Place();
    if (!placed) {
        Discard();
    }
    return placed;
}

}  // namespace platform
