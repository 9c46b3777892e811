/*
 * Computes the estimates behind the field verdicts from whole-millisecond hits. fitSides and
 * ringSlope add up integer sums and solve their least-squares fits with one division each. They
 * then take the residuals to get a standard error and a Student t interval through twoSidedT and
 * estimateOf. fisherExactTwoSided adds up the hypergeometric probabilities of the tables that
 * share the seen margins.
 */
#include "insights/field_statistics.h"

#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <array>
#include <cmath>
#include <cstdint>

namespace kez {

namespace {

using Count = std::int64_t;

FieldEstimate estimateOf(double ms, double standardErrorMs, double t) {
    return {ms, standardErrorMs, {ms - t * standardErrorMs, ms + t * standardErrorMs}};
}

} // namespace

double twoSidedT(double level, int degreesOfFreedom) {
    const boost::math::students_t distribution(degreesOfFreedom);
    // A level of 0.975 asks for the 0.9875 quantile, which leaves 1.25 % in each tail.
    return boost::math::quantile(distribution, 1.0 - (1.0 - level) / 2.0);
}

SideFit fitSides(const std::vector<SideHit>& hits, double twoSidedLevel) {
    SideFit fit;
    fit.hits = int(hits.size());
    // X'X of the columns 1, L, U holds counts only, and X'y sums of whole ms: both exact, and so
    // are the products below in 64 bits for any test of up to tens of thousands of steps.
    Count n = 0, nLeft = 0, nUpper = 0, nUpperLeft = 0;
    Count sum = 0, sumLeft = 0, sumUpper = 0;
    for (const SideHit& hit : hits) {
        ++n;
        sum += hit.timeMs;
        if (hit.left) {
            ++nLeft;
            sumLeft += hit.timeMs;
        }
        if (hit.upper) {
            ++nUpper;
            sumUpper += hit.timeMs;
        }
        if (hit.left && hit.upper)
            ++nUpperLeft;
    }
    // This is X'X for the columns 1, L and U. Because L and U are 0 or 1, L·L = L and U·U = U, so
    // the diagonal holds nLeft and nUpper, and L·U counts the upper-left hits. With every hit on
    // the left, the L column equals the 1 column and the determinant is 0.
    const std::array<std::array<Count, 3>, 3> m{
        {{n, nLeft, nUpper}, {nLeft, nLeft, nUpperLeft}, {nUpper, nUpperLeft, nUpper}}};
    // The adjugate (cofactors) of the symmetric X'X: its inverse times the determinant.
    std::array<std::array<Count, 3>, 3> c{};
    c[0][0] = m[1][1] * m[2][2] - m[1][2] * m[1][2];
    c[0][1] = m[0][2] * m[1][2] - m[0][1] * m[2][2];
    c[0][2] = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    c[1][1] = m[0][0] * m[2][2] - m[0][2] * m[0][2];
    c[1][2] = m[0][1] * m[0][2] - m[0][0] * m[1][2];
    c[2][2] = m[0][0] * m[1][1] - m[0][1] * m[0][1];
    c[1][0] = c[0][1];
    c[2][0] = c[0][2];
    c[2][1] = c[1][2];
    const Count determinant = m[0][0] * c[0][0] + m[0][1] * c[0][1] + m[0][2] * c[0][2];
    fit.singular = determinant == 0;
    if (fit.singular)
        return fit;

    const std::array<Count, 3> xty{sum, sumLeft, sumUpper};
    std::array<double, 3> beta{};
    for (int i = 0; i < 3; ++i) {
        Count numerator = 0;
        for (int j = 0; j < 3; ++j)
            numerator += c[i][j] * xty[j];
        // beta = adj(X'X) · X'y / det, so beta[1] is the left − right effect and beta[2] the upper
        // − lower effect.
        beta[i] = double(numerator) / double(determinant);
    }
    fit.interceptMs = beta[0];
    fit.degreesOfFreedom = int(n) - 3;
    // A matrix built from fewer than three hits has a determinant of 0, so this case means exactly
    // three hits. Only the intercept and degrees of freedom are set.
    if (fit.degreesOfFreedom < 1)
        return fit; // an exact fit: nothing is left to say how sure it is

    double rss = 0;
    for (const SideHit& hit : hits) {
        const double residual =
            hit.timeMs - (beta[0] + (hit.left ? beta[1] : 0.0) + (hit.upper ? beta[2] : 0.0));
        rss += residual * residual;
    }
    const double variance = rss / fit.degreesOfFreedom;
    fit.residualSdMs = std::sqrt(variance);
    const double t = twoSidedT(twoSidedLevel, fit.degreesOfFreedom);
    // The variance of each coefficient is s² times its diagonal entry of (X'X)^-1, which is the
    // cofactor over the determinant.
    fit.leftMinusRight = estimateOf(beta[1], std::sqrt(variance * double(c[1][1]) / double(determinant)), t);
    fit.upperMinusLower = estimateOf(beta[2], std::sqrt(variance * double(c[2][2]) / double(determinant)), t);
    return fit;
}

std::optional<double> fisherExactTwoSided(int missesA, int stepsA, int missesB, int stepsB) {
    if (stepsA <= 0 || stepsB <= 0)
        return std::nullopt;
    const unsigned total = unsigned(stepsA + stepsB);
    const unsigned misses = unsigned(missesA + missesB);
    if (misses == 0 || misses == total)
        return 1.0; // one margin is empty: every table is the one seen
    // Boost's hypergeometric takes all the misses as the marked items, group A's steps as the
    // sample and all steps as the total. Its variable is group A's misses.
    const boost::math::hypergeometric_distribution<double> distribution(misses, unsigned(stepsA), total);
    const double seen = boost::math::pdf(distribution, unsigned(missesA));
    // Take 5 misses of 10 against 0 of 10, which gives 5 misses in 20. P(5) = 252/15504 and its
    // mirror P(0) are the only tables no more likely than the seen one, so p = 504/15504 ≈ 0.033.
    const double tie = seen * (1 + 1e-7);
    // k runs over group A's possible miss counts: at least stepsA + misses − total, and at most
    // the smaller of misses and stepsA.
    const unsigned lowest = unsigned(std::max(0, stepsA + int(misses) - int(total)));
    const unsigned highest = std::min(misses, unsigned(stepsA));
    double p = 0;
    for (unsigned k = lowest; k <= highest; ++k) {
        const double probability = boost::math::pdf(distribution, k);
        if (probability <= tie)
            p += probability;
    }
    // The summed probabilities can pass 1 slightly through rounding.
    return std::min(p, 1.0);
}

std::optional<FieldEstimate> ringSlope(const std::vector<RingHit>& hits, double twoSidedLevel) {
    const Count n = Count(hits.size());
    // Fewer than three hits leave no degree of freedom for the error once the slope and intercept
    // are fitted.
    if (n < 3)
        return std::nullopt;
    Count sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (const RingHit& hit : hits) {
        sumX += hit.ring;
        sumY += hit.timeMs;
        sumXX += Count(hit.ring) * hit.ring;
        sumXY += Count(hit.ring) * hit.timeMs;
    }
    // n * Sxx and n * Sxy, in whole numbers.
    const Count nSxx = n * sumXX - sumX * sumX;
    const Count nSxy = n * sumXY - sumX * sumY;
    // nSxx is 0 exactly when every hit is in the same ring.
    if (nSxx == 0)
        return std::nullopt;
    const double slope = double(nSxy) / double(nSxx);
    const double intercept = (double(sumY) - slope * double(sumX)) / double(n);
    double rss = 0;
    for (const RingHit& hit : hits) {
        const double residual = hit.timeMs - (intercept + slope * hit.ring);
        rss += residual * residual;
    }
    const int degreesOfFreedom = int(n) - 2;
    const double sxx = double(nSxx) / double(n);
    // The slope's standard error is sqrt(s² / Sxx), where s² = RSS / (n − 2).
    const double standardError = std::sqrt(rss / degreesOfFreedom / sxx);
    return estimateOf(slope, standardError, twoSidedT(twoSidedLevel, degreesOfFreedom));
}

} // namespace kez
