#include "payload_residency.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "payload/payload.h"

long ResidentPayloadKiB() {
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct Blob {
        const unsigned char* data;
        std::size_t size;
    };
    const Blob blobs[] = {
        {kAppImagePart1, kAppImagePartSize},    {kAppImagePart2, kAppImagePartSize},
        {kAppImagePart3, kAppImagePartSize},    {kAppImagePart4, kAppImagePartSize},
        {kAppImagePart5, kAppImagePartSize},    {kAppImagePart6, kAppImagePartSize},
        {kAppImagePart7, kAppImagePartSize},    {kAppImagePart8, kAppImagePartSize},
        {kAppImagePart9, kAppImagePartSize},    {kAppImagePart10, kAppImageLastPartSize},
        {kProfileDbImage, kProfileDbImageSize},
    };
    // The blobs lie next to each other in one section; their whole span is counted.
    std::uintptr_t first = UINTPTR_MAX;
    std::uintptr_t end = 0;
    for (const Blob& blob : blobs) {
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(blob.data);
        first = std::min(first, start);
        end = std::max(end, start + blob.size);
    }
    const int map = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (map < 0) {
        return -1;
    }
    long present = 0;
    for (std::uintptr_t number = first / page; number <= (end - 1) / page; ++number) {
        std::uint64_t entry = 0;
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
