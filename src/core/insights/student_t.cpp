#include "insights/student_t.h"

#include <boost/math/distributions/students_t.hpp>

#include <map>
#include <utility>

namespace kez {

double studentTQuantile(double p, qint64 df) {
    // A series is judged at each of its tests and a simulated clinic at millions: the few
    // (p, df) pairs met on one thread are worked out once. The table is bounded, since a
    // clinic's pooled df grows with every stored test.
    thread_local std::map<std::pair<double, qint64>, double> known;
    const auto key = std::make_pair(p, df);
    if (const auto it = known.find(key); it != known.end())
        return it->second;
    if (known.size() >= 4096)
        known.clear();
    const double quantile = boost::math::quantile(boost::math::students_t(double(df)), p);
    known.emplace(key, quantile);
    return quantile;
}

} // namespace kez
