#include "timing_figures.h"

#include <algorithm>

namespace kez {

TimingFigures figuresOf(std::vector<double> values) {
    TimingFigures figures;
    if (values.empty())
        return figures;
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        return values[std::min(values.size() - 1, static_cast<std::size_t>(q * (values.size() - 1) + 0.5))];
    };
    figures.median = at(0.5);
    figures.p99 = at(0.99);
    figures.max = values.back();
    return figures;
}

} // namespace kez
