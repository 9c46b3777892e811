#pragma once
// Where a percentile of n sorted samples lies: the nearest rank, q x (n - 1) rounded. The timing
// figures of the check and the benchmark and the step timer's awake margin read their
// percentiles this one way, so a p99 means the same everywhere.

#include <algorithm>
#include <cstddef>

namespace kez {

inline std::size_t nearestRankIndex(std::size_t count, double quantile) {
    if (count == 0)
        return 0;
    return std::min(count - 1, static_cast<std::size_t>(quantile * static_cast<double>(count - 1) + 0.5));
}

} // namespace kez
