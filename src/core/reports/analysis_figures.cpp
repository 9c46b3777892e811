/*
 * Flattens one TestAnalysis, together with the options it was worked out with, into a single
 * QJsonObject with fixed keys, tagged with AnalysisFiguresFormat. The heat statistic becomes a
 * word, each shown heat-map cell becomes a light object, and the series and histogram become plain
 * number arrays. The visual-field part is handed to visualFieldJson.
 */
#include "reports/analysis_figures.h"

#include "data/test_mode.h"
#include "insights/visual_field_json.h"

#include <QJsonArray>

namespace kez {

namespace {

QString statisticName(HeatStatistic statistic) {
    switch (statistic) {
    case HeatStatistic::Lowest:
        return QStringLiteral("lowest");
    case HeatStatistic::Highest:
        return QStringLiteral("highest");
    case HeatStatistic::Average:
        // Average, and any value outside the three named cases, reaches the "average" return after
        // the switch.
        break;
    }
    return QStringLiteral("average");
}

QJsonArray lightsOf(const HeatMap& map) {
    QJsonArray lights;
    for (const HeatCell& cell : map.cells) {
        // Cells that are not shown are skipped, so the array can hold fewer lights than the map
        // has cells.
        if (!cell.shown)
            continue;
        // The statistic as the light shows it: an average is kept as a sum over `count`.
        const int value = cell.count > 0 ? cell.value / cell.count : 0;
        lights.append(QJsonObject{{QStringLiteral("q"), cell.q},
                                  {QStringLiteral("l"), cell.l},
                                  {QStringLiteral("value"), value},
                                  {QStringLiteral("count"), cell.count},
                                  {QStringLiteral("colour"), cell.colour.name()}});
    }
    return lights;
}

// Accepts any range of ints; it is used for both the series vector and the histogram's fixed
// array.
template <typename Values>
QJsonArray numbers(const Values& values) {
    QJsonArray array;
    for (const int v : values)
        array.append(v);
    return array;
}

} // namespace

QJsonObject analysisFigures(const TestAnalysis& analysis, const AnalysisOptions& options) {
    const StoredTest& test = analysis.test;
    // Any column other than Time1 is reported as "time2".
    const bool time1 = reactionTimeColumn(test.modeCode) == StepTimeColumn::Time1;
    return QJsonObject{
        {QStringLiteral("format"), QString::fromLatin1(AnalysisFiguresFormat)},
        {QStringLiteral("test_UNID"), test.testId},
        {QStringLiteral("mode"), test.modeCode},
        {QStringLiteral("mode_name"), test.cell(QStringLiteral("Test Mode"))},
        {QStringLiteral("reaction_time"), time1 ? QStringLiteral("time1") : QStringLiteral("time2")},
        {QStringLiteral("statistic"), statisticName(options.heat.statistic)},
        {QStringLiteral("miss_as"),
         options.chart.miss == MissValue::RtMax ? QStringLiteral("rt_max") : QStringLiteral("rt_ave")},
        {QStringLiteral("rt_min"), test.integer(QStringLiteral("RT Min"))},
        {QStringLiteral("rt_max"), test.integer(QStringLiteral("RT Max"))},
        {QStringLiteral("rt_ave"), test.integer(QStringLiteral("RT Ave"))},
        {QStringLiteral("lights"), lightsOf(analysis.heatMap)},
        {QStringLiteral("series"), numbers(analysis.series)},
        {QStringLiteral("distribution"),
         QJsonObject{{QStringLiteral("bin_ms"), 4}, {QStringLiteral("counts"), numbers(analysis.distribution)}}},
        {QStringLiteral("field"), visualFieldJson(analysis.field)},
    };
}

} // namespace kez
