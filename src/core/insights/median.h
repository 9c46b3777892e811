#pragma once
// The median of a sample: the middle value, or the mean of the two middle values for an even
// count; 0 for no values.

#include <algorithm>
#include <vector>

namespace kez {

inline double medianOf(std::vector<double> values) {
    if (values.empty())
        return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1)
        return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + middle);
    return (lower + upper) / 2;
}

} // namespace kez
