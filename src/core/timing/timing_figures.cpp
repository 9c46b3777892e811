/*
 * Sorts its own copy of the samples and picks median and p99 by nearest rank; empty input returns
 * default figures.
 */
#include "timing_figures.h"

#include "timing/sample_rank.h"

#include <algorithm>

namespace kez {

TimingFigures figuresOf(std::vector<double> values) {
    TimingFigures figures;
    if (values.empty())
        return figures;
    std::sort(values.begin(), values.end());
    // Example: 200 samples put p99 at index round(0.99 × 199) = 197.
    const auto at = [&](double q) { return values[nearestRankIndex(values.size(), q)]; };
    figures.median = at(0.5);
    figures.p99 = at(0.99);
    figures.max = values.back();
    return figures;
}

} // namespace kez
