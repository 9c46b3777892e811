#pragma once
// The two charts of a test: reaction time against time (step by step) and the distribution of
// reaction times, each with a raw curve and a slew-limited smoothed one.

#include "reports/stored_test.h"

#include <QImage>
#include <array>
#include <vector>

namespace kez {

enum class MissValue { RtMax, RtAve }; // what a missed step counts as in the charts
enum class ChartFloor { RtMin, Zero }; // the lower end of the time chart

struct ChartOptions {
    MissValue miss = MissValue::RtMax;
    ChartFloor floor = ChartFloor::RtMin;
    int slewLimit = 5; // pixels the smoothed curve may move per point: 5 normal, 2 aggressive
};

inline constexpr int ChartWidth = 300;
inline constexpr int ChartHeight = 109;
inline constexpr int HistogramBins = 300; // 4 ms each

// One value per step, in step order: a No-Go step counts as RT Ave, a hit as its time, a miss
// as RT Max or RT Ave.
std::vector<int> buildRtSeries(const StoredTest& test, MissValue miss);

// Counts the values into 4 ms bins; values under 4 ms and from 1200 ms on are left out.
std::array<int, HistogramBins> buildHistogram(const std::vector<int>& values);

// Moves `g` towards `target` by up to `limit` one-pixel steps.
int slewToward(int g, int target, int limit);

// "Reaction Time vs Time". Empty (white, framed) when there is no step or RT Min is 0.
QImage renderTimeChart(const std::vector<int>& series, int rtMin, int rtMax, int rtAve,
                       const ChartOptions& options);

// "Reaction Time Distribution". Empty when there is no step or RT Min is 0.
QImage renderDistributionChart(const std::vector<int>& series, int rtMin, const ChartOptions& options);

// A white chart picture with the grey frame.
QImage emptyChart(int width, int height);

} // namespace kez
