#pragma once
// The printed pages of the visual analysis and of the progress report: the whole report laid
// out as its window shows it, drawn into one picture that is printed, written as PDF or PNG.

#include "reports/change_statement.h"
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
    QImage sideDifference; // null unless the ticked tests share one protocol
    QString sideNote;      // why the side chart is not drawn
    ProgressChange change; // the last ticked test against its protocol's baseline
    QString comment; // the free comment for the printout
};

// Works out the summary and the pictures from the entries and their ticks.
ProgressReport buildProgressReport(const QString& clientName, std::vector<ProgressEntry> entries,
                                   const QColor& chartColour, const QColor& waterfallColour,
                                   ProgressChange change = {});

// The progress page; the side chart's title stands at SideDifferenceTitleY, its picture 20
// pixels below, in the right-hand column (x 520). The change against the baseline stands under
// the comment, its heading at ChangeTitleY (x 10).
inline constexpr int ProgressPageHeight = 820;
inline constexpr int SideDifferenceTitleY = 676;
inline constexpr int ChangeTitleY = 732;
QImage renderProgressPage(const ProgressReport& report);

// Page titles, also the print job names.
inline const char* const AnalysisPageTitle = "KEZ Test Resulat Visual Analysis";
inline const char* const ProgressPageTitle = "KEZ Progress Report";

} // namespace kez
