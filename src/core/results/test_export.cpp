/*
 * Builds the per-test CSV export from the results window. exportFileName names the file from the
 * client and test ids, readTestSteps reads the stored administrator and the test's steps from the
 * database, and buildTestFile lays those steps out beside the grid row's cells. The result is the
 * file's bytes.
 */
#include "results/test_export.h"

#include "data/bound_statement.h"
#include "reports/csv_writer.h"
#include "reports/export_files.h"
#include "results/results_query.h"
#include "settings/constants.h"

#include <QCoreApplication>

namespace kez {

QString exportFileName(int namingChoice, const QString& clientId, const QString& client,
                       const QString& testId) {
    // Only choice 1 puts the client's name first. Any other value gives the ClientID-first form:
    // clientId "12", client "Demo" and testId "345" give "ClientID-12 Demo TestID-345".
    if (namingChoice == 1)
        return safeFileName(client + QStringLiteral(" ClientID-") + clientId + QStringLiteral(" TestID-") +
                            testId);
    return safeFileName(QStringLiteral("ClientID-") + clientId + QLatin1Char(' ') + client +
                        QStringLiteral(" TestID-") + testId);
}

std::optional<StoredTestSteps> readTestSteps(const QSqlDatabase& db, qint64 testId, QString* error) {
    // Sets *error only when a pointer was given. It returns no value, so each early return hands
    // the caller nullopt.
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (!db.isOpen())
        return fail(QCoreApplication::translate("kez::TestExport", "The database is not open."));
    StoredTestSteps stored;
    {
        QSqlQuery query(db);
        const QString failure = execBound(
            query, {QStringLiteral("select test_SPARE_INT from tests where test_UNID = ?"), {testId}});
        if (!failure.isEmpty())
            return fail(failure);
        // A test id with no row is a failure with a message, not a test with no steps.
        if (!query.next())
            return fail(QCoreApplication::translate("kez::TestExport", "Test %1 is not stored.").arg(testId));
        stored.adminId = query.value(0).toString();
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Ordering by result_UNID gives the steps in the order they were stored.
    const QString failure = execBound(
        query,
        {QStringLiteral("select result_AUX, result_Q, result_L, result_TIME1, result_TIME2 from results "
                        "where test_UNID = ? order by result_UNID"),
         {testId}});
    if (!failure.isEmpty())
        return fail(failure);
    while (query.next()) {
        // Only a result_AUX of 1 marks a no-go step; any other value counts as go.
        stored.steps.push_back(StepResult{query.value(0).toInt() == 1, query.value(1).toInt(),
                                          query.value(2).toInt(), query.value(3).toInt(),
                                          query.value(4).toInt()});
    }
    return stored;
}

QByteArray buildTestFile(const std::function<QString(const QString&)>& cell, const StoredTestSteps& stored,
                         const QString& separator) {
    CsvDocument file(separator);
    file.addLine({QStringLiteral("Test results exported from database using ") + VersionText});
    file.addRawLine(QString());
    file.addLine({QStringLiteral("AdminID"), stored.adminId});
    for (const QString& heading : standardResultHeadings())
        file.addLine({heading, cell(heading)});
    // An empty name and an empty value keep the light data at line 40.
    file.addLine({QString(), QString()});
    file.addRawLine(QString());
    file.addRawLine(QString());
    // A #Lights cell that is not a number reads as 0, which makes the end row 39. With 20 lights
    // it is 59.
    const int lights = cell(QStringLiteral("#Lights")).toInt();
    file.addLine({QStringLiteral("Light data starts @ row"), QStringLiteral("40")});
    file.addLine({QStringLiteral("Light data ends @ row"), QString::number(lights + 39)});
    file.addRawLine(QString());
    // This heading keeps its commas whatever the separator.
    file.addRawLine(QStringLiteral("Go/NG, Q, L, Time1, Time2"));
    // Writes one line per step, "N" or "G" first, joined by the chosen separator, even though the
    // heading above always uses commas.
    for (const StepResult& step : stored.steps) {
        file.addLine({step.noGo ? QStringLiteral("N") : QStringLiteral("G"), QString::number(step.q),
                      QString::number(step.l), QString::number(step.time1), QString::number(step.time2)});
    }
    return file.bytes();
}

} // namespace kez
