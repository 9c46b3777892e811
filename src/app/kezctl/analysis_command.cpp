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
    CommandLine line =
        CommandLine::read(args, {{CommandOption::value("--test"), CommandOption::value("--out"),
                                  CommandOption::value("--statistic"), CommandOption::value("--miss"),
                                  CommandOption::flag("--json"), CommandOption::flag("--blur"),
                                  CommandOption::flag("--no-overlay"), rootOption()}});
    const QString out = line.value(QStringLiteral("--out"));
    const bool json = line.has(QStringLiteral("--json"));
    // --json writes text: a picture's name for it is a mistake, never a PNG full of JSON.
    if (json && (out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ||
                 out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)))
        line.refuseTogether(QStringLiteral("--json"), QStringLiteral("--out"),
                            QStringLiteral("--json writes the figures as text, not into %1").arg(out));
    if (const auto code = answeredEarly(line, "analysis", Usage))
        return *code;
    const QString testText = line.value(QStringLiteral("--test"));
    const QString statisticText = line.has(QStringLiteral("--statistic"))
                                      ? line.value(QStringLiteral("--statistic"))
                                      : QStringLiteral("average");
    const QString missText =
        line.has(QStringLiteral("--miss")) ? line.value(QStringLiteral("--miss")) : QStringLiteral("max");
    const QString root = line.value(QStringLiteral("--root"));
    AnalysisOptions options;
    options.heat.blur = line.has(QStringLiteral("--blur"));
    options.heat.overlay = !line.has(QStringLiteral("--no-overlay"));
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
