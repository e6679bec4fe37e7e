#ifndef ZELTRIX_BENCH_MEMORY_SNAPSHOT_H
#define ZELTRIX_BENCH_MEMORY_SNAPSHOT_H

// This process's private memory at one moment, in bytes, as the allocator and the kernel see it.
// A copy of the carried files would show in all three; the pages of the carried files themselves,
// read where they lie, show in none (they are file-backed and clean).
struct MemorySnapshot {
    long long heapInUse;     // mallinfo2().uordblks
    long long rssAnon;       // RssAnon in /proc/self/status
    long long privateDirty;  // Private_Dirty in /proc/self/smaps_rollup
};

MemorySnapshot TakeMemorySnapshot();

#endif  // ZELTRIX_BENCH_MEMORY_SNAPSHOT_H
