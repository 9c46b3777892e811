/*
 * Turns one test's stored steps into the visual-field figures. samplesOf places each Go step on
 * its panel's grid and files it into halves, quadrants and rings. analyseVisualField condenses
 * these into region figures, the side differences from one shared fitSides call, Fisher tests of
 * the halves' misses and the ring trend. fieldLeftRightOf repeats only the left - right part of
 * that path.
 */
#include "insights/visual_field.h"

#include "insights/median.h"

#include "data/test_mode.h"
#include "panel/panel_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace kez {

namespace {

// Types 1 and 2 rebuild the layout for the 32-light panel; every other value keeps the default
// 80-light layout.
PanelLayout layoutOfPanel(int panelType) {
    PanelLayout layout; // the 80-light layout
    // The grid cells do not depend on a 32-light panel's rotation, only its channels do.
    if (panelType == 1)
        layout.buildLayout32Portrait(false);
    else if (panelType == 2)
        layout.buildLayout32Landscape(false);
    return layout;
}

// Q and L are checked against the layout's ranges before cellOf is asked; x and y are written only
// on success.
bool cellOnLayout(const PanelLayout& layout, int q, int l, int* x, int* y) {
    if (q < 1 || q > layout.sections() || l < 1 || l > layout.lightsPerSection())
        return false;
    const GridCell cell = layout.cellOf(q, l);
    *x = cell.x;
    *y = cell.y;
    return true;
}

// Calls fn(x, y, time) for each Go step on a light of the layout, in stored order.
template <typename Fn> void forEachGoCell(const FieldTest& test, const PanelLayout& layout, Fn fn) {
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

// Hits and misses of one region.
struct RegionTimes {
    std::vector<double> hits;
    int misses = 0;

    // A time above 0 is a hit; 0 or below is a miss.
    void add(int time) {
        if (time > 0)
            hits.push_back(time);
        else
            ++misses;
    }
    int steps() const { return int(hits.size()) + misses; }
    // Mean and median stay absent without hits, which also keeps meanOf from dividing by zero.
    FieldRegion figures() const {
        FieldRegion region;
        region.hits = int(hits.size());
        region.misses = misses;
        region.steps = steps();
        if (!hits.empty()) {
            region.meanMs = meanOf(hits);
            region.medianMs = medianOf(hits);
        }
        return region;
    }
};

std::optional<FieldVerdict> verdictIfGiven(const std::optional<FieldEstimate>& estimate, bool givesVerdicts) {
    if (!estimate || !givesVerdicts)
        return std::nullopt;
    return fieldVerdictOf(estimate->interval);
}

// The gaps are checked in order: too few hits in either half wins over a singular fit, and the
// fit's estimate is taken only with neither.
FieldDifference differenceOf(const std::optional<FieldEstimate>& effect, const SideFit& fit,
                             const RegionTimes& first, const RegionTimes& second, bool givesVerdicts) {
    FieldDifference difference;
    if (int(first.hits.size()) < MinimumHitsPerHalf || int(second.hits.size()) < MinimumHitsPerHalf)
        difference.gap = FieldGap::TooFewHits;
    else if (fit.singular)
        difference.gap = FieldGap::Singular;
    else
        difference.estimate = effect; // 16 hits or more: the fit has its degrees of freedom
    difference.verdict = verdictIfGiven(difference.estimate, givesVerdicts);
    return difference;
}

FieldMisses missesOf(const RegionTimes& first, const RegionTimes& second, bool givesVerdicts) {
    FieldMisses misses;
    misses.p = fisherExactTwoSided(first.misses, first.steps(), second.misses, second.steps());
    // Without a p value the result stays unmarked, with firstHasMore false. Otherwise m1/s1 >
    // m2/s2 is tested as m1·s2 > m2·s1 in 64 bits: 3 misses of 20 steps against 1 of 25 gives 75 >
    // 20, so the first half has more.
    if (!misses.p)
        return misses;
    // The rates compared crosswise, in whole numbers.
    misses.firstHasMore =
        std::int64_t(first.misses) * second.steps() > std::int64_t(second.misses) * first.steps();
    misses.marked = givesVerdicts && *misses.p < MissSignificance;
    return misses;
}

// A ring counts toward MinimumTrendRings only with two hits, while innermost and outermost are the
// rings with any hit. With at least three such rings, ringSpan is at least 2.
FieldTrend trendOf(const std::vector<RegionTimes>& rings, bool givesVerdicts) {
    FieldTrend trend;
    std::vector<RingHit> hits;
    int innermost = -1, outermost = -1;
    for (int ring = 0; ring < int(rings.size()); ++ring) {
        const std::vector<double>& times = rings[std::size_t(ring)].hits;
        if (times.size() >= 2)
            ++trend.ringsWithTwoHits;
        if (times.empty())
            continue;
        if (innermost < 0)
            innermost = ring;
        outermost = ring;
        for (const double time : times)
            hits.push_back({ring, int(time)});
    }
    if (trend.ringsWithTwoHits < MinimumTrendRings)
        return trend;
    trend.slope = ringSlope(hits, TrendIntervalLevel);
    trend.ringSpan = outermost - innermost;
    // The slope, its standard error and both interval ends scale by the span: 5 ms per ring over a
    // span of 3 gives 15 ms from centre to edge.
    if (trend.slope) {
        const double span = trend.ringSpan;
        const FieldEstimate& slope = *trend.slope;
        trend.centreToEdge = FieldEstimate{slope.ms * span,
                                           slope.standardErrorMs * span,
                                           {slope.interval.low * span, slope.interval.high * span}};
    }
    trend.verdict = verdictIfGiven(trend.centreToEdge, givesVerdicts);
    return trend;
}

bool isSelfPaced(const FieldTest& test) {
    return testMode(test.modeCode).timingKind == TimingKind::SelfPaced;
}

// The test's Go steps gathered by region, and its hits for the fit.
struct FieldSamples {
    FieldGrid grid;
    RegionTimes left, right, upper, lower;
    std::array<RegionTimes, 4> quadrants;
    std::vector<RegionTimes> rings;
    std::vector<SideHit> sideHits;
};

FieldSamples samplesOf(const FieldTest& test) {
    const PanelLayout layout = layoutOfPanel(test.panelType);
    FieldSamples samples;
    FieldGrid& grid = samples.grid;
    grid = {layout.gridWidth(), layout.gridHeight(), layout.sections(), layout.lightsPerSection()};
    // Cell (0, 0) is farthest from the centre: on the 10 × 8 grid its ring is 4, so there are five
    // rings.
    samples.rings.resize(std::size_t(fieldRingOf(grid, 0, 0) + 1)); // a corner is on the outer ring
    forEachGoCell(test, layout, [&](int x, int y, int time) {
        // On a width of 10, x 0 to 4 is the left half; on a height of 8, y 0 to 3 is the upper
        // half.
        const bool isLeft = 2 * x < grid.width;
        const bool isUpper = 2 * y < grid.height;
        (isLeft ? samples.left : samples.right).add(time);
        (isUpper ? samples.upper : samples.lower).add(time);
        // Index 0 upper left, 1 upper right, 2 lower left, 3 lower right, as
        // VisualField::quadrants reads it.
        samples.quadrants[(isUpper ? 0 : 2) + (isLeft ? 0 : 1)].add(time);
        samples.rings[std::size_t(fieldRingOf(grid, x, y))].add(time);
        // Only hits enter the fit; misses count in the regions alone.
        if (time > 0)
            samples.sideHits.push_back({isLeft, isUpper, time});
    });
    return samples;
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

// The distance from the centre along the larger axis, in cells: on the 10 × 8 grid, cell (4, 3)
// gives 0.5 - 0.5 = 0 and cell (9, 3) gives 4.5 - 0.5 = 4.
int fieldRingOf(const FieldGrid& grid, int x, int y) {
    const double dx = std::abs(x + 0.5 - grid.width / 2.0);
    const double dy = std::abs(y + 0.5 - grid.height / 2.0);
    return int(std::lround(std::max(dx, dy) - 0.5));
}

// Interval [35, 80] is clear, [5, 60] possible and [-10, 40] none.
FieldVerdict fieldVerdictOf(const FieldInterval& interval) {
    if (interval.low > ClearDifferenceMs || interval.high < -ClearDifferenceMs)
        return FieldVerdict::Clear;
    return interval.excludesZero() ? FieldVerdict::Possible : FieldVerdict::None;
}

VisualField analyseVisualField(const FieldTest& test) {
    const FieldSamples samples = samplesOf(test);
    VisualField field;
    field.width = samples.grid.width;
    field.height = samples.grid.height;
    field.includesReach = isSelfPaced(test);
    // Read after includesReach is set, since givesVerdicts derives from it.
    const bool givesVerdicts = field.givesVerdicts();
    field.left = samples.left.figures();
    field.right = samples.right.figures();
    field.upper = samples.upper.figures();
    field.lower = samples.lower.figures();
    for (std::size_t i = 0; i < samples.quadrants.size(); ++i)
        field.quadrants[i] = samples.quadrants[i].figures();
    for (const RegionTimes& ring : samples.rings)
        field.rings.push_back(ring.figures());

    // One fit over all hits gives both effects, so each is adjusted for the other pair of halves.
    field.fit = fitSides(samples.sideHits, SideIntervalLevel);
    field.leftRight =
        differenceOf(field.fit.leftMinusRight, field.fit, samples.left, samples.right, givesVerdicts);
    field.upperLower =
        differenceOf(field.fit.upperMinusLower, field.fit, samples.upper, samples.lower, givesVerdicts);
    field.leftRightMisses = missesOf(samples.left, samples.right, givesVerdicts);
    field.upperLowerMisses = missesOf(samples.upper, samples.lower, givesVerdicts);
    field.ringTrend = trendOf(samples.rings, givesVerdicts);
    return field;
}

// Builds all the samples but uses only the fit and the left and right halves; self-paced modes get
// no verdict, as in analyseVisualField.
FieldDifference fieldLeftRightOf(const FieldTest& test) {
    const FieldSamples samples = samplesOf(test);
    const SideFit fit = fitSides(samples.sideHits, SideIntervalLevel);
    return differenceOf(fit.leftMinusRight, fit, samples.left, samples.right, !isSelfPaced(test));
}

} // namespace kez
