#pragma once
// The visual-field map of one test: where in the field of the panel an athlete is slow or
// misses. The lights are placed in the bench's grid of the test's panel (x from the left, y
// from the top) and gathered into halves, quadrants and rings around the centre; per region
// the Go steps, hits, misses and the mean and median reaction of the hits. Above that, the
// verdicts: the left - right and upper - lower effects of one least-squares fit over all hits,
// each with a 97.5% t interval (together 95%); the halves' misses by Fisher's exact test; and
// the trend of the reaction from the centre outwards. A step's time is the reaction time of the
// test's mode family (reactionTimeOf); 0 is a miss. Nothing is drawn at random: one test gives
// the same figures everywhere.

#include "insights/field_statistics.h"

#include <array>
#include <optional>
#include <vector>

namespace kez {

struct FieldStep {
    int q = 0;
    int l = 0;
    bool noGo = false;
    int time1 = 0; // result_TIME1 as stored
    int time2 = 0; // result_TIME2 as stored
};

struct FieldTest {
    int modeCode = 0;
    int panelType = 0; // test_PANEL_TYPE: 0 80 lights, 1 32 upright, 2 32 on its side
    std::vector<FieldStep> steps;
};

struct FieldRegion {
    int steps = 0; // Go steps on the region's lights
    int hits = 0;
    int misses = 0;
    std::optional<double> meanMs;   // of the hits' reaction times
    std::optional<double> medianMs; // of the hits' reaction times
    std::optional<double> missRate() const;
};

// The border of a clear verdict: an interval wholly beyond it on one side.
inline constexpr double ClearDifferenceMs = 30.0;
// A half needs this many hits before its side gets a figure.
inline constexpr int MinimumHitsPerHalf = 8;
// Each side difference's interval; the two together hold at 95%.
inline constexpr double SideIntervalLevel = 0.975;
inline constexpr double TrendIntervalLevel = 0.95;
inline constexpr double MissSignificance = 0.05;
// The ring trend needs this many rings with at least two hits each.
inline constexpr int MinimumTrendRings = 3;

// clear: the interval lies wholly beyond ClearDifferenceMs on one side (both ends more than
// 30 ms from 0, the same sign); possible: it excludes 0 but is not clear; none otherwise.
enum class FieldVerdict { None, Possible, Clear };
FieldVerdict fieldVerdictOf(const FieldInterval& interval);

// Why a difference has no figure: a half with fewer than MinimumHitsPerHalf hits (told first),
// or a fit whose lights do not separate the left from the upper half (SideFit::singular).
enum class FieldGap { None, TooFewHits, Singular };

// The first half's time minus the second's, adjusted for the other pair of halves.
struct FieldDifference {
    std::optional<FieldEstimate> estimate;
    FieldGap gap = FieldGap::None;
    // Nothing in the self-paced modes and without an estimate.
    std::optional<FieldVerdict> verdict;
};

// Two halves' misses: the two-sided Fisher exact test of misses and hits by half.
struct FieldMisses {
    std::optional<double> p; // nothing when a half has no Go step
    // p < MissSignificance outside the self-paced modes: the half with the higher miss rate.
    bool firstHasMore = false;
    bool marked = false;
};

// Hit time on ring (0 at the centre) over all hits, and what it adds up to from the innermost
// ring with hits to the outermost.
struct FieldTrend {
    int ringsWithTwoHits = 0;
    std::optional<FieldEstimate> slope;        // ms per ring; only with MinimumTrendRings rings
    int ringSpan = 0;                          // outermost - innermost ring with hits
    std::optional<FieldEstimate> centreToEdge; // slope x ringSpan, its interval likewise
    std::optional<FieldVerdict> verdict;       // of centreToEdge; nothing in the self-paced modes
};

struct VisualField {
    int width = 0; // the grid of the test's panel, in lights
    int height = 0;
    // Self-paced: each time includes the reach from the previous light, and nothing gets a verdict.
    bool includesReach = false;
    FieldRegion left, right, upper, lower;
    std::array<FieldRegion, 4> quadrants; // upper left, upper right, lower left, lower right
    std::vector<FieldRegion> rings;       // from the centre outwards
    SideFit fit;                          // time = a + b L + c U over all hits
    FieldDifference leftRight;            // b: left - right
    FieldDifference upperLower;           // c: upper - lower
    FieldMisses leftRightMisses;
    FieldMisses upperLowerMisses;
    FieldTrend ringTrend; // positive: the periphery is slower

    bool givesVerdicts() const { return !includesReach; }
};

// The bench grid of a stored panel type (anything unknown is the 80-light panel).
struct FieldGrid {
    int width = 10;
    int height = 8;
    int sections = 4;
    int lightsPerSection = 20;
};
FieldGrid fieldGridOfPanel(int panelType);
// The cell of light (Q, L) in that grid, or false when the light is not on it.
bool fieldCellOf(int panelType, int q, int l, int* x, int* y);
// The ring of a cell: max(|x + 0.5 - W/2|, |y + 0.5 - H/2|) - 0.5, 0 at the centre.
int fieldRingOf(const FieldGrid& grid, int x, int y);

VisualField analyseVisualField(const FieldTest& test);

// The left - right difference alone, as analyseVisualField gives it, without the misses and the
// ring trend: the progress report's chart reads it for every test of a client.
FieldDifference fieldLeftRightOf(const FieldTest& test);

} // namespace kez
