/*
 * Turns a batch's stored tests, in order, into report lines that ReportWriter writes at once as
 * padded text and as CSV. Test 0 gives the header, test 1 is skipped, tests 2 to 5 are the
 * measured proaction totals, and every later test is a reaction attempt. The attempts replay the
 * staircase: good and poor attempts are counted, and the interval moves by StepMs whenever either
 * count reaches RunsToDecide. The last test's decision prints the threshold instead of a new
 * interval.
 */
#include "testing_report.h"

#include "reaction_staircase.h"
#include "reports/export_files.h"
#include "settings/constants.h"

#include <cmath>

namespace kez {

namespace {

constexpr int LabelWidth = 27;
constexpr int FirstMeasurementIndex = 2;
constexpr int LastMeasurementIndex = 5;
constexpr int MeasurementRuns = 4;

// Panel types 1 and 2 have their own names; any other value, 0 included, is reported as KEZ80.
QString panelName(int panelType) {
    return panelType == 1   ? QStringLiteral("KEZ32P")
           : panelType == 2 ? QStringLiteral("KEZ32L")
                            : QStringLiteral("KEZ80");
}

class ReportWriter {
public:
    explicit ReportWriter(const QString& separator) : m_csv(separator) {}

    // A labelled value: the CSV label and the aligned label differ in places.
    void add(const QString& csvLabel, const QString& textLabel, const QString& value,
             const QString& unit = {}) {
        // The unit is appended only to the text line, so the CSV line holds the label and the bare
        // value.
        m_csv.addLine({csvLabel, value});
        m_text << textLabel.leftJustified(LabelWidth) + value + unit;
    }
    void add(const QString& label, const QString& value) { add(label, label, value); }
    // An empty string goes through addRawLine rather than addLine.
    void csvOnly(const QString& line) {
        if (line.isEmpty())
            m_csv.addRawLine(QString());
        else
            m_csv.addLine({line});
    }

    QStringList text() const { return m_text; }
    QString csv() const { return m_csv.text(); }

private:
    CsvDocument m_csv;
    QStringList m_text;
};

} // namespace

int attemptPercent(double goHitsPercent) {
    return static_cast<int>(std::floor(goHitsPercent));
}

TestingReport buildTestingReport(const QString& clientName, const std::vector<BatchTest>& tests,
                                 const QString& separator) {
    TestingReport report;
    ReportWriter out(separator);
    const int count = static_cast<int>(tests.size());
    int lights = 0;
    int total = 0;
    int interval = 0;
    int attempt = 1;
    int good = 0;
    int poor = 0;
    int threshold = 0;
    const QString ms = QStringLiteral(" ms");
    for (int i = 0; i < count; ++i) {
        const BatchTest& test = tests[static_cast<std::size_t>(i)];
        // The header takes its client id, light count, panel, admin id and time from the first
        // stored test.
        if (i == 0) {
            lights = test.lightCount;
            report.clientId = test.clientId;
            out.csvOnly(QStringLiteral("Testing report exported from database using ") + VersionText);
            out.csvOnly(QString());
            out.add(QStringLiteral("Client:"), clientName);
            out.add(QStringLiteral("ClientID:"), QString::number(test.clientId));
            out.add(QStringLiteral("Lights:"), QString::number(lights));
            out.add(QStringLiteral("Panel:"), panelName(test.panelType));
            out.add(QStringLiteral("AdminID:"), test.adminId);
            out.add(QStringLiteral("DateTime:"), test.dateTime);
            continue;
        }
        if (i < FirstMeasurementIndex)
            continue; // the second trial run
        if (i <= LastMeasurementIndex) {
            // Tests 2 to 5 are labelled Measurement 1 to 4.
            const int m = i - 1;
            const QString measurement = QStringLiteral("Measurement %1 RT Total").arg(m);
            out.add(measurement + QStringLiteral(" (ms):"), measurement + QLatin1Char(':'),
                    QString::number(test.rtTotal), ms);
            total += test.rtTotal;
            if (i == LastMeasurementIndex) {
                // Integer average: totals 12000, 11600, 11200 and 10800 give 45600 / 4 = 11400, so
                // with 20 lights the interval is 570, and a light count of 0 gives an interval of
                // 0.
                const int average = total / MeasurementRuns;
                out.add(QStringLiteral("Ave RT Total for %1 lights (ms):").arg(lights),
                        QStringLiteral("Ave RT Total (%1 lights):").arg(lights), QString::number(average),
                        ms);
                interval = lights > 0 ? average / lights : 0;
                out.add(QStringLiteral("TI Fixed set to (ms):"), QStringLiteral("TI Fixed set to:"),
                        QString::number(interval), ms);
            }
            continue;
        }
        // Attempts are numbered from 1 within each block.
        const int p = attemptPercent(test.goHitsPercent);
        out.add(QStringLiteral("Attempt %1 (%):").arg(attempt), QStringLiteral("Attempt %1:").arg(attempt),
                QString::number(p), QStringLiteral(" %"));
        if (p < ReactionStaircase::PassPercent)
            ++poor;
        else
            ++good;
        ++attempt;
        if (good < ReactionStaircase::RunsToDecide && poor < ReactionStaircase::RunsToDecide)
            continue;
        // A good block records its interval as the threshold and lowers the interval by StepMs. A
        // poor block raises it and leaves the threshold as it was, which stays 0 if no block was
        // good.
        if (good >= ReactionStaircase::RunsToDecide) {
            threshold = interval;
            interval -= ReactionStaircase::StepMs;
        } else {
            interval += ReactionStaircase::StepMs;
        }
        attempt = 1;
        good = poor = 0;
        // Only a decision on the last test prints the threshold; a block still undecided at the
        // last test prints neither line.
        if (i < count - 1)
            out.add(QStringLiteral("TI Fixed set to (ms):"), QStringLiteral("TI Fixed set to:"),
                    QString::number(interval), ms);
        else
            out.add(QStringLiteral("Reaction time threshold (ms):"),
                    QStringLiteral("Reaction time threshold:"), QString::number(threshold), ms);
    }
    report.textLines = out.text();
    report.csvText = out.csv();
    return report;
}

// ExportFileNaming 1 puts the name first and any other value puts the id first, so client 7, batch
// 3 and naming 0 give "ClientID-7 <name> BatchID-3".
QString testingReportFileName(int exportFileNaming, int clientId, const QString& clientName, int batchId) {
    const QString id = QStringLiteral("ClientID-%1").arg(clientId);
    const QString batch = QStringLiteral("BatchID-%1").arg(batchId);
    return safeFileName(exportFileNaming == 1
                            ? clientName + QLatin1Char(' ') + id + QLatin1Char(' ') + batch
                            : id + QLatin1Char(' ') + clientName + QLatin1Char(' ') + batch);
}

} // namespace kez
