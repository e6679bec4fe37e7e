#ifndef ZELTRIX_BENCH_MEDIAN_H
#define ZELTRIX_BENCH_MEDIAN_H

#include <algorithm>
#include <vector>

// The median of repeated timings: one slow run on a shared machine does not move it.
inline double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

#endif  // ZELTRIX_BENCH_MEDIAN_H
