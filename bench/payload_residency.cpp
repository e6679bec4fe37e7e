/*
 * Finds the address span from the lowest carried blob to the end of the highest, then reads this
 * process's page map entry by entry and adds up the pages present.
 */
#include "payload_residency.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "payload/payload.h"

long ResidentPayloadKiB() {
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::vector<CarriedPiece> blobs(std::begin(kAppImageParts), std::end(kAppImageParts));
    blobs.push_back({kProfileDbImage, kProfileDbImageSize});
    // The blobs lie next to each other in one section; their whole span is counted.
    std::uintptr_t first = UINTPTR_MAX;
    std::uintptr_t end = 0;
    for (const CarriedPiece& blob : blobs) {
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(blob.data);
        first = std::min(first, start);
        end = std::max(end, start + blob.size);
    }
    const int map = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (map < 0) {
        return -1;
    }
    long present = 0;
    // `end` is one past the last byte, hence end - 1: with 4096-byte pages, a span from 4096 to
    // 8192 is page 1 alone.
    for (std::uintptr_t number = first / page; number <= (end - 1) / page; ++number) {
        std::uint64_t entry = 0;
        // Entries are 8 bytes, indexed by virtual page number: page 3's lies at offset 24.
        if (pread(map, &entry, sizeof entry, static_cast<off_t>(number * sizeof entry)) !=
            static_cast<ssize_t>(sizeof entry)) {
            close(map);
            return -1;
        }
        present += static_cast<long>((entry >> 63) & 1);
    }
    close(map);
    return present * static_cast<long>(page) / 1024;
}
