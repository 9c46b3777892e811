/*
 * Turns a StoredTest and the chosen options into a TestAnalysis. It first fills the panel texts by
 * heading, the colour swatches and the numbered step list. Then it builds the heat map and its
 * picture, the reaction-time series with its histogram and two charts, and the visual field with
 * its diagram and text lines. Each picture is drawn from the value built just before it, so the
 * steps run in that order. The stored colour helpers decode a value with red in the low byte.
 */
#include "reports/test_analysis.h"

#include "insights/field_lines.h"
#include "reports/chart_axes.h"
#include "reports/field_diagram.h"

#include <QCoreApplication>

namespace kez {

namespace {

// The order is G1, G2, N1, N2. Indexes 0 and 1 serve the Go choice, 2 and 3 the No-Go choice and
// the four custom swatches.
const QStringList CustomHeadings{QStringLiteral("RGB G1"), QStringLiteral("RGB G2"), QStringLiteral("RGB N1"),
                                 QStringLiteral("RGB N2")};

// The three fixed choices are pure colours. The names in first and second pick the custom value
// stored under the matching heading. Any other text, including an empty cell, gives no swatch.
std::optional<QColor> choiceSwatch(const QString& choice, const StoredTest& test, const QString& first,
                                   const QString& second, const QString& firstHeading,
                                   const QString& secondHeading) {
    if (choice == QLatin1String("Red"))
        return QColor(255, 0, 0);
    if (choice == QLatin1String("Green"))
        return QColor(0, 255, 0);
    if (choice == QLatin1String("Blue"))
        return QColor(0, 0, 255);
    if (choice == first)
        return storedColour(test.cell(firstHeading).toLongLong());
    if (choice == second)
        return storedColour(test.cell(secondHeading).toLongLong());
    return std::nullopt;
}

// The three reaction-time headings are written through integer(), so an empty or non-numeric cell
// shows "0". The custom colours show as "r:g:b", and every other heading shows its cell as stored.
QString panelValue(const StoredTest& test, const QString& heading) {
    if (heading == QLatin1String("RT Min") || heading == QLatin1String("RT Max") ||
        heading == QLatin1String("RT Ave"))
        return QString::number(test.integer(heading));
    if (CustomHeadings.contains(heading))
        return storedColourText(test.cell(heading).toLongLong());
    return test.cell(heading);
}

// For example, a No-Go step with q 3 and l 5 reads "N3,5", and a Go step with the same values
// reads "3,5".
QString stepText(const TestStep& step) {
    return (step.isNoGo() ? QStringLiteral("N") : QString()) + QString::number(step.q) + QLatin1Char(',') +
           QString::number(step.l);
}

} // namespace

QStringList stepListHeadings() {
    return {QCoreApplication::translate("kez::TestAnalysis", "No."), QStringLiteral("(Q,L)"),
            QStringLiteral("Time1"), QStringLiteral("Time2")};
}

// Only the low three bytes are read. For example, 0x0080FF gives red 255, green 128 and blue 0.
QColor storedColour(qint64 value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The value is split the same way as storedColour, so 0x0080FF reads "255:128:0".
QString storedColourText(qint64 value) {
    return QStringLiteral("%1:%2:%3").arg(value & 0xFF).arg((value >> 8) & 0xFF).arg((value >> 16) & 0xFF);
}

TestAnalysis analyseTest(const StoredTest& test, const AnalysisOptions& options) {
    TestAnalysis analysis;
    analysis.test = test;
    analysis.legend = legendColours(options.heat.minColour, options.heat.maxColour);
    analysis.title = QCoreApplication::translate("kez::TestAnalysis", "Visual Analysis: %1")
                         .arg(test.cell(QStringLiteral("Client")));
    for (const QString& heading : dataPanelHeadings())
        analysis.panel.push_back({heading, panelValue(test, heading)});
    // The Go choice resolves G1 and G2 through the first two custom headings, and the No-Go choice
    // below resolves N1 and N2 through the last two.
    analysis.swatches.go = choiceSwatch(test.cell(QStringLiteral("Go Col")), test, QStringLiteral("G1"),
                                        QStringLiteral("G2"), CustomHeadings[0], CustomHeadings[1]);
    analysis.swatches.noGo = choiceSwatch(test.cell(QStringLiteral("NG Col")), test, QStringLiteral("N1"),
                                          QStringLiteral("N2"), CustomHeadings[2], CustomHeadings[3]);
    for (int i = 0; i < 4; ++i)
        analysis.swatches.custom[i] = storedColour(test.cell(CustomHeadings[i]).toLongLong());
    analysis.comment = test.cell(QStringLiteral("Comment"));

    // The steps are numbered from 1 in stored order.
    int k = 0;
    for (const TestStep& step : test.steps)
        analysis.steps.push_back(
            {QString::number(++k), stepText(step), QString::number(step.time1), QString::number(step.time2)});

    // For an empty test, these three readings become 0.
    const int rtMin = test.integer(QStringLiteral("RT Min"));
    const int rtMax = test.integer(QStringLiteral("RT Max"));
    const int rtAve = test.integer(QStringLiteral("RT Ave"));
    analysis.minimumCaption =
        options.chart.floor == ChartFloor::RtMin ? QStringLiteral("Min") : QStringLiteral("  0");
    analysis.heatMap = buildHeatMap(test, options.heat);
    analysis.heatImage = renderHeatMap(analysis.heatMap, options.heat);
    analysis.series = buildRtSeries(test, options.chart.miss);
    analysis.distribution = buildHistogram(analysis.series);
    analysis.timeChart = renderTimeChart(analysis.series, rtMin, rtMax, rtAve, options.chart);
    analysis.distributionChart = renderDistributionChart(analysis.series, rtMin, options.chart);
    // The time chart is marked as scaled only when there is at least one value and a nonzero
    // minimum. An empty test, or one whose RT Min reads 0, is drawn unscaled.
    const bool scaled = !analysis.series.empty() && rtMin != 0;
    analysis.timeFigure = timeChartFigure(analysis.timeChart, rtMin, rtMax, options.chart.floor, scaled);
    analysis.distributionFigure = distributionChartFigure(analysis.distributionChart);
    // The visual field is worked out from the same steps, converted by fieldTestOf. Its diagram
    // takes the RT range and the heat map's colours.
    analysis.field = analyseVisualField(fieldTestOf(test));
    analysis.fieldImage = renderFieldDiagram(analysis.field, rtMin, rtMax, options.heat);
    analysis.fieldLines = fieldLines(analysis.field);
    return analysis;
}

// Each step keeps q, l, its No-Go flag and both stored times. The mode and panel codes travel with
// the steps so that the field can read each reaction and place each light.
FieldTest fieldTestOf(const StoredTest& test) {
    FieldTest field;
    field.modeCode = test.modeCode;
    field.panelType = test.panelType;
    field.steps.reserve(test.steps.size());
    for (const TestStep& step : test.steps)
        field.steps.push_back({step.q, step.l, step.isNoGo(), step.time1, step.time2});
    return field;
}

} // namespace kez
