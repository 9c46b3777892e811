#pragma once
// The visual-field map of one test: where in the field of the panel an athlete is slow or
// misses. The lights are placed in the bench's grid of the test's panel (x from the left, y
// from the top) and gathered into halves, quadrants and rings around the centre; per region
// the Go steps, hits, misses and the mean and median reaction of the hits; the left - right
// and upper - lower differences with a 95% bootstrap interval; and the trend of the reaction
// from the centre outwards. A step's time is the reaction time of the test's mode family
// (reactionTimeOf); 0 is a miss. The bootstrap draws from a generator seeded by the test's
// own content, so one test gives the same figures on every machine and after a migration.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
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
    int panelType = 0;        // test_PANEL_TYPE: 0 80 lights, 1 32 upright, 2 32 on its side
    std::int64_t created = 0; // test_CREATION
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

struct FieldInterval {
    double low = 0;
    double high = 0;
    bool excludesZero() const { return low > 0 || high < 0; }
};

// The first region's mean hit time minus the second's.
struct FieldAsymmetry {
    std::optional<double> differenceMs;    // both halves with a hit
    std::optional<FieldInterval> interval; // both halves with at least two hits
    bool marked = false;                   // the interval excludes 0 and |difference| >= 30 ms
    std::optional<double> missRateDifference;
};

struct FieldTrend {
    std::optional<double> slopeMsPerRing; // hits in at least two rings
    std::optional<FieldInterval> interval;
};

inline constexpr int FieldResamples = 2000;
inline constexpr double MarkedAsymmetryMs = 30.0;

struct VisualField {
    int width = 0; // the grid of the test's panel, in lights
    int height = 0;
    bool includesReach = false; // self-paced: each time includes the reach from the previous light
    std::uint64_t seed = 0;
    FieldRegion left, right, upper, lower;
    std::array<FieldRegion, 4> quadrants; // upper left, upper right, lower left, lower right
    std::vector<FieldRegion> rings;       // from the centre outwards
    FieldAsymmetry leftRight;             // left - right
    FieldAsymmetry upperLower;            // upper - lower
    FieldTrend ringTrend;                 // ms per ring outwards; positive: the periphery is slower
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

// The 64-bit FNV-1a hash of the test's creation time and its steps' Q, L, TIME1 and TIME2 in
// stored order (each as little-endian bytes: 8 for the time, 4 for each step value).
std::uint64_t fieldSeed(const FieldTest& test);

// The type-7 quantile (linear between the order statistics) of sorted values; p in 0..1.
double quantileType7(const std::vector<double>& sorted, double p);

VisualField analyseVisualField(const FieldTest& test);

// The left - right difference of the halves' mean hit times alone, without the bootstrap, so a
// chart over thousands of tests stays quick; nothing unless both halves have a hit.
std::optional<double> fieldLeftRightDifference(const FieldTest& test);

// A marked asymmetry told from the slower side, in whole ms: the difference and its interval.
struct SlowerSide {
    enum class Side { Left, Right, Upper, Lower } side;
    QString differenceMs;
    QString lowMs;
    QString highMs;
};
std::vector<SlowerSide> markedAsymmetries(const VisualField& field);

// One line per marked asymmetry, rounded to whole ms: "left slower by 84 ms (95% 52 to 117)".
// Always English: the JSON export carries these lines, whatever language the interface speaks.
QStringList markedAsymmetryLines(const VisualField& field);

} // namespace kez
