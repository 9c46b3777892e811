#pragma once
// The printed pages of the visual analysis and of the progress report: the whole report laid
// out as its window shows it, drawn into one picture that is printed, written as PDF or PNG.

#include "reports/progress_charts.h"
#include "reports/test_analysis.h"

#include <QImage>
#include <QString>

namespace kez {

// The analysis page. `statistic` is written where the window has its statistic chooser.
inline constexpr int AnalysisPageWidth = 1300; // the visual field stands right of the heat map
inline constexpr int AnalysisPageHeight = 660;
QImage renderAnalysisPage(const TestAnalysis& analysis, HeatStatistic statistic);

struct ProgressReport {
    QString clientName;
    std::vector<ProgressEntry> entries;
    ProgressSummary summary;
    QImage progression;
    QImage waterfall;
    QString comment; // the free comment for the printout
};

// Works out the summary and both pictures from the entries and their ticks.
ProgressReport buildProgressReport(const QString& clientName, std::vector<ProgressEntry> entries,
                                   const QColor& chartColour, const QColor& waterfallColour);

QImage renderProgressPage(const ProgressReport& report);

// Page titles, also the print job names.
inline const char* const AnalysisPageTitle = "KEZ Test Resulat Visual Analysis";
inline const char* const ProgressPageTitle = "KEZ Progress Report";

} // namespace kez
