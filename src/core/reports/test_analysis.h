#pragma once
// Everything the visual analysis of one test shows, worked out from the stored test and the
// chosen options: the data panel texts and swatches, the step list, the legend, the heat map
// and the two charts. The window, the printout and the command line all show this.

#include "insights/visual_field.h"
#include "reports/analysis_charts.h"
#include "reports/heat_map.h"
#include "reports/stored_test.h"

#include <QColor>
#include <QImage>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace kez {

struct AnalysisOptions {
    HeatMapOptions heat;
    ChartOptions chart;
};

struct DataPanelSwatches {
    std::optional<QColor> go;     // beside "Go Col"; nothing for an unknown choice
    std::optional<QColor> noGo;   // beside "NG Col"
    std::array<QColor, 4> custom; // beside RGB G1, RGB G2, RGB N1, RGB N2
};

struct TestAnalysis {
    StoredTest test;
    QString title;                              // "Visual Analysis: " + client, translated
    std::vector<QPair<QString, QString>> panel; // heading and value, in the panel's order
    DataPanelSwatches swatches;
    QString comment;
    std::vector<QStringList> steps; // step number, (Q,L), Time1, Time2 per step
    std::array<QColor, 5> legend;   // Min, MinBlend, Centre, MaxBlend, Max
    QString minimumCaption;         // the time chart's lower end: "Min" or "  0"
    HeatMap heatMap;
    std::vector<int> series;                       // one value per step, as the charts draw it
    std::array<int, HistogramBins> distribution{}; // the series in 4 ms bins
    VisualField field;                             // where in the field the athlete is slow or misses
    QImage fieldImage;                             // its diagrams, in the heat map's colours
    QStringList fieldLines;                        // what stands out, rounded to whole ms
    // The test's change against its baseline and its place among the clinic's clients, read
    // from the database by the window (empty: not read).
    QStringList standingLines;
    QImage heatImage;
    QImage timeChart;
    QImage distributionChart;
    // The charts with their values around them, as the window and the printed page show them.
    QImage timeFigure;
    QImage distributionFigure;
};

// The step list's headings, as the window and the printed page show them: the step number's
// heading in the interface's language, the others as stored.
QStringList stepListHeadings();

// A stored colour value (red in the low byte) as a colour, and as "r:g:b".
QColor storedColour(qint64 value);
QString storedColourText(qint64 value);

TestAnalysis analyseTest(const StoredTest& test, const AnalysisOptions& options);

// The stored test as the visual-field figures read it.
FieldTest fieldTestOf(const StoredTest& test);

} // namespace kez
