#pragma once
// The statistics behind the visual-field verdicts, free of panels and tests: the least-squares
// fit of hit time on the left and the upper half together, the two-sided Fisher exact test of
// two halves' misses, and the least-squares slope of hit time on ring. The distributions come
// from Boost.Math. Everything is exact arithmetic on whole milliseconds until the one division
// that gives an estimate, so a difference that is not there comes out as exactly 0.

#include <optional>
#include <vector>

namespace kez {

struct FieldInterval {
    double low = 0;
    double high = 0;
    bool excludesZero() const { return low > 0 || high < 0; }
};

// An estimate with its standard error and its interval: estimate -/+ t * standard error.
struct FieldEstimate {
    double ms = 0;
    double standardErrorMs = 0;
    FieldInterval interval;
};

// One hit of the fit: its half on each axis and its time.
struct SideHit {
    bool left = false;
    bool upper = false;
    int timeMs = 0;
};

// time = a + b * L + c * U by ordinary least squares, L = 1 in the left half and U = 1 in the
// upper half. b is the left - right effect and c the upper - lower effect, each adjusted for the
// other; their standard errors come from s^2 = RSS / (n - 3) and the fit's covariance.
struct SideFit {
    int hits = 0;
    // The lights do not separate the left from the upper half: fewer than three of the four
    // quadrants hold a hit, so b and c cannot be told apart (or there is nothing to fit).
    bool singular = true;
    int degreesOfFreedom = 0; // n - 3; the estimates below exist only when it is at least 1
    std::optional<double> interceptMs;
    std::optional<double> residualSdMs;
    std::optional<FieldEstimate> leftMinusRight;
    std::optional<FieldEstimate> upperMinusLower;
};

// `twoSidedLevel`: the interval's confidence (0.975: t(0.9875, n - 3)).
SideFit fitSides(const std::vector<SideHit>& hits, double twoSidedLevel);

// The two-sided Fisher exact test of a 2 x 2 table (misses and hits in each of two groups):
// the probability, under the hypergeometric distribution of the first group's misses given the
// margins, of every table no more likely than the one seen. Tables within a relative 1e-7 of
// the seen table's probability count as equally likely (rounding must not drop a tie).
// Nothing when a group has no step.
std::optional<double> fisherExactTwoSided(int missesA, int stepsA, int missesB, int stepsB);

// One hit of the ring trend: its ring (0 at the centre) and its time.
struct RingHit {
    int ring = 0;
    int timeMs = 0;
};

// The least-squares slope of time on ring, with the interval slope -/+ t(level, n - 2) * SE.
// Nothing when every hit is in one ring or there are fewer than three hits.
std::optional<FieldEstimate> ringSlope(const std::vector<RingHit>& hits, double twoSidedLevel);

// The quantile of Student's t at 1 - (1 - level) / 2: the factor of a two-sided interval.
double twoSidedT(double level, int degreesOfFreedom);

} // namespace kez
