#ifndef ZELTRIX_BENCH_PAYLOAD_RESIDENCY_H
#define ZELTRIX_BENCH_PAYLOAD_RESIDENCY_H

// KiB of the carried files (the application image and the database) that are mapped into this
// process right now, from the "present" bit of /proc/self/pagemap. Reading the page map faults
// nothing in. -1 when the page map cannot be read.
long ResidentPayloadKiB();

#endif  // ZELTRIX_BENCH_PAYLOAD_RESIDENCY_H
