#pragma once
// The median and the worst of a benchmark's repeated timings, in ms.

#include <algorithm>
#include <vector>

namespace kez::bench {

struct Timing {
    double median = 0;
    double worst = 0;
};

inline Timing medianAndWorst(std::vector<double> ms) {
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace kez::bench
