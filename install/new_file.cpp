#include "install/platform.h"

// What a new file does on both systems; how it is flushed and put in place is each system's own
// (platform_windows.cpp, durable_write.cpp).
namespace platform {

NewFile::~NewFile() {
    Discard();
}

bool NewFile::Commit() {
    const bool placed = m_descriptor >= 0 && Place();
    if (!placed) {
        Discard();
    }
    return placed;
}

}  // namespace platform
