/*
 * Gathers the allocator's heap count and two kernel counters, each found by scanning a /proc text
 * file for its key; a counter that is not found reads -1.
 */
#include "memory_snapshot.h"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The value of a "Key:   123 kB" line, in bytes; -1 when the key is missing.
long long KilobyteField(const char* file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The colon is matched too, so a key cannot match a longer one it begins; "RssAnon:  2 kB"
        // gives 2048.
        if (line.compare(0, key.size() + 1, key + ":") == 0) {
            std::istringstream fields(line.substr(key.size() + 1));
            long long kilobytes = -1;
            fields >> kilobytes;
            return kilobytes < 0 ? -1 : kilobytes * 1024;
        }
    }
    return -1;
}

}  // namespace

MemorySnapshot TakeMemorySnapshot() {
    MemorySnapshot snapshot;
    snapshot.heapInUse = static_cast<long long>(mallinfo2().uordblks);
    snapshot.rssAnon = KilobyteField("/proc/self/status", "RssAnon");
    snapshot.privateDirty = KilobyteField("/proc/self/smaps_rollup", "Private_Dirty");
    return snapshot;
}
