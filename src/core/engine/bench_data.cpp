#include "bench_data.h"

#include "data/database.h"
#include "data/protocol_parameters.h"
#include "data/sql_dialect.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace kez {

namespace {

QSqlDatabase connection(const QString& name) {
    return QSqlDatabase::database(name, false);
}

// An id typed or passed as text; ids are whole numbers, anything else matches no row.
std::optional<qint64> idOf(const QString& text) {
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// Runs a select of one bound id. False, with SQLite's text in *error, when it fails.
bool selectById(QSqlQuery& query, const QString& sql, qint64 id, QString* error) {
    // A statement SQLite cannot prepare (a missing table, a file that is not a database) must
    // report SQLite's reason, not the bind error an exec() of the unprepared query would give.
    if (query.prepare(sql)) {
        query.addBindValue(id);
        if (query.exec())
            return true;
    }
    if (error)
        *error = databaseErrorText(query.lastError());
    return false;
}

int intField(const QSqlQuery& query, const char* name) {
    return query.value(QLatin1String(name)).toInt();
}

// The test stored earlier under the kept test's identity, if any (inside the save's transaction,
// so two programs storing the same kept file cannot both find none and both store it).
std::optional<qint64> storedKeptTest(QSqlDatabase db, const QString& keptId, QString* error) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select test_UNID from kept_tests where kept_ID = ?"));
    query.addBindValue(keptId);
    if (!query.exec()) {
        *error = QCoreApplication::translate(
                     "kez::SqlBenchData", "The table of kept tests cannot be read (a server installed before "
                                          "it existed gets it with kezctl install-db --server): %1")
                     .arg(databaseFailureText(db, query.lastError()));
        return std::nullopt;
    }
    return query.next() ? std::optional<qint64>(query.value(0).toLongLong()) : std::optional<qint64>(0);
}

bool recordKeptTest(QSqlDatabase db, const QString& keptId, qint64 testId, QString* error) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into kept_tests values (?, ?)"));
    query.addBindValue(keptId);
    query.addBindValue(testId);
    if (query.exec())
        return true;
    *error = databaseFailureText(db, query.lastError());
    return false;
}

// A test run on the touch board: what the board gathered, in the save's transaction.
bool recordTouchBoardTest(QSqlDatabase db, const TouchBoardRecord& record, qint64 testId, QString* error) {
    QSqlQuery query(db);
    if (query.prepare(QStringLiteral("insert into touch_board_tests values (?, ?, ?, ?, ?, ?, ?)"))) {
        for (const QVariant& value :
             {QVariant(testId), QVariant(record.displayDelayMs), QVariant(record.strayTouches),
              QVariant(record.framesMeasured), QVariant(record.lightLagMs.median),
              QVariant(record.lightLagMs.p99), QVariant(record.lightLagMs.max)})
            query.addBindValue(value);
        if (query.exec())
            return true;
    }
    *error = QCoreApplication::translate("kez::SqlBenchData",
                                         "The touch board's record of the test cannot be stored (a server "
                                         "installed before it existed gets its table with kezctl install-db "
                                         "--server): %1")
                 .arg(query.lastError().text());
    return false;
}

} // namespace

std::optional<ProtocolRecord> SqlBenchData::readProtocol(const QString& protocolId, QString* error) {
    const auto id = idOf(protocolId);
    if (!id)
        return std::nullopt;
    QSqlQuery query(connection(m_connectionName));
    if (!selectById(query, QStringLiteral("select * from protocols where protocol_UNID = ?;"), *id, error) ||
        !query.next())
        return std::nullopt;
    ProtocolRecord record;
    record.name = query.value(QStringLiteral("protocol_NAME")).toString();
    static_cast<ProtocolParameters&>(record) = protocolParametersFrom(query.record());
    record.panelType = intField(query, "protocol_PANEL_TYPE");
    query.finish();

    QSqlQuery lights(connection(m_connectionName));
    if (!selectById(lights,
                    QStringLiteral("select * from lights where protocol_UNID = ? order by light_UNID;"), *id,
                    error))
        return std::nullopt;
    while (lights.next())
        record.steps.push_back(ProtocolLight{intField(lights, "light_AUX") != 0, intField(lights, "light_Q"),
                                             intField(lights, "light_L")});
    return record;
}

std::optional<QString> SqlBenchData::readClientName(const QString& clientId, QString* error) {
    const auto id = idOf(clientId);
    if (!id)
        return std::nullopt;
    QSqlQuery query(connection(m_connectionName));
    if (!selectById(query, QStringLiteral("select * from clients where client_UNID = ?;"), *id, error) ||
        !query.next())
        return std::nullopt;
    return query.value(QStringLiteral("client_FIRSTNAME")).toString() + QLatin1Char(' ') +
           query.value(QStringLiteral("client_LASTNAME")).toString();
}

std::optional<bool> SqlBenchData::batchExists(int batchId, QString* error) {
    QSqlQuery query(connection(m_connectionName));
    if (!selectById(query, QStringLiteral("select batch_UNID from batch where batch_UNID = ?;"), batchId,
                    error))
        return std::nullopt;
    return query.next();
}

std::optional<qint64> SqlBenchData::storedTestCount(const QString& clientId, const QString& protocolId,
                                                    QString* error) {
    QSqlQuery query(connection(m_connectionName));
    query.prepare(QStringLiteral("select count(*) from tests where client_UNID = ? and protocol_UNID = ?"));
    query.addBindValue(clientId.toLongLong());
    query.addBindValue(protocolId.toLongLong());
    if (!query.exec() || !query.next()) {
        if (error)
            *error = databaseErrorText(query.lastError());
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

SaveOutcome SqlBenchData::saveTest(const CompletedTest& test, qint64 creationSeconds) {
    SaveOutcome outcome;
    QSqlDatabase db = connection(m_connectionName);
    // A server connection the driver closed when its server went away is opened again.
    if (!db.isOpen() && !reconnectServer(db)) {
        outcome.error = QCoreApplication::translate("kez::SqlBenchData", "The database is not open.");
        return outcome;
    }
    // The statements outlive the transaction: a refused statement's transaction is rolled back
    // before its prepared statement is freed (the server frees nothing inside an aborted one).
    QSqlQuery insertTest(db);
    QSqlQuery insertResult(db);
    QSqlQuery recordStation(db);
    Transaction transaction(db);
    if (!transaction.started()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    if (!test.keptId.isEmpty()) {
        const auto stored = storedKeptTest(db, test.keptId, &outcome.error);
        if (!stored)
            return outcome;
        if (*stored > 0) {
            outcome.saved = true;
            outcome.alreadyStored = true;
            outcome.testId = int(*stored);
            return outcome;
        }
    }
    // Ids held as text on the bench go in as numbers, so comparisons on them stay numeric.
    auto idValue = [](const QString& text) -> QVariant {
        const auto id = idOf(text);
        return id ? QVariant(*id) : QVariant(text);
    };
    QVariantList values = {
        test.batchId,
        idValue(test.clientId),
        idValue(test.protocolId),
        test.panelType,
        creationSeconds,
        test.mode,
        // No comment is stored as '', the same as a comment deleted later, never as NULL.
        test.comment.isNull() ? QVariant(QStringLiteral("")) : QVariant(test.comment),
    };
    values += timingAndLookValues(test);
    values += QVariantList{
        test.lightCount,
        test.summary.minimum,
        test.summary.average,
        test.summary.maximum,
        test.summary.total,
        0.0,
        static_cast<double>(test.summary.goHits),
        static_cast<double>(test.summary.noGoHits),
        test.protocolModified ? 1 : 0,
        idValue(test.adminId),
        0,
    };
    const SqlDialect dialect = SqlDialect::of(db);
    if (!insertTest.prepare(
            dialect.insertWithNewId(QStringLiteral("tests"), QStringLiteral("test_UNID"), 30))) {
        outcome.error = databaseFailureText(db, insertTest.lastError());
        return outcome;
    }
    for (const QVariant& value : values)
        insertTest.addBindValue(value);
    if (!insertTest.exec()) {
        outcome.error = databaseFailureText(db, insertTest.lastError());
        outcome.refused = dialect.refusesValues(insertTest.lastError());
        return outcome;
    }
    const qint64 testId = dialect.insertedId(insertTest);

    if (!insertResult.prepare(
            dialect.insertWithNewId(QStringLiteral("results"), QStringLiteral("result_UNID"), 6))) {
        outcome.error = databaseFailureText(db, insertResult.lastError());
        return outcome;
    }
    for (const StepResult& result : test.results) {
        insertResult.addBindValue(testId);
        insertResult.addBindValue(result.noGo ? 1 : 0);
        insertResult.addBindValue(result.q);
        insertResult.addBindValue(result.l);
        insertResult.addBindValue(result.time1);
        insertResult.addBindValue(result.time2);
        if (!insertResult.exec()) {
            outcome.error = databaseFailureText(db, insertResult.lastError());
            outcome.refused = dialect.refusesValues(insertResult.lastError());
            return outcome;
        }
    }
    // On a server shared by several stations, which station stored the test, in the same
    // transaction (SQLite: the file is the station's own, and there is nothing to record).
    if (const QString station = dialect.recordStation(); !station.isEmpty()) {
        if (!recordStation.prepare(station)) {
            outcome.error = databaseFailureText(db, recordStation.lastError());
            return outcome;
        }
        recordStation.addBindValue(testId);
        if (!recordStation.exec()) {
            outcome.error = databaseFailureText(db, recordStation.lastError());
            return outcome;
        }
    }
    if (!test.keptId.isEmpty() && !recordKeptTest(db, test.keptId, testId, &outcome.error))
        return outcome;
    if (test.touchBoard && !recordTouchBoardTest(db, *test.touchBoard, testId, &outcome.error))
        return outcome;
    if (!transaction.commit()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    outcome.saved = true;
    outcome.testId = testId;
    return outcome;
}

} // namespace kez
