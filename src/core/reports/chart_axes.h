#pragma once
// The two charts of a test as the window and the printed page show them: the plain chart with
// its values around it. The time chart gets an axis in ms with ticks at the left and its RT Min
// and RT Max levels as dashed lines, named with their figures at the right; the distribution gets
// its time axis in ms underneath. The chart itself is copied unchanged (the lines run only over
// its white background), so what the curves say stays exactly as drawn.

#include "reports/analysis_charts.h"

#include <QColor>
#include <QImage>
#include <vector>

namespace kez {

// Where the chart stands inside its figure.
inline constexpr int ChartAxisLeft = 44;   // the ms axis with its numbers
inline constexpr int ChartAxisRight = 78;  // "RT Max 1234"
inline constexpr int ChartAxisTop = 7;     // room for the top number's upper half
inline constexpr int ChartAxisBottom = 7;  // and the bottom one's lower half
inline constexpr int DistributionAxisBottom = 18; // the ticks and the numbers of the time axis
inline const QColor ChartLevelColour{200, 90, 0}; // the RT Min / RT Max lines and their names

// Round values from `low` to `high` for an axis of at most `most` intervals: steps of 1, 2 or 5
// times a power of ten. Empty when high <= low.
std::vector<int> axisTicks(int low, int high, int most = 5);

// The time chart's figure. `chart` is the picture renderTimeChart drew from the same figures;
// without a scale (no step, RT Min 0 or RT Max at the floor) it stands alone in the figure.
QImage timeChartFigure(const QImage& chart, int rtMin, int rtMax, ChartFloor floor, bool scaled);

// The distribution's figure: the chart with the time axis 0ms .. 1200ms underneath.
QImage distributionChartFigure(const QImage& chart);

} // namespace kez
