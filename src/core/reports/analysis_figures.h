#pragma once
// The figures behind the visual analysis of one test as an open JSON object, so that what the
// window draws can be read and checked without a window: the options they were worked out
// with, the test's mode and which stored time is its reaction time, RT Min/Max/Ave, each light
// of the panel with its statistic, the series of the time chart, the distribution's bins and
// the visual-field figures.

#include "reports/test_analysis.h"

#include <QJsonObject>

namespace kez {

inline constexpr const char* AnalysisFiguresFormat = "kez-analysis/1";

QJsonObject analysisFigures(const TestAnalysis& analysis, const AnalysisOptions& options);

} // namespace kez
