#pragma once
// The pictures and the summary of a client's progress: the average reaction time of each
// ticked test from first to last, and the "waterfall" of their distributions.

#include "reports/progress_data.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace kez {

inline constexpr int ProgressWidth = 500;
inline constexpr int ProgressHeight = 177;
inline constexpr int WaterfallWidth = 500;
inline constexpr int WaterfallHeight = 281;
inline constexpr int SideDifferenceWidth = 500;
inline constexpr int SideDifferenceHeight = 110;

struct ProgressSummary {
    QString first; // "First average response time " + first average + "mS", translated
    QString last;  // "Last average response time " + last average + "mS", translated
    // The speed gained from the first to the last ticked test ("speed +25.44 % since the first
    // ticked test (355 → 283 ms)"), or lost ("slower by ..."); empty with fewer than two ticked
    // tests or an average of 0.
    QString progress;
};

// The improvement d (hundredths of a percent) written as the shortest decimal: 25, 12.5, 12.34.
QString improvementText(int hundredths);

ProgressSummary summarizeProgress(const std::vector<ProgressEntry>& entries);

// The baseline of one protocol's series and its normal variation (baseline -/+ the smallest real
// change) at the last ticked test: a result inside the band is not a real change.
struct ProgressBand {
    double baselineMs = 0;
    double smallestRealChangeMs = 0;
};
inline const QColor ProgressBandColour{222, 236, 250};    // the band's fill
inline const QColor ProgressBaselineColour{70, 130, 180}; // the baseline's dashed line

// The progression chart's scale: from just below the lowest to just above the highest value it
// shows (the ticked averages and the band), so a change of a few per cent fills the chart
// instead of its top rows, with ticks at round ms.
struct ProgressionAxis {
    double lowMs = 0;
    double highMs = 0;
    std::vector<double> ticks; // ascending, between lowMs and highMs
    int top = 0;               // the row of highMs
    int bottom = 0;            // the row of lowMs

    int row(double ms) const;
};
// The plot's columns: the tick texts stand left of it, the first test at its left edge.
inline constexpr int ProgressionPlotLeft = 48;
inline constexpr int ProgressionPlotRight = ProgressWidth - 16;
// With this many ticked tests or fewer each point is written with its value.
inline constexpr int ProgressionValuesLimit = 30;

// Nothing with nothing ticked or every ticked average 0 (there is nothing to scale).
std::optional<ProgressionAxis> progressionAxis(const std::vector<ProgressEntry>& entries,
                                               const std::optional<ProgressBand>& band = std::nullopt);

// The progression of the ticked tests' averages with their drop lines, over the band when given.
QImage renderProgression(const std::vector<ProgressEntry>& entries, const QColor& lineColour,
                         const std::optional<ProgressBand>& band = std::nullopt);

// The ticked tests' distributions, stepped diagonally from the first to the last. With more
// than WaterfallSolidLimit ticked tests all but the latest WaterfallSolidLatest curves are laid
// over the picture at WaterfallOlderOpacity.
inline constexpr int WaterfallSolidLimit = 30;
inline constexpr int WaterfallSolidLatest = 5;
inline constexpr double WaterfallOlderOpacity = 0.4;
QImage renderWaterfall(const std::vector<ProgressEntry>& entries, const QColor& curveColour);

// Whether the side chart can be drawn: at least one test is ticked and all ticked tests belong
// to one protocol (the difference of different protocols' lights says nothing over time).
bool tickedShareOneProtocol(const std::vector<ProgressEntry>& entries);

// Empty when the side chart is drawn, else why it is not.
QString sideDifferenceNote(const std::vector<ProgressEntry>& entries);

// The ticked tests' left - right effect (the visual field's b) from first to last, each with its
// 97.5% interval as a bar, around a zero line, on a scale in ms that holds every interval; a
// test without the figure has no point. A null picture unless the ticked tests share one protocol.
QImage renderSideDifference(const std::vector<ProgressEntry>& entries, const QColor& lineColour);

} // namespace kez
