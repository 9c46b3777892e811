#pragma once
// The pictures and the summary of a client's progress: the average reaction time of each
// ticked test from first to last, and the "waterfall" of their distributions.

#include "reports/progress_data.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

namespace kez {

inline constexpr int ProgressWidth = 500;
inline constexpr int ProgressHeight = 177;
inline constexpr int WaterfallWidth = 500;
inline constexpr int WaterfallHeight = 281;

struct ProgressSummary {
    QString first;    // "首次平均响应时间 " + first average + "mS"
    QString last;     // "最后的平均响应时间 " + last average + "mS"
    QString progress; // "起色 " + improvement + "%", empty without an improvement
    QString axisTop;  // the largest ticked average + "mS", empty with nothing ticked
};

// The improvement d (hundredths of a percent) written as the shortest decimal: 25, 12.5, 12.34.
QString improvementText(int hundredths);

ProgressSummary summarizeProgress(const std::vector<ProgressEntry>& entries);

// The progression of the ticked tests' averages with their drop lines.
QImage renderProgression(const std::vector<ProgressEntry>& entries, const QColor& lineColour);

// The ticked tests' distributions, stepped diagonally from the first to the last.
QImage renderWaterfall(const std::vector<ProgressEntry>& entries, const QColor& curveColour);

} // namespace kez
