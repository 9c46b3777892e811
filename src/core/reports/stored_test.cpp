/*
 * Reads one stored test in two statements on one QSqlQuery. The first is the summary row: its
 * columns are aliased to the results list's headings and kept in a hash by heading, with the mode,
 * panel and creation codes taken out into fields of their own. The second reads the result rows in
 * id order as steps. A failing statement returns an empty optional and writes execBound's text
 * into the optional error string. The last-id and neighbour lookups return 0 for "none", so a
 * caller can step through a client's tests by id.
 */
#include "reports/stored_test.h"

#include "data/bound_statement.h"
#include "data/sql_dialect.h"
#include "data/test_mode.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kez {

namespace {

// Not headings of the results list: the codes the analysis reads the steps by.
constexpr const char* ModeCodeColumn = "ModeCode";
// These three aliases are removed from the cells after the read, so the hash holds only headings a
// person reads.
constexpr const char* PanelCodeColumn = "PanelCode";
constexpr const char* CreatedColumn = "Created";

// The summary columns of the results list, with the same headings, so that a test reads the
// same here as in the list it was opened from; then the codes.
QString summarySelect(const SqlDialect& dialect) {
    // Each heading is quoted by the dialect's own alias form, so headings with spaces or signs
    // such as "#Lights" and "Hits Go%" stay usable as column names.
    auto as = [&](const char* heading) {
        return QStringLiteral(" as ") + dialect.alias(QString::fromUtf8(heading));
    };
    // The hit rates are rounded to three places and the intensity is multiplied by ten in the
    // statement itself. The colour and panel codes become words through case expressions. The id
    // is the single bound value at the end.
    return QStringLiteral("select ") + dialect.dateTimeOfSeconds(QStringLiteral("test_CREATION")) +
           as("DateTime") + QStringLiteral(", clients.client_FIRSTNAME ||' '|| client_LASTNAME") +
           as("Client") + QStringLiteral(", tests.client_UNID") + as("ClientID") +
           QStringLiteral(", test_UNID") + as("TestID") + QStringLiteral(", tests.batch_UNID") +
           as("BatchID") + QStringLiteral(", protocol_UNID") + as("ProtoID") +
           QStringLiteral(", protocol_TYPE_NAME") + as("Test Mode") +
           QStringLiteral(", tests.test_LIGHT_COUNT") + as("#Lights") +
           QStringLiteral(", case when tests.test_PROTOCOL_MOD = 1 then 'Yes' else 'No' end") +
           as("Proto Mod") + QStringLiteral(", tests.test_INTERVAL") + as("TI Fixed") +
           QStringLiteral(", tests.test_RAND_MIN") + as("TI Rnd Min") +
           QStringLiteral(", tests.test_RAND_MAX") + as("TI Rnd Max") +
           QStringLiteral(", tests.test_RT_MIN") + as("RT Min") + QStringLiteral(", tests.test_RT_MAX") +
           as("RT Max") + QStringLiteral(", tests.test_RT_AVE") + as("RT Ave") +
           QStringLiteral(", tests.test_RT_TOTAL") + as("RT Total") + QStringLiteral(", ") +
           dialect.roundTo(QStringLiteral("tests.test_RT_GOHITS"), 3) + as("Hits Go%") +
           QStringLiteral(", ") + dialect.roundTo(QStringLiteral("tests.test_RT_NOGOHITS"), 3) +
           as("Hits NG%") + QStringLiteral(", tests.test_ADJACENCY_X") + as("AdjX") +
           QStringLiteral(", tests.test_ADJACENCY_Y") + as("AdjY") +
           QStringLiteral(", tests.test_INTENSITY * 10") + as("Intensity%") +
           QStringLiteral(
               ", case when tests.test_GO_COLOUR = 0 then 'Red' when tests.test_GO_COLOUR = 1 then "
               "'Green' when tests.test_GO_COLOUR = 2 then 'Blue' when tests.test_GO_COLOUR = 3 then "
               "'G1' when tests.test_GO_COLOUR = 4 then 'G2' end") +
           as("Go Col") +
           QStringLiteral(
               ", case when tests.test_NOGO_COLOUR = 0 then 'Red' when tests.test_NOGO_COLOUR = 1 then "
               "'Green' when tests.test_NOGO_COLOUR = 2 then 'Blue' when tests.test_NOGO_COLOUR = 3 "
               "then 'N1' when tests.test_NOGO_COLOUR = 4 then 'N2' end") +
           as("NG Col") + QStringLiteral(", tests.test_GO_CUSTOM1") + as("RGB G1") +
           QStringLiteral(", tests.test_GO_CUSTOM2") + as("RGB G2") +
           QStringLiteral(", tests.test_NOGO_CUSTOM1") + as("RGB N1") +
           QStringLiteral(", tests.test_NOGO_CUSTOM2") + as("RGB N2") +
           QStringLiteral(
               ", case when tests.test_PANEL_TYPE = 0 then 'KEZ80' when tests.test_PANEL_TYPE = 1 then "
               "'KEZ32P' when tests.test_PANEL_TYPE = 2 then 'KEZ32L' end") +
           as("Panel") + QStringLiteral(", test_COMMENT") + as("Comment") +
           QStringLiteral(", tests.test_TYPE") + as(ModeCodeColumn) + QStringLiteral(", tests.test_PANEL_TYPE") +
           as(PanelCodeColumn) + QStringLiteral(", tests.test_CREATION") + as(CreatedColumn) +
           QStringLiteral(
               " from tests, protocoltypes, clients where tests.test_TYPE = protocoltypes.protocol_TYPE "
               "and clients.client_UNID = tests.client_UNID and tests.test_UNID = ?;");
}

// The error pointer may be null, and then the text is dropped.
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

} // namespace

// The stored time chosen as the reaction depends on the test's mode code, so every step is read
// through the test that owns it.
int StoredTest::reactionTime(const TestStep& step) const {
    return reactionTimeOf(modeCode, step.time1, step.time2);
}

// The static list is built on the first call and shared by reference afterwards. It holds 27
// headings and leaves out "Client" and "Comment", which the analysis shows elsewhere. ProtoID
// comes before BatchID here, though the select writes them the other way round.
const QStringList& dataPanelHeadings() {
    static const QStringList headings{
        QStringLiteral("DateTime"),   QStringLiteral("ClientID"),   QStringLiteral("TestID"),
        QStringLiteral("ProtoID"),    QStringLiteral("BatchID"),    QStringLiteral("Test Mode"),
        QStringLiteral("#Lights"),    QStringLiteral("Proto Mod"),  QStringLiteral("TI Fixed"),
        QStringLiteral("TI Rnd Min"), QStringLiteral("TI Rnd Max"), QStringLiteral("RT Min"),
        QStringLiteral("RT Max"),     QStringLiteral("RT Ave"),     QStringLiteral("RT Total"),
        QStringLiteral("Hits Go%"),   QStringLiteral("Hits NG%"),   QStringLiteral("AdjX"),
        QStringLiteral("AdjY"),       QStringLiteral("Intensity%"), QStringLiteral("Go Col"),
        QStringLiteral("NG Col"),     QStringLiteral("RGB G1"),     QStringLiteral("RGB G2"),
        QStringLiteral("RGB N1"),     QStringLiteral("RGB N2"),     QStringLiteral("Panel")};
    return headings;
}

// The id is set before any query runs, so a test that is not found still carries the id it was
// asked for.
std::optional<StoredTest> StoredTestReader::read(qint64 testId, QString* error) const {
    StoredTest test;
    test.testId = testId;
    QSqlQuery query(m_db);
    // The rows are read once, front to back, so the query need not keep them for scrolling back.
    query.setForwardOnly(true);
    QString failure = execBound(query, {summarySelect(SqlDialect::of(m_db)), {testId}});
    if (!failure.isEmpty()) {
        setError(error, failure);
        return std::nullopt;
    }
    // When no row matches, found stays false and the cells stay empty. The steps are still read,
    // and the test is returned without an error.
    if (query.next()) {
        test.found = true;
        // Every column, the three codes included, goes in under its alias; the codes are taken out
        // next.
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            test.cells.insert(record.fieldName(i), query.value(i).toString());
        // take() removes the code from the hash and returns it. A code missing from the row, or
        // one that is not a number, becomes 0.
        test.modeCode = test.cells.take(QString::fromLatin1(ModeCodeColumn)).toInt();
        test.panelType = test.cells.take(QString::fromLatin1(PanelCodeColumn)).toInt();
        test.created = test.cells.take(QString::fromLatin1(CreatedColumn)).toLongLong();
    }
    // The first statement's result is released before the same query object runs the second
    // statement.
    query.finish();

    // Ordering by the result id gives the steps in the order they were stored. Each row fills a
    // TestStep in field order: aux, q, l, time1, time2.
    failure =
        execBound(query, {QStringLiteral("select result_AUX, result_Q, result_L, result_TIME1, result_TIME2 "
                                         "from results where test_UNID = ? order by result_UNID;"),
                          {testId}});
    if (!failure.isEmpty()) {
        setError(error, failure);
        return std::nullopt;
    }
    while (query.next())
        test.steps.push_back({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(),
                              query.value(3).toInt(), query.value(4).toInt()});
    // An empty step list is not an error: a test with no result rows returns with no steps.
    return test;
}

// The dialect supplies the statement for the highest id of the tests table. No row, or no id,
// reads as 0.
std::optional<qint64> StoredTestReader::lastTestId(QString* error) const {
    QSqlQuery query(m_db);
    const QString failure = execBound(
        query, {SqlDialect::of(m_db).lastIdQuery(QStringLiteral("tests"), QStringLiteral("test_UNID")), {}});
    if (!failure.isEmpty()) {
        setError(error, failure);
        return std::nullopt;
    }
    // A statement that succeeds but returns no row yields 0, which is kept apart from failure, the
    // empty optional.
    return query.next() ? query.value(0).toLongLong() : 0;
}

std::optional<qint64> StoredTestReader::nextTestOfClient(qint64 clientId, qint64 testId,
                                                         QString* error) const {
    return neighbourOfClient(clientId, testId, true, error);
}

std::optional<qint64> StoredTestReader::previousTestOfClient(qint64 clientId, qint64 testId,
                                                             QString* error) const {
    return neighbourOfClient(clientId, testId, false, error);
}

// Forward takes the smallest of the client's ids above testId, backward the largest below it. For
// example, with ids 3, 7 and 12, id 7 gives 12 forward and 3 backward, while id 12 gives 0
// forward.
std::optional<qint64> StoredTestReader::neighbourOfClient(qint64 clientId, qint64 testId, bool forward,
                                                          QString* error) const {
    const QString sql =
        forward ? QStringLiteral("select test_UNID from tests where client_UNID = ? and test_UNID > ? "
                                 "order by test_UNID LIMIT 1;")
                : QStringLiteral("select test_UNID from tests where client_UNID = ? and test_UNID < ? "
                                 "ORDER BY test_UNID DESC LIMIT 1;");
    QSqlQuery query(m_db);
    const QString failure = execBound(query, {sql, {clientId, testId}});
    if (!failure.isEmpty()) {
        setError(error, failure);
        return std::nullopt;
    }
    // 0 marks the client's first or last test, so callers stop stepping there.
    return query.next() ? query.value(0).toLongLong() : 0;
}

} // namespace kez
