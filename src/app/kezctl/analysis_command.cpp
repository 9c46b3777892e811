// kezctl analysis --test ID --out FILE.png|FILE.pdf [--statistic average|lowest|highest]
//                 [--miss max|ave] [--blur] [--no-overlay] [--root DIR]
// kezctl analysis --test ID --json [--out FILE] [--statistic ...] [--miss max|ave] [--root DIR]
// The visual analysis page of a stored test without a window, as the trainer prints it (with the
// test's change against its baseline and its place among the clinic's clients), or the figures it
// is drawn from as JSON.

#include "report_command_support.h"

#include "insights/change_reader.h"
#include "reports/analysis_figures.h"
#include "reports/change_statement.h"
#include "reports/csv_writer.h"
#include "reports/report_page.h"
#include "reports/stored_test.h"
#include "reports/test_analysis.h"

#include <QJsonDocument>

namespace analysis_command {

constexpr const char* Usage =
    "usage: kezctl analysis --test ID --out FILE.png|FILE.pdf [--statistic average|lowest|highest] "
    "[--miss max|ave] [--blur] [--no-overlay] [--root DIR]\n"
    "       kezctl analysis --test ID --json [--out FILE] [--statistic average|lowest|highest] "
    "[--miss max|ave] [--root DIR]";

// The figures to the standard output (checked once the command ends), or whole to the file.
int writeFigures(const QJsonObject& figures, const QString& out) {
    const QByteArray bytes = QJsonDocument(figures).toJson(QJsonDocument::Indented);
    if (out.isEmpty()) {
        kez::writeStandardOutput(bytes);
        return 0;
    }
    QString error;
    if (!kez::writeFileWhole(out, bytes, &error)) {
        kez::standardError() << "kezctl analysis: " << error << '\n';
        return 1;
    }
    kez::standardOutput() << "Wrote " << out << '\n';
    return 0;
}

int usageError(const QString& message) {
    kez::standardError() << "kezctl analysis: " << message << '\n' << Usage << '\n';
    return 2;
}

int analysis(const QStringList& args) {
    using namespace kez;
    QString testText, out, statisticText = QStringLiteral("average"), missText = QStringLiteral("max"), root;
    bool json = false;
    AnalysisOptions options;
    for (int i = 0; i < args.size(); ++i) {
        bool missing = false;
        if (takeOption(args, i, QStringLiteral("--test"), &testText, &missing) ||
            takeOption(args, i, QStringLiteral("--out"), &out, &missing) ||
            takeOption(args, i, QStringLiteral("--statistic"), &statisticText, &missing) ||
            takeOption(args, i, QStringLiteral("--miss"), &missText, &missing) ||
            takeOption(args, i, QStringLiteral("--root"), &root, &missing)) {
            if (missing)
                return usageError(QStringLiteral("%1 needs a value").arg(args[i]));
        } else if (args[i] == QLatin1String("--json")) {
            json = true;
        } else if (args[i] == QLatin1String("--blur")) {
            options.heat.blur = true;
        } else if (args[i] == QLatin1String("--no-overlay")) {
            options.heat.overlay = false;
        } else if (args[i] == QLatin1String("--help") || args[i] == QLatin1String("-h")) {
            standardOutput() << Usage << '\n';
            return 0;
        } else {
            return usageError(QStringLiteral("unknown argument '%1'").arg(args[i]));
        }
    }
    bool ok = false;
    const qint64 testId = testText.toLongLong(&ok);
    if (!ok || testId < 1)
        return usageError(QStringLiteral("--test needs a test id (a whole number from 1)"));
    if (!json && !out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) &&
        !out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return usageError(QStringLiteral("--out needs a file name ending in .png or .pdf (or give --json)"));
    const QStringList statistics{QStringLiteral("average"), QStringLiteral("lowest"),
                                 QStringLiteral("highest")};
    const int statistic = statistics.indexOf(statisticText.toLower());
    if (statistic < 0)
        return usageError(
            QStringLiteral("--statistic is average, lowest or highest, not '%1'").arg(statisticText));
    options.heat.statistic = HeatStatistic(statistic);
    if (missText.toLower() == QLatin1String("ave"))
        options.chart.miss = MissValue::RtAve;
    else if (missText.toLower() != QLatin1String("max"))
        return usageError(QStringLiteral("--miss is max or ave (RT Max or RT Ave), not '%1'").arg(missText));

    const auto context =
        openReportContext(QStringLiteral("analysis"), root, QStringLiteral("kezctl-analysis"));
    if (!context)
        return 1;
    QString error;
    const auto test = StoredTestReader(context->db).read(testId, &error);
    if (!test) {
        standardError() << "kezctl analysis: " << error << '\n';
        return 1;
    }
    if (!test->found) {
        standardError() << "kezctl analysis: there is no test " << testId << " in "
                        << context->root.databaseFile() << '\n';
        return 1;
    }
    TestAnalysis analysis = analyseTest(*test, options);
    if (json)
        return writeFigures(analysisFigures(analysis, options), out);
    // The page states the test's standing as the window's printout does: its change against its
    // series' baseline and its place among the clinic's clients.
    const auto standing = ChangeReader(context->db).standing(testId, {}, &error);
    if (!standing) {
        standardError() << "kezctl analysis: " << error << '\n';
        return 1;
    }
    analysis.standingLines = standingLines(*standing);
    const QImage page = renderAnalysisPage(analysis, options.heat.statistic);
    return writeReport(QStringLiteral("analysis"), page, AnalysisPageTitle, out, context->settings);
}

KEZ_SUBCOMMAND("analysis", "write the visual analysis of a stored test as PNG or PDF, or its figures as JSON",
               analysis);

} // namespace analysis_command
