/*
 * Copies a station's file into the server database inside one repeatable-read transaction, giving
 * every copied row a new server id and rewriting the references to it. migrateToServer opens the
 * file and the server, and Migration::run checks the installation and earlier migrations, records
 * the file, and seeds and follows ids. It then copies the reference tables, clients, protocols,
 * lights, batches, tests with their side tables, and results, in that order, so each table's
 * references are mapped before it. Row counts taken before and after must balance or everything is
 * rolled back; on failure the outcome's ids and copied counts are cleared.
 */
#include "migration/server_migration.h"

#include "data/database.h"
#include "data/installation_rows.h"
#include "data/unix_time.h"
#include "migration/migrated_tests.h"
#include "migration/server_rows.h"
#include "migration/station_file.h"

#include <QDateTime>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <functional>

namespace kez {

namespace {

// The installation's reference rows: the server has its own; rows only the file has are added.
const QStringList ReferenceTables = {QStringLiteral("objectives"), QStringLiteral("countries"),
                                     QStringLiteral("protocoltypes")};
// Side tables, counted and written apart from the main list of tables in run.
const QString StationTable = QStringLiteral("test_stations");
const QString MigratedTestsTable = QStringLiteral("migrated_tests");
const QString KeptTestsTable = QStringLiteral("kept_tests");
const QString TouchBoardTestsTable = QStringLiteral("touch_board_tests");

// How copyTable treats one table: each row is tested against onServer first, then leftOut, and
// only the remaining rows get new ids and a remap.
struct CopyRule {
    QString table;
    QString idColumn;
    // Filled by copyTable as rows get server ids; for clients, protocols and batches the onServer
    // rule skips every id already in the map, so pre-filled ids are never copied.
    QHash<qint64, qint64>* ids = nullptr; // old -> new ids of the copied rows (kept ones pre-filled)
    // The row stands for one the server already holds (built-in, merged): not copied.
    std::function<bool(const QVariantList& row)> onServer;
    // No test to copy needs the row (migrate --only-new): not copied.
    std::function<bool(const QVariantList& row)> leftOut;
    // Rewrites the row's references to server ids; false with the reason for one that cannot be.
    std::function<bool(QVariantList& row, const QString& label, QString* error)> remap;
};

// Holds the state of one migration. run calls the steps in an order where each finds what it
// needs: id maps, content keys and needed sets are filled by earlier steps and read by later ones.
// Every step returns false after fail has set m_out.error.
class Migration {
public:
    Migration(const MigrationRequest& request, StationFile& file, QSqlDatabase server, MigrationOutcome& out)
        : m_request(request), m_file(file), m_server(std::move(server)), m_out(out) {}

    // Everything between BEGIN and COMMIT; false (m_out.error set) means roll back.
    bool run();

private:
    // Returns false so a step can end with return fail(...).
    bool fail(const QString& why) {
        m_out.error = why;
        return false;
    }
    void tell(const QString& text) const {
        if (m_request.progress)
            m_request.progress(text);
    }
    void tellRows(const QString& table, qint64 read, qint64 total) const {
        if (m_request.rowsProgress)
            m_request.rowsProgress(table, read, total);
    }
    std::optional<qint64> serverCount(const QString& table);
    bool checkLayout(const QString& table);
    bool checkServerInstallation();
    bool checkMerges();
    bool copyReferenceTable(const QString& table);
    bool copyTable(const CopyRule& rule);
    bool recordStations();
    bool findTestsOnServer();
    bool followTestsOnServer();
    bool readNeeds();
    bool recordMigratedTests();
    bool copyKeptIdentities();
    bool copyTouchBoardRecords();
    // Whether an id of the file is needed by a test to copy (always, without --only-new).
    bool needed(const QSet<qint64>& ids, const QVariant& id) const {
        return !m_request.onlyNew || ids.contains(id.toLongLong());
    }
    int column(const QString& table, const QString& name) const;
    bool mapReference(QVariantList& row, int index, const QHash<qint64, qint64>& map, const QString& what,
                      const QString& label, QString* error) const;

    const MigrationRequest& m_request;
    StationFile& m_file;
    QSqlDatabase m_server;
    MigrationOutcome& m_out;
    QHash<QString, QStringList> m_columns;        // the file's columns per table
    QList<std::pair<qint64, qint64>> m_testOrder; // the tests copied, old and new id, in order
    QHash<qint64, QString> m_keys;                // the content key of every test of the file
    QHash<qint64, MigratedTest> m_alreadyThere;   // the file's tests the server holds already
    // What the tests to copy refer to (migrate --only-new).
    QSet<qint64> m_neededClients, m_neededProtocols, m_neededBatches;
    QSet<qint64> m_protocolsOnServer; // the file's protocols that stand for server protocols
};

// Counts a server table's rows inside the migration's snapshot; on failure sets the error and
// returns nothing.
std::optional<qint64> Migration::serverCount(const QString& table) {
    QSqlQuery query(m_server);
    if (!query.exec(QStringLiteral("select count(*) from %1").arg(table)) || !query.next()) {
        fail(QStringLiteral("Cannot count the rows of %1 on the server: %2").arg(table, databaseText(query)));
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

// The index of a column in the file's layout, matched without regard to case; -1 when checkLayout
// has not stored the table or the table has no such column.
int Migration::column(const QString& table, const QString& name) const {
    const QStringList& names = m_columns[table];
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Every INSERT is positional, so the file's columns must be the server's, in the same order.
bool Migration::checkLayout(const QString& table) {
    QString error;
    // An empty column list stops the migration with the reason the file gave.
    const QStringList fileColumns = m_file.columns(table, &error);
    if (fileColumns.isEmpty())
        return fail(error);
    QSqlQuery query(m_server);
    query.prepare(QStringLiteral("select column_name from information_schema.columns where table_schema = "
                                 "current_schema() and table_name = ? order by ordinal_position"));
    // PostgreSQL folds unquoted names to lower case, so the file's names are lowered too before
    // the comparison.
    query.addBindValue(table.toLower());
    if (!query.exec())
        return fail(QStringLiteral("Cannot read the columns of %1 on the server: %2")
                        .arg(table, databaseText(query)));
    QStringList serverColumns;
    while (query.next())
        serverColumns << query.value(0).toString();
    QStringList folded;
    for (const QString& name : fileColumns)
        folded << name.toLower();
    // The same names in the same order are required: an extra, missing or reordered column refuses
    // the whole migration.
    if (folded != serverColumns)
        return fail(QStringLiteral("The file's table %1 (%2) does not match the server's (%3); nothing was "
                                   "copied.")
                        .arg(table, fileColumns.join(QStringLiteral(", ")),
                             serverColumns.isEmpty() ? QStringLiteral("missing")
                                                     : serverColumns.join(QStringLiteral(", "))));
    // The file's own spelling is kept; column() matches names whatever their case.
    m_columns.insert(table, fileColumns);
    return true;
}

bool Migration::checkServerInstallation() {
    QSqlQuery query(m_server);
    // One row answers three questions: how many of protocols 1 to LastBuiltInProtocolId exist,
    // whether the Administrator exists, and whether the three side tables exist.
    query.prepare(
        QStringLiteral("select (select count(*) from protocols where protocol_UNID between 1 and ?), "
                       "(select count(*) from clients where client_UNID = ?), "
                       "to_regclass('test_stations') is not null and to_regclass('kept_tests') is not null "
                       "and to_regclass('touch_board_tests') is not null"));
    query.addBindValue(LastBuiltInProtocolId);
    query.addBindValue(AdministratorClientId);
    if (!query.exec() || !query.next())
        return fail(QStringLiteral("Cannot read the server's installation: %1").arg(databaseText(query)));
    // Every built-in protocol must be present (the count equals the last id), along with exactly
    // one Administrator row and all three tables.
    if (query.value(0).toLongLong() != LastBuiltInProtocolId || query.value(1).toLongLong() != 1 ||
        !query.value(2).toBool())
        return fail(QStringLiteral("The server lacks built-in protocols, the Administrator, the station "
                                   "table, the table of kept tests or that of touch board tests; run kezctl "
                                   "install-db --server first."));
    return true;
}

// Checks each --merge-client pair on both sides before anything is copied, then seeds the client
// map with it so the file's client is treated as already on the server.
bool Migration::checkMerges() {
    for (auto it = m_request.clientMerges.cbegin(); it != m_request.clientMerges.cend(); ++it) {
        QSqlQuery server(m_server);
        server.prepare(QStringLiteral("select count(*) from clients where client_UNID = ?"));
        server.addBindValue(it.value());
        if (!server.exec() || !server.next())
            return fail(QStringLiteral("Cannot look up server client %1: %2")
                            .arg(it.value())
                            .arg(databaseText(server)));
        if (server.value(0).toLongLong() == 0)
            return fail(QStringLiteral("--merge-client %1=%2: the server has no client %2.")
                            .arg(it.key())
                            .arg(it.value()));
        QSqlQuery file(m_file.db());
        file.prepare(
            QStringLiteral("select exists(select 1 from clients where client_UNID = ?) or "
                           "exists(select 1 from tests where client_UNID = ? or test_SPARE_INT = ?)"));
        // All three placeholders take the local id: it counts as present when the file holds the
        // client, or when any test names it as its client or in test_SPARE_INT, the column the
        // tests remap as the administrator.
        for (int i = 0; i < 3; ++i)
            file.addBindValue(it.key());
        if (!file.exec() || !file.next())
            return fail(QStringLiteral("Cannot look up client %1 in the file: %2")
                            .arg(it.key())
                            .arg(databaseText(file)));
        if (!file.value(0).toBool())
            return fail(
                QStringLiteral("--merge-client %1=%2: the file has no client %1 and no test names it.")
                    .arg(it.key())
                    .arg(it.value()));
        // The pre-filled entry makes the clients copy skip that row as onServer, and makes the
        // tests remap name the server's id.
        m_out.ids.clients.insert(it.key(), it.value());
    }
    return true;
}

// Rewrites one id column of a row in place through the map. A non-zero id that is not mapped fails
// with a message naming the row, and for client references the message suggests a merge.
bool Migration::mapReference(QVariantList& row, int index, const QHash<qint64, qint64>& map,
                             const QString& what, const QString& label, QString* error) const {
    QVariant& value = row[index];
    // NULL and 0 mean "none" (a test outside a testing program has batch 0).
    if (value.isNull())
        return true;
    bool isNumber = false;
    // A value that does not read as a whole number is refused rather than taken as 0.
    const qint64 old = value.toLongLong(&isNumber);
    if (!isNumber) {
        *error = QStringLiteral("%1 names %2 '%3', which is no id.").arg(label, what, value.toString());
        return false;
    }
    if (old == 0)
        return true;
    const auto found = map.constFind(old);
    if (found == map.cend()) {
        *error = QStringLiteral("%1 names %2 %3, which the file does not hold.").arg(label, what).arg(old);
        if (what == QLatin1String("client") || what == QLatin1String("administrator"))
            *error += QStringLiteral(" Give --merge-client %1=SERVER_ID to name the server's client for it.")
                          .arg(old);
        return false;
    }
    // E.g. with clients {5 -> 42}, a tests row naming client 5 is written naming 42.
    value = found.value();
    return true;
}

// Copies a reference table with the file's own ids. On a conflict the server's row stays in place,
// and the number of affected rows decides whether the file's row counts as copied (1) or as
// already on the server (0).
bool Migration::copyReferenceTable(const QString& table) {
    TableCount& count = m_out.counts.table(table);
    const QStringList& names = m_columns[table];
    QSqlQuery read(m_file.db());
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("select * from %1").arg(table)))
        return fail(QStringLiteral("Cannot read %1 from the file: %2").arg(table, databaseText(read)));
    QSqlQuery write(m_server);
    // One placeholder per column of the file, which checkLayout has matched to the server's
    // columns.
    write.prepare(QStringLiteral("insert into %1 values (%2) on conflict do nothing")
                      .arg(table, QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    while (read.next()) {
        for (int i = 0; i < names.size(); ++i)
            write.addBindValue(read.value(i));
        if (!write.exec())
            return fail(QStringLiteral("The server refused %1 row %2 of the file: %3")
                            .arg(table, read.value(0).toString(), databaseText(write)));
        (write.numRowsAffected() > 0 ? count.copied : count.onServer) += 1;
    }
    return true;
}

// Copies a table in id order, in batches of writer.rowsPerStatement rows, so server ids are
// reserved for a whole batch at once. Each row gets its new id in column 0, with its old id
// recorded in rule.ids and, for tests, in m_testOrder for the side tables written afterwards.
bool Migration::copyTable(const CopyRule& rule) {
    TableCount& count = m_out.counts.table(rule.table);
    const int columns = int(m_columns[rule.table].size());
    QSqlQuery read(m_file.db());
    read.setForwardOnly(true);
    // Ordering by the id column makes the new ids follow the file's order, so m_testOrder lists
    // the tests by old id.
    if (!read.exec(QStringLiteral("select * from %1 order by %2").arg(rule.table, rule.idColumn)))
        return fail(QStringLiteral("Cannot read %1 from the file: %2").arg(rule.table, databaseText(read)));
    ServerRowWriter writer(m_server, rule.table, columns);
    QList<QVariantList> pending;
    QString error;
    auto writePending = [&]() {
        // Reserves one server id per pending row, handed to the rows in the batch's order.
        const auto ids = reserveServerIds(m_server, rule.table, rule.idColumn, int(pending.size()), &error);
        if (!ids)
            return false;
        for (qsizetype i = 0; i < pending.size(); ++i) {
            QVariantList& row = pending[i];
            const qint64 old = row[0].toLongLong();
            const QString label = QStringLiteral("%1 row %2 of the file").arg(rule.table).arg(old);
            // The new id replaces the old one in column 0, while the label already built keeps the
            // old id, so messages name the file's row.
            row[0] = ids->at(i);
            if (rule.ids)
                rule.ids->insert(old, ids->at(i));
            // Only tests are remembered in order, for the stations, migrated-tests, kept and touch
            // board records written after them.
            if (rule.table == QLatin1String("tests"))
                m_testOrder.append({old, ids->at(i)});
            // Either the remap or the writer can refuse the row; the reason either one sets in
            // error is what fail reports.
            if ((rule.remap && !rule.remap(row, label, &error)) || !writer.add(row, label, &error))
                return false;
        }
        pending.clear();
        return true;
    };
    qint64 rowsRead = 0;
    while (read.next()) {
        ++rowsRead;
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << read.value(i);
        // onServer is checked before leftOut, so a row the server holds counts as onServer even
        // when no test needs it.
        if (rule.onServer && rule.onServer(row)) {
            ++count.onServer;
            continue;
        }
        if (rule.leftOut && rule.leftOut(row)) {
            ++count.leftOut;
            continue;
        }
        pending << row;
        // A full batch is written at once, so pending never holds more than one statement's rows.
        if (pending.size() == writer.rowsPerStatement()) {
            if (!writePending())
                return fail(error);
            tellRows(rule.table, rowsRead, count.inFile);
        }
    }
    // next() returning false means either the end or a read error; only a real error stops the
    // copy.
    if (read.lastError().isValid() && read.lastError().type() != QSqlError::NoError)
        return fail(QStringLiteral("Cannot read %1 from the file: %2").arg(rule.table, databaseText(read)));
    // Writes the last, partial batch and flushes the writer; copied is then what the writer
    // actually wrote, which balanced() compares with the server's growth.
    if (!writePending() || !writer.flush(&error))
        return fail(error);
    count.copied = writer.written();
    tellRows(rule.table, rowsRead, count.inFile);
    tell(QStringLiteral("%1: %2 rows copied").arg(rule.table).arg(count.copied));
    return true;
}

bool Migration::recordStations() {
    // A file that already recorded its tests' stations keeps their names; otherwise each test
    // was run by this station.
    QHash<qint64, QString> named;
    if (m_file.hasTable(StationTable)) {
        QSqlQuery read(m_file.db());
        if (!read.exec(QStringLiteral("select test_UNID, station_NAME from test_stations")))
            return fail(QStringLiteral("Cannot read the file's stations: %1").arg(databaseText(read)));
        while (read.next())
            named.insert(read.value(0).toLongLong(), read.value(1).toString());
    }
    TableCount& count = m_out.counts.table(StationTable);
    // inFile is the number of copied tests rather than the file's station rows, so this table
    // balances on what is written here.
    count.inFile = m_testOrder.size();
    ServerRowWriter writer(m_server, StationTable, 2);
    QString error;
    // With no station row in the file for the test, the name given to this migration's station is
    // used.
    for (const auto& [old, id] : m_testOrder)
        if (!writer.add({id, named.value(old, m_out.station)},
                        QStringLiteral("the station of tests row %1 of the file").arg(old), &error))
            return fail(error);
    if (!writer.flush(&error))
        return fail(error);
    count.copied = writer.written();
    return true;
}

// Tests of the file an earlier migration copied (from this file, or a copy of it taken before
// it had an identity): refused unless --only-new, which then leaves them out.
bool Migration::findTestsOnServer() {
    QString error;
    if (!ensureMigratedTestsTable(m_server, &error))
        return fail(error);
    auto keys = testContentKeys(m_file.db(), &error);
    if (!keys)
        return fail(error);
    m_keys = std::move(*keys);
    const auto found = findMigratedTests(m_server, m_keys.values(), &error);
    if (!found)
        return fail(error);
    // Maps each file test whose key the server knows to where that test went; two file tests of
    // identical content both match the same server test.
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
        if (const auto there = found->constFind(it.value()); there != found->cend())
            m_alreadyThere.insert(it.key(), there.value());
    m_out.testsAlreadyThere = m_alreadyThere.size();
    // With --only-new, the tests found here are skipped later by the tests' onServer rule instead
    // of being refused.
    if (m_alreadyThere.isEmpty() || m_request.onlyNew)
        return true;
    return fail(QStringLiteral("%1 of the file's %2 tests are on this server already (%3); migrating the "
                               "file would store them twice. Nothing was copied. kezctl migrate --to-server "
                               "--only-new copies only the tests that are not there yet.")
                    .arg(m_alreadyThere.size())
                    .arg(m_keys.size())
                    .arg(describeMigratedTests(m_alreadyThere.values())));
}

// A client, designed protocol or batch of a test that is on the server already stands for the
// server's row that test names, so the tests copied beside it join the same client, protocol
// and batch instead of new copies of them (a client the operator merged keeps that merge).
bool Migration::followTestsOnServer() {
    if (m_alreadyThere.isEmpty())
        return true;
    // The four columns are read in the same order on both sides; test_SPARE_INT goes through the
    // clients map, as in the tests remap.
    const QString columns = QStringLiteral("client_UNID, protocol_UNID, batch_UNID, test_SPARE_INT");
    QSqlQuery file(m_file.db());
    QSqlQuery server(m_server);
    file.prepare(QStringLiteral("select %1 from tests where test_UNID = ?").arg(columns));
    server.prepare(QStringLiteral("select %1 from tests where test_UNID = ?").arg(columns));
    // maps[i] is the id map for column i; index 3 shares the clients map with index 0.
    QHash<qint64, qint64>* maps[] = {&m_out.ids.clients, &m_out.ids.protocols, &m_out.ids.batches,
                                     &m_out.ids.clients};
    for (auto it = m_alreadyThere.cbegin(); it != m_alreadyThere.cend(); ++it) {
        file.addBindValue(it.key());
        server.addBindValue(it.value().serverTestId);
        if (!file.exec() || !file.next())
            return fail(QStringLiteral("Cannot read tests row %1 of the file: %2")
                            .arg(it.key())
                            .arg(databaseText(file)));
        if (!server.exec() || !server.next())
            return fail(QStringLiteral("Cannot read test %1 on the server: %2")
                            .arg(it.value().serverTestId)
                            .arg(databaseText(server)));
        for (int i = 0; i < 4; ++i) {
            const qint64 old = file.value(i).toLongLong();
            // The first mapping wins: merges seeded earlier and ids already followed from another
            // test are not overwritten, and a 0 or a NULL server value adds nothing. E.g. file
            // test 9 naming client 5, on the server as test 300 naming client 42, adds 5 -> 42.
            if (old != 0 && !server.value(i).isNull() && !maps[i]->contains(old))
                maps[i]->insert(old, server.value(i).toLongLong());
        }
    }
    // Protocols mapped above the built-in range came from tests that were followed; their lights
    // are then treated as on the server too.
    for (auto it = m_out.ids.protocols.cbegin(); it != m_out.ids.protocols.cend(); ++it)
        if (it.key() > LastBuiltInProtocolId)
            m_protocolsOnServer.insert(it.key());
    return true;
}

// What the tests to copy refer to: with --only-new only those clients, protocols and batches go.
bool Migration::readNeeds() {
    // Without --only-new the needed sets stay empty, and needed() answers true for every id.
    if (!m_request.onlyNew)
        return true;
    QSqlQuery read(m_file.db());
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral(
            "select test_UNID, client_UNID, protocol_UNID, batch_UNID, test_SPARE_INT from tests")))
        return fail(QStringLiteral("Cannot read the tests of the file: %1").arg(databaseText(read)));
    while (read.next()) {
        // A test already on the server adds no needs, so its client, protocol or batch is left out
        // unless a new test also names it or followTestsOnServer mapped it (onServer is checked
        // first).
        if (m_alreadyThere.contains(read.value(0).toLongLong()))
            continue;
        // Both the test's client and its test_SPARE_INT client are needed.
        m_neededClients << read.value(1).toLongLong() << read.value(4).toLongLong();
        m_neededProtocols << read.value(2).toLongLong();
        m_neededBatches << read.value(3).toLongLong();
    }
    return true;
}

// One migrated_tests row per copied test: its content key, new server id, station, the present
// moment and the file's identity, so a later migration of this file, or of a backup of it, finds
// the test.
bool Migration::recordMigratedTests() {
    TableCount& count = m_out.counts.table(MigratedTestsTable);
    count.inFile = m_testOrder.size();
    // Local seconds, like the time field of MigratedTest.
    const qint64 now = ToUnixSeconds(QDateTime::currentDateTime());
    ServerRowWriter writer(m_server, MigratedTestsTable, 5);
    QString error;
    for (const auto& [old, id] : m_testOrder)
        if (!writer.add({m_keys.value(old), id, m_out.station, now, m_out.fileId},
                        QStringLiteral("the content key of tests row %1 of the file").arg(old), &error))
            return fail(error);
    if (!writer.flush(&error))
        return fail(error);
    count.copied = writer.written();
    return true;
}

// The identities of the file's kept tests that were stored go with their tests, so a kept file
// left behind on the station is not stored on the server a second time.
bool Migration::copyKeptIdentities() {
    // Taken before the check for the table, so the report lists the table even when the file has
    // none; its counts then stay at zero and balance.
    TableCount& count = m_out.counts.table(KeptTestsTable);
    if (!m_file.hasTable(KeptTestsTable))
        return true;
    QSqlQuery read(m_file.db());
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("select kept_ID, test_UNID from kept_tests")))
        return fail(QStringLiteral("Cannot read the file's kept tests: %1").arg(databaseText(read)));
    ServerRowWriter writer(m_server, KeptTestsTable, 2);
    QString error;
    while (read.next()) {
        ++count.inFile;
        // A test that is not copied (on the server already, or gone from the file) takes none.
        const auto test = m_out.ids.tests.constFind(read.value(1).toLongLong());
        // Tests that were skipped or left out never entered ids.tests, so their kept identities
        // are counted as left out.
        if (test == m_out.ids.tests.cend()) {
            ++count.leftOut;
            continue;
        }
        // The kept id is copied as the file holds it; only the test id is rewritten.
        if (!writer.add({read.value(0), test.value()},
                        QStringLiteral("the kept test %1 of the file").arg(read.value(0).toString()), &error))
            return fail(error);
    }
    if (!writer.flush(&error))
        return fail(error);
    count.copied = writer.written();
    return true;
}

// What the touch board recorded for a test goes with the test.
bool Migration::copyTouchBoardRecords() {
    TableCount& count = m_out.counts.table(TouchBoardTestsTable);
    if (!m_file.hasTable(TouchBoardTestsTable))
        return true;
    QSqlQuery read(m_file.db());
    read.setForwardOnly(true);
    if (!read.exec(
            QStringLiteral("select test_UNID, touch_DELAY_MS, touch_STRAY_TOUCHES, touch_FRAMES, "
                           "touch_LAG_MEDIAN_MS, touch_LAG_P99_MS, touch_LAG_MAX_MS from touch_board_tests")))
        return fail(QStringLiteral("Cannot read the file's touch board tests: %1").arg(databaseText(read)));
    ServerRowWriter writer(m_server, TouchBoardTestsTable, 7);
    QString error;
    while (read.next()) {
        ++count.inFile;
        const auto test = m_out.ids.tests.constFind(read.value(0).toLongLong());
        if (test == m_out.ids.tests.cend()) {
            ++count.leftOut;
            continue;
        }
        // The new test id takes the first column, and the six touch columns follow unchanged.
        QVariantList row{test.value()};
        for (int column = 1; column < 7; ++column)
            row << read.value(column);
        if (!writer.add(row,
                        QStringLiteral("the touch board record of test %1 of the file")
                            .arg(read.value(0).toLongLong()),
                        &error))
            return fail(error);
    }
    if (!writer.flush(&error))
        return fail(error);
    count.copied = writer.written();
    return true;
}

// Checks for earlier migrations, the layouts and starting counts come first, then the file record,
// the seeding and following of ids, the copies, and last the balance check.
bool Migration::run() {
    QString error;
    if (!ensureMigratedFilesTable(m_server, &error))
        return fail(error);
    // A failed read gives no record and sets error, which is checked below, after the refusal.
    const auto previous = findMigratedFile(m_server, m_out.fileId, &error);
    // With --only-new the file's tests themselves say which are there.
    if (previous && !m_request.onlyNew) {
        m_out.previous = previous;
        return fail(QStringLiteral("This file was migrated to this server already %1; migrating it again "
                                   "would store every test twice. Nothing was copied.")
                        .arg(describeMigratedFile(*previous)));
    }
    // Reached with a record only under --only-new; error is non-empty only when the lookup failed.
    if (!error.isEmpty())
        return fail(error);
    // checkServerInstallation also makes sure the side tables exist before they are counted below.
    if (!checkServerInstallation() || !findTestsOnServer())
        return false;
    // The tables in copy order: the reference tables first, then each table before the tables that
    // refer to it.
    const QStringList tables =
        ReferenceTables + QStringList{QStringLiteral("clients"), QStringLiteral("protocols"),
                                      QStringLiteral("lights"),  QStringLiteral("batch"),
                                      QStringLiteral("tests"),   QStringLiteral("results")};
    for (const QString& table : tables) {
        if (!checkLayout(table))
            return false;
        const auto inFile = m_file.count(table, &error);
        if (!inFile)
            return fail(error);
        // Read inside the repeatable-read snapshot, so rows that other stations store meanwhile do
        // not enter serverAfter - serverBefore.
        const auto before = serverCount(table);
        if (!before)
            return false;
        TableCount& count = m_out.counts.table(table);
        count.inFile = *inFile;
        count.serverBefore = *before;
    }
    // The side tables get no file count here; their own copy steps set inFile.
    for (const QString& table : {StationTable, MigratedTestsTable, KeptTestsTable, TouchBoardTestsTable}) {
        const auto before = serverCount(table);
        if (!before)
            return false;
        m_out.counts.table(table).serverBefore = *before;
    }
    // Recorded first: a second run of the same file at the same moment waits on this row and
    // then fails on it, instead of copying everything a second time.
    const MigratedFile record{m_out.fileId, m_out.station, m_file.path(),
                              ToUnixSeconds(QDateTime::currentDateTime()),
                              m_out.counts.table(QStringLiteral("tests")).inFile};
    // Under --only-new, a file migrated before keeps its existing record, and no second record is
    // inserted.
    if (!previous && !recordMigratedFile(m_server, record, &error))
        return fail(error);

    // The Administrator and the built-in protocols map to themselves, so the copy skips them as on
    // the server and references to them keep their values.
    m_out.ids.clients.insert(AdministratorClientId, AdministratorClientId);
    for (qint64 id = 1; id <= LastBuiltInProtocolId; ++id)
        m_out.ids.protocols.insert(id, id);
    // checkMerges must run before followTestsOnServer, whose first-wins mapping then keeps the
    // operator's merges.
    if (!checkMerges() || !followTestsOnServer() || !readNeeds())
        return false;

    for (const QString& table : ReferenceTables)
        if (!copyReferenceTable(table))
            return false;
    MigrationIdMap& ids = m_out.ids;
    // The first step that fails stops the rest of the chain, its fail having set m_out.error.
    const bool copied =
        copyTable({QStringLiteral("clients"),
                   QStringLiteral("client_UNID"),
                   &ids.clients,
                   [&ids](const QVariantList& row) { return ids.clients.contains(row[0].toLongLong()); },
                   [this](const QVariantList& row) { return !needed(m_neededClients, row[0]); },
                   {}}) &&
        copyTable({QStringLiteral("protocols"),
                   QStringLiteral("protocol_UNID"),
                   &ids.protocols,
                   [&ids](const QVariantList& row) { return ids.protocols.contains(row[0].toLongLong()); },
                   [this](const QVariantList& row) { return !needed(m_neededProtocols, row[0]); },
                   {}}) &&
        copyTable({QStringLiteral("lights"), QStringLiteral("light_UNID"), nullptr,
                   [this, protocol = column(QStringLiteral("lights"), QStringLiteral("protocol_UNID"))](
                       const QVariantList& row) {
                       // The built-in protocols' steps are the server's own, and so are those of a
                       // protocol an earlier migration copied.
                       const qint64 id = row[protocol].toLongLong();
                       return (id >= 1 && id <= LastBuiltInProtocolId) || m_protocolsOnServer.contains(id);
                   },
                   [this, protocol = column(QStringLiteral("lights"), QStringLiteral("protocol_UNID"))](
                       const QVariantList& row) { return !needed(m_neededProtocols, row[protocol]); },
                   [this, protocol = column(QStringLiteral("lights"), QStringLiteral("protocol_UNID"))](
                       QVariantList& row, const QString& label, QString* why) {
                       // A copied light's protocol id is rewritten through the protocols map;
                       // built-in protocols map to themselves.
                       return mapReference(row, protocol, m_out.ids.protocols, QStringLiteral("protocol"),
                                           label, why);
                   }}) &&
        copyTable({QStringLiteral("batch"),
                   QStringLiteral("batch_UNID"),
                   &ids.batches,
                   [&ids](const QVariantList& row) { return ids.batches.contains(row[0].toLongLong()); },
                   [this](const QVariantList& row) { return !needed(m_neededBatches, row[0]); },
                   {}}) &&
        copyTable({QStringLiteral("tests"),
                   QStringLiteral("test_UNID"),
                   &ids.tests,
                   [this](const QVariantList& row) { return m_alreadyThere.contains(row[0].toLongLong()); },
                   {},
                   [this](QVariantList& row, const QString& label, QString* why) {
                       const QString t = QStringLiteral("tests");
                       // The four references are rewritten in turn; the first one that cannot be
                       // mapped stops the row.
                       return mapReference(row, column(t, QStringLiteral("batch_UNID")), m_out.ids.batches,
                                           QStringLiteral("batch"), label, why) &&
                              mapReference(row, column(t, QStringLiteral("client_UNID")), m_out.ids.clients,
                                           QStringLiteral("client"), label, why) &&
                              mapReference(row, column(t, QStringLiteral("protocol_UNID")),
                                           m_out.ids.protocols, QStringLiteral("protocol"), label, why) &&
                              mapReference(row, column(t, QStringLiteral("test_SPARE_INT")),
                                           m_out.ids.clients, QStringLiteral("administrator"), label, why);
                   }}) &&
        recordStations() && recordMigratedTests() && copyKeptIdentities() && copyTouchBoardRecords() &&
        copyTable({QStringLiteral("results"),
                   QStringLiteral("result_UNID"),
                   nullptr,
                   [this, test = column(QStringLiteral("results"), QStringLiteral("test_UNID"))](
                       const QVariantList& row) { return m_alreadyThere.contains(row[test].toLongLong()); },
                   {},
                   [this](QVariantList& row, const QString& label, QString* why) {
                       // Results come last because their tests must already be in ids.tests;
                       // results of tests already on the server are skipped by their test column.
                       return mapReference(row,
                                           column(QStringLiteral("results"), QStringLiteral("test_UNID")),
                                           m_out.ids.tests, QStringLiteral("test"), label, why);
                   }});
    if (!copied)
        return false;

    // Every table touched, side tables included, is counted again after the copies, within the
    // same transaction.
    for (TableCount& count : m_out.counts.tables()) {
        const auto after = serverCount(count.table);
        if (!after)
            return false;
        count.serverAfter = *after;
    }
    const QString imbalance = m_out.counts.imbalance();
    // Any imbalance fails the run, so the transaction is rolled back.
    if (!imbalance.isEmpty())
        return fail(QStringLiteral("The rows do not add up, so nothing was kept: %1.").arg(imbalance));
    return true;
}

} // namespace

// Opens the file, reads its identity and starts reading it, then opens a server connection under a
// fresh name and runs Migration inside one REPEATABLE READ transaction; the outcome's ok is set
// only by a successful COMMIT.
MigrationOutcome migrateToServer(const MigrationRequest& request) {
    MigrationOutcome out;
    out.station = request.server.stationName();
    StationFile file(request.file);
    QString error;
    if (!file.open(&error)) {
        out.error = error;
        return out;
    }
    // The file's identity is the key of its migrated_files record.
    const auto id = file.identity(&error);
    if (!id) {
        out.error = error;
        return out;
    }
    out.fileId = *id;
    if (!file.beginReading(&error)) {
        out.error = error;
        return out;
    }
    // The counter makes each run's connection name distinct within the process.
    static std::atomic<int> runs{0};
    const QString connection = QStringLiteral("kez-migration-server-%1").arg(++runs);
    {
        // Scoped so this QSqlDatabase handle and its queries are released before closeDatabase is
        // called for the connection.
        QSqlDatabase server = openServerDatabase(connection, request.server, true, &error);
        if (!server.isOpen()) {
            out.error = error;
            return out;
        }
        QSqlQuery begin(server);
        // One snapshot for the whole copy: the counts before and after see only this copy's
        // rows, even while other stations store tests.
        if (!begin.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"))) {
            out.error =
                QStringLiteral("Cannot start the transaction on the server: %1").arg(databaseText(begin));
        } else if (Migration(request, file, server, out).run()) {
            QSqlQuery commit(server);
            // ok becomes true only when COMMIT succeeds; a successful run alone leaves it false.
            out.ok = commit.exec(QStringLiteral("COMMIT"));
            if (!out.ok)
                out.error =
                    QStringLiteral("The server did not commit the migration: %1").arg(databaseText(commit));
        }
        // Any failure, whether in BEGIN, in run or in COMMIT, ends in ROLLBACK, so neither the
        // rows nor the file record remain.
        if (!out.ok)
            QSqlQuery(server).exec(QStringLiteral("ROLLBACK"));
    }
    closeDatabase(connection);
    file.endReading();
    if (!out.ok) {
        // On failure nothing was kept on the server, so the ids and copied counts are cleared; the
        // file counts and serverBefore stay for the report.
        out.ids = MigrationIdMap{};
        for (TableCount& count : out.counts.tables())
            count.copied = 0;
    }
    return out;
}

} // namespace kez
