#pragma once
// The figures a set of measured times is summed up by: median, 99th percentile and maximum.
// The timing check, the benchmarks and the touch board's per-test frame lag all report these.

#include <vector>

namespace kez {

struct TimingFigures {
    double median = 0;
    double p99 = 0;
    double max = 0;
};

// Median, 99th percentile (nearest rank) and maximum; zeros for no values.
TimingFigures figuresOf(std::vector<double> values);

} // namespace kez
