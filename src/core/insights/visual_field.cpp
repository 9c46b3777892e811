#include "insights/visual_field.h"

#include "insights/change_texts.h"
#include "insights/median.h"

#include "data/test_mode.h"
#include "panel/panel_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace kez {

namespace {

PanelLayout layoutOfPanel(int panelType) {
    PanelLayout layout; // the 80-light layout
    // The grid cells do not depend on a 32-light panel's rotation, only its channels do.
    if (panelType == 1)
        layout.buildLayout32Portrait(false);
    else if (panelType == 2)
        layout.buildLayout32Landscape(false);
    return layout;
}

bool cellOnLayout(const PanelLayout& layout, int q, int l, int* x, int* y) {
    if (q < 1 || q > layout.sections() || l < 1 || l > layout.lightsPerSection())
        return false;
    const GridCell cell = layout.cellOf(q, l);
    *x = cell.x;
    *y = cell.y;
    return true;
}

// Calls fn(x, y, time) for each Go step on a light of the layout, in stored order.
template <typename Fn>
void forEachGoCell(const FieldTest& test, const PanelLayout& layout, Fn fn) {
    for (const FieldStep& step : test.steps) {
        int x = 0, y = 0;
        if (step.noGo || !cellOnLayout(layout, step.q, step.l, &x, &y))
            continue; // a No-Go step, or a light a damaged row puts off the panel
        fn(x, y, reactionTimeOf(test.modeCode, step.time1, step.time2));
    }
}

double meanOf(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// Hits and misses of one region; the hit times are kept for the bootstrap.
struct RegionTimes {
    std::vector<double> hits;
    int misses = 0;

    void add(int time) {
        if (time > 0)
            hits.push_back(time);
        else
            ++misses;
    }
    FieldRegion figures() const {
        FieldRegion region;
        region.hits = int(hits.size());
        region.misses = misses;
        region.steps = region.hits + misses;
        if (!hits.empty()) {
            region.meanMs = meanOf(hits);
            region.medianMs = medianOf(hits);
        }
        return region;
    }
};

FieldInterval intervalOf(std::vector<double> resampled) {
    std::sort(resampled.begin(), resampled.end());
    return {quantileType7(resampled, 0.025), quantileType7(resampled, 0.975)};
}

// `count` values drawn with replacement from `values`, as a sum.
double resampledSum(const std::vector<double>& values, std::size_t count, std::mt19937_64& random) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += values[random() % values.size()];
    return sum;
}

FieldAsymmetry asymmetryOf(const RegionTimes& first, const RegionTimes& second, std::mt19937_64& random) {
    FieldAsymmetry asymmetry;
    const FieldRegion a = first.figures();
    const FieldRegion b = second.figures();
    if (a.missRate() && b.missRate())
        asymmetry.missRateDifference = *a.missRate() - *b.missRate();
    if (!a.meanMs || !b.meanMs)
        return asymmetry;
    asymmetry.differenceMs = *a.meanMs - *b.meanMs;
    if (first.hits.size() < 2 || second.hits.size() < 2)
        return asymmetry; // too few to say how sure the difference is
    std::vector<double> differences;
    differences.reserve(FieldResamples);
    for (int r = 0; r < FieldResamples; ++r) {
        const double meanA = resampledSum(first.hits, first.hits.size(), random) / double(first.hits.size());
        const double meanB = resampledSum(second.hits, second.hits.size(), random) / double(second.hits.size());
        differences.push_back(meanA - meanB);
    }
    asymmetry.interval = intervalOf(std::move(differences));
    asymmetry.marked =
        asymmetry.interval->excludesZero() && std::abs(*asymmetry.differenceMs) >= MarkedAsymmetryMs;
    return asymmetry;
}

// The least-squares slope of time against ring; nothing when every hit is in one ring.
std::optional<double> slopeOf(const std::vector<std::vector<double>>& timesByRing) {
    double n = 0, sumR = 0, sumT = 0;
    for (std::size_t ring = 0; ring < timesByRing.size(); ++ring) {
        for (const double t : timesByRing[ring]) {
            n += 1;
            sumR += double(ring);
            sumT += t;
        }
    }
    if (n < 2)
        return std::nullopt;
    const double meanR = sumR / n;
    const double meanT = sumT / n;
    double sxy = 0, sxx = 0;
    for (std::size_t ring = 0; ring < timesByRing.size(); ++ring) {
        for (const double t : timesByRing[ring]) {
            sxy += (double(ring) - meanR) * (t - meanT);
            sxx += (double(ring) - meanR) * (double(ring) - meanR);
        }
    }
    if (sxx <= 0)
        return std::nullopt;
    return sxy / sxx;
}

FieldTrend trendOf(const std::vector<RegionTimes>& rings, std::mt19937_64& random) {
    std::vector<std::vector<double>> times;
    for (const RegionTimes& ring : rings)
        times.push_back(ring.hits);
    FieldTrend trend;
    trend.slopeMsPerRing = slopeOf(times);
    if (!trend.slopeMsPerRing)
        return trend;
    std::vector<double> slopes;
    slopes.reserve(FieldResamples);
    std::vector<std::vector<double>> drawn(times.size());
    for (int r = 0; r < FieldResamples; ++r) {
        // Each ring keeps its number of hits, ring 0 first, so the slope always exists.
        for (std::size_t ring = 0; ring < times.size(); ++ring) {
            drawn[ring].clear();
            for (std::size_t i = 0; i < times[ring].size(); ++i)
                drawn[ring].push_back(times[ring][random() % times[ring].size()]);
        }
        slopes.push_back(*slopeOf(drawn));
    }
    trend.interval = intervalOf(std::move(slopes));
    return trend;
}

void hashBytes(std::uint64_t& hash, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= 1099511628211ULL;
    }
}

} // namespace

std::optional<double> FieldRegion::missRate() const {
    if (steps == 0)
        return std::nullopt;
    return double(misses) / double(steps);
}

FieldGrid fieldGridOfPanel(int panelType) {
    const PanelLayout layout = layoutOfPanel(panelType);
    return {layout.gridWidth(), layout.gridHeight(), layout.sections(), layout.lightsPerSection()};
}

bool fieldCellOf(int panelType, int q, int l, int* x, int* y) {
    return cellOnLayout(layoutOfPanel(panelType), q, l, x, y);
}

int fieldRingOf(const FieldGrid& grid, int x, int y) {
    const double dx = std::abs(x + 0.5 - grid.width / 2.0);
    const double dy = std::abs(y + 0.5 - grid.height / 2.0);
    return int(std::lround(std::max(dx, dy) - 0.5));
}

std::uint64_t fieldSeed(const FieldTest& test) {
    std::uint64_t hash = 14695981039346656037ULL;
    hashBytes(hash, std::uint64_t(test.created), 8);
    for (const FieldStep& step : test.steps) {
        hashBytes(hash, std::uint32_t(step.q), 4);
        hashBytes(hash, std::uint32_t(step.l), 4);
        hashBytes(hash, std::uint32_t(step.time1), 4);
        hashBytes(hash, std::uint32_t(step.time2), 4);
    }
    return hash;
}

double quantileType7(const std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0;
    const double h = double(sorted.size() - 1) * p;
    const std::size_t low = std::size_t(std::floor(h));
    if (low + 1 >= sorted.size())
        return sorted.back();
    return sorted[low] + (h - double(low)) * (sorted[low + 1] - sorted[low]);
}

VisualField analyseVisualField(const FieldTest& test) {
    VisualField field;
    const PanelLayout layout = layoutOfPanel(test.panelType);
    const FieldGrid grid{layout.gridWidth(), layout.gridHeight(), layout.sections(), layout.lightsPerSection()};
    field.width = grid.width;
    field.height = grid.height;
    field.includesReach = testMode(test.modeCode).timingKind == TimingKind::SelfPaced;
    field.seed = fieldSeed(test);

    const int ringCount = fieldRingOf(grid, 0, 0) + 1; // a corner is on the outer ring
    RegionTimes left, right, upper, lower;
    std::array<RegionTimes, 4> quadrants;
    std::vector<RegionTimes> rings(static_cast<std::size_t>(ringCount));
    forEachGoCell(test, layout, [&](int x, int y, int time) {
        const bool isLeft = 2 * x < grid.width;
        const bool isUpper = 2 * y < grid.height;
        (isLeft ? left : right).add(time);
        (isUpper ? upper : lower).add(time);
        quadrants[(isUpper ? 0 : 2) + (isLeft ? 0 : 1)].add(time);
        rings[std::size_t(fieldRingOf(grid, x, y))].add(time);
    });
    field.left = left.figures();
    field.right = right.figures();
    field.upper = upper.figures();
    field.lower = lower.figures();
    for (std::size_t i = 0; i < quadrants.size(); ++i)
        field.quadrants[i] = quadrants[i].figures();
    for (const RegionTimes& ring : rings)
        field.rings.push_back(ring.figures());

    // One generator per test, used in this order: left - right, upper - lower, ring trend.
    std::mt19937_64 random(field.seed);
    field.leftRight = asymmetryOf(left, right, random);
    field.upperLower = asymmetryOf(upper, lower, random);
    field.ringTrend = trendOf(rings, random);
    return field;
}

std::optional<double> fieldLeftRightDifference(const FieldTest& test) {
    const PanelLayout layout = layoutOfPanel(test.panelType);
    double sum[2] = {0, 0};
    int hits[2] = {0, 0};
    forEachGoCell(test, layout, [&](int x, int, int time) {
        if (time <= 0)
            return;
        const int side = 2 * x < layout.gridWidth() ? 0 : 1;
        sum[side] += time;
        ++hits[side];
    });
    if (hits[0] == 0 || hits[1] == 0)
        return std::nullopt;
    return sum[0] / hits[0] - sum[1] / hits[1];
}

std::vector<SlowerSide> markedAsymmetries(const VisualField& field) {
    std::vector<SlowerSide> marked;
    const auto add = [&marked](const FieldAsymmetry& asymmetry, SlowerSide::Side first,
                               SlowerSide::Side second) {
        if (!asymmetry.marked)
            return;
        const bool firstSlower = *asymmetry.differenceMs > 0;
        const double low = firstSlower ? asymmetry.interval->low : -asymmetry.interval->high;
        const double high = firstSlower ? asymmetry.interval->high : -asymmetry.interval->low;
        marked.push_back({firstSlower ? first : second, roundedMs(std::abs(*asymmetry.differenceMs)),
                          roundedMs(low), roundedMs(high)});
    };
    add(field.leftRight, SlowerSide::Side::Left, SlowerSide::Side::Right);
    add(field.upperLower, SlowerSide::Side::Upper, SlowerSide::Side::Lower);
    return marked;
}

QStringList markedAsymmetryLines(const VisualField& field) {
    static const char* const SideNames[] = {"left", "right", "upper", "lower"};
    QStringList lines;
    for (const SlowerSide& slower : markedAsymmetries(field))
        lines << QStringLiteral("%1 slower by %2 ms (95% %3 to %4)")
                     .arg(QLatin1String(SideNames[int(slower.side)]), slower.differenceMs, slower.lowMs,
                          slower.highMs);
    return lines;
}

} // namespace kez
