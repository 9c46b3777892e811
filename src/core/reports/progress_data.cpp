/*
 * Reads a client's stored tests for the progress report and looks up client and protocol names.
 * readProgressEntries runs two statements on one query object. The first lists the filtered tests
 * in test_UNID order and records each test's position. The second walks all of the client's
 * results and files each Go step into its test's histogram and step list by that position. Only
 * after both does it compute each test's left - right effect. Every reader gives nothing when a
 * statement fails, and writes the failure text into error when one is passed.
 */
#include "reports/progress_data.h"

#include "data/bound_statement.h"
#include "data/sql_dialect.h"
#include "data/test_mode.h"
#include "data/test_mode_filter.h"
#include "insights/visual_field.h"

#include <QHash>
#include <QSqlQuery>

namespace kez {

// Indexes a fixed list by the stored code: 0 gives "Proactive", 7 gives "Reactive Rand Go No-Go",
// and a code below 0 or above 7 gives an empty text.
QString modalityName(int mode) {
    static const QStringList names{QStringLiteral("Proactive"),
                                   QStringLiteral("Reactive"),
                                   QStringLiteral("Reactive Rand Time"),
                                   QStringLiteral("Proactive Simul Lights"),
                                   QStringLiteral("Reactive Simul Lights"),
                                   QStringLiteral("Reactive Rand Simult"),
                                   QStringLiteral("Reactive Go No-Go"),
                                   QStringLiteral("Reactive Rand Go No-Go")};
    return mode >= 0 && mode < names.size() ? names[mode] : QString();
}

std::optional<std::vector<ProgressEntry>> readProgressEntries(QSqlDatabase db, qint64 clientId,
                                                              int filterIndex, QString* error) {
    // The filter's condition is pasted between the client clause and the ordering, so its text has
    // to read well in that place.
    const QString condition = testModeFilterCondition(filterIndex);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QString failure = execBound(
        query,
        {QStringLiteral("select ") + SqlDialect::of(db).dateTimeOfSeconds(QStringLiteral("test_CREATION")) +
             QStringLiteral(" as DateTime, batch_UNID, test_UNID, "
                            "test_TYPE, test_LIGHT_COUNT, test_RT_AVE, test_RT_MAX, test_RT_MIN, "
                            "protocol_UNID, test_PANEL_TYPE from tests "
                            "where client_UNID = ? ") +
             condition + QStringLiteral("order by test_UNID;"),
         {clientId}});
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return std::nullopt;
    }
    std::vector<ProgressEntry> entries;
    std::vector<FieldTest> fields; // the Go steps of each entry for its left - right effect
    // Maps a test id to its index in entries, and so also in fields, which grows in step with
    // entries; the second statement finds each result's test through it.
    QHash<qint64, int> indexOfTest;
    while (query.next()) {
        ProgressEntry entry;
        entry.dateTime = query.value(0).toString();
        entry.batchId = query.value(1).toLongLong();
        entry.testId = query.value(2).toLongLong();
        entry.mode = query.value(3).toInt();
        entry.lightCount = query.value(4).toInt();
        entry.rtAve = query.value(5).toInt();
        entry.rtMax = query.value(6).toInt();
        entry.rtMin = query.value(7).toInt();
        // The tick is read from the RT max column, so a test whose maximum is stored as 0 starts
        // unticked.
        entry.show = query.value(6).toString() != QLatin1String("0");
        entry.protocolId = query.value(8).toLongLong();
        FieldTest field;
        field.modeCode = entry.mode;
        field.panelType = query.value(9).toInt();
        indexOfTest.insert(entry.testId, int(entries.size()));
        entries.push_back(entry);
        fields.push_back(std::move(field));
    }
    // Closes the first result set so the same query object can run the second statement.
    query.finish();

    // All the client's results in one pass rather than one statement per test.
    failure = execBound(
        query, {QStringLiteral(
                    "select results.test_UNID, result_AUX, result_TIME1, result_TIME2, result_Q, result_L "
                    "from results join tests on results.test_UNID = tests.test_UNID "
                    "where tests.client_UNID = ?;"),
                {clientId}});
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return std::nullopt;
    }
    while (query.next()) {
        // Results come in no stated order, so each one is placed by its test id and a single pass
        // fills every entry.
        const auto found = indexOfTest.constFind(query.value(0).toLongLong());
        if (found == indexOfTest.constEnd() || query.value(1).toInt() != 0)
            continue; // a test outside the filter, or a No-Go step
        ProgressEntry& entry = entries[*found];
        const int time1 = query.value(2).toInt();
        const int time2 = query.value(3).toInt();
        const int time = reactionTimeOf(entry.mode, time1, time2);
        // The bins are four milliseconds wide: a 283 ms time falls in bin 70. Times below 4 ms
        // fall in bin 0 and are not counted. Neither are negative times or any bin from
        // HistogramBins up.
        const int bin = time >> 2;
        if (bin > 0 && bin < HistogramBins)
            ++entry.histogram[bin];
        // The step keeps the result's Q and L columns and both raw times, which the field estimate
        // below reads per test.
        fields[*found].steps.push_back({query.value(4).toInt(), query.value(5).toInt(), false, time1, time2});
    }
    // This runs after the pass because a test's steps arrive scattered among other tests' results;
    // an entry without an estimate has no left - right figure.
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].leftRight = fieldLeftRightOf(fields[i]).estimate;
    return entries;
}

std::optional<QString> clientName(QSqlDatabase db, qint64 clientId, QString* error) {
    QSqlQuery query(db);
    const QString failure = execBound(
        query, {QStringLiteral(
                    "select client_FIRSTNAME ||' '|| client_LASTNAME from clients where client_UNID = ?;"),
                {clientId}});
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return std::nullopt;
    }
    // With no matching row, next() is false and the result is an empty text rather than nothing;
    // the SQL || joins the two names with a blank.
    return query.next() ? query.value(0).toString() : QString();
}

std::optional<QString> protocolName(QSqlDatabase db, qint64 protocolId, QString* error) {
    QSqlQuery query(db);
    const QString failure =
        execBound(query, {QStringLiteral("select protocol_NAME from protocols where protocol_UNID = ?;"),
                          {protocolId}});
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return std::nullopt;
    }
    // As in clientName, a missing protocol gives an empty text, and only a failed statement gives
    // nothing.
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace kez
