/*
 * Builds a throwaway SQLite file for window tests and offers helpers that add clients, tests and
 * protocols through an open connection. createClientsAndProtocolsDb must run first. It opens a
 * named connection of its own, runs the schema and reference inserts in one transaction, then
 * closes and removes that connection, so a test later opens the file its own way and passes that
 * connection to the add helpers. Every insert binds values by position, so the value lists follow
 * the column order of the create statements. Failures come back as text (runSql,
 * createClientsAndProtocolsDb, addTests) or as id 0 (addClient, addProtocol).
 */
#pragma once
// A small database holding the tables the client and protocol windows read (clients,
// objectives, protocoltypes, protocols, lights, tests) in their storage column order, the
// Administrator as client 1 and three objectives. Tests add the rows they need.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kez::testing {

// Position i is stored as objective_UNID i + 1, so Administrator is 1, Athlete 2 and
// Rehabilitation 3; addClient's default objective 2 therefore means Athlete.
inline const QStringList FixtureObjectives = {QStringLiteral("Administrator"), QStringLiteral("Athlete"),
                                              QStringLiteral("Rehabilitation")};

// Runs one statement with bound values; returns SQLite's text on failure, else empty.
inline QString runSql(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db);
    // The failing statement is appended to SQLite's text, so a test message shows which of several
    // statements broke.
    if (!query.prepare(sql))
        return query.lastError().text() + QStringLiteral(" in ") + sql;
    // Values bind in order to the ? placeholders; statements with none, such as begin and commit,
    // take the empty default list.
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        return query.lastError().text() + QStringLiteral(" in ") + sql;
    return {};
}

// Creates `file` with the tables and reference rows. Returns an error text, empty on success.
inline QString createClientsAndProtocolsDb(const QString& file) {
    const QString connection = QStringLiteral("clients-and-protocols-fixture");
    QString error;
    {
        // A fixed name keeps this connection apart from any default connection a test holds; the
        // inner block ends db's life before removeDatabase is called below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (!db.open())
            return db.lastError().text();
        // One transaction: a test creates many of these files, and each commit syncs the disk.
        const QStringList statements = {
            "begin",
            "create table clients (client_UNID integer primary key autoincrement, client_CREATION integer, "
            "client_GENDER integer, client_FIRSTNAME text, client_LASTNAME text, client_DOB integer, "
            "objective_UNID integer, client_HEIGHT integer, client_MASS integer, client_COUNTRY integer, "
            "client_OCCUPATION text, client_GROUP text, client_POSITION text, client_PHONE_1 text, "
            "client_PHONE_2 text, client_EMAIL text, client_SPARE_TEXT text, client_SPARE_INT integer)",
            "create table objectives (objective_UNID integer primary key, objective_DESCRIPTION text)",
            "create table protocoltypes (protocol_TYPE integer primary key, protocol_TYPE_NAME text)",
            "create table protocols (protocol_UNID integer primary key autoincrement, protocol_PANEL_TYPE "
            "integer, protocol_CREATION integer, protocol_NAME text, protocol_TYPE integer, protocol_COMMENT "
            "text, protocol_INTERVAL integer, protocol_RAND_MIN integer, protocol_RAND_MAX integer, "
            "protocol_INTENSITY integer, protocol_GO_COLOUR integer, protocol_GO_CUSTOM1 integer, "
            "protocol_GO_CUSTOM2 integer, protocol_NOGO_COLOUR integer, protocol_NOGO_CUSTOM1 integer, "
            "protocol_NOGO_CUSTOM2 integer, protocol_ADJACENCY_X integer, protocol_ADJACENCY_Y integer, "
            "protocol_LIGHT_COUNT integer, protocol_PRESET integer, protocol_SPARE_INT integer)",
            "create table lights (light_UNID integer primary key, protocol_UNID integer, light_AUX integer, "
            "light_Q integer, light_L integer)",
            "create table tests (test_UNID integer primary key autoincrement, batch_UNID integer, "
            "client_UNID "
            "integer, protocol_UNID integer, test_PANEL_TYPE integer, test_CREATION integer, test_TYPE "
            "integer, test_COMMENT text, test_INTERVAL integer, test_RAND_MIN integer, test_RAND_MAX "
            "integer, "
            "test_INTENSITY integer, test_GO_COLOUR integer, test_GO_CUSTOM1 integer, test_GO_CUSTOM2 "
            "integer, test_NOGO_COLOUR integer, test_NOGO_CUSTOM1 integer, test_NOGO_CUSTOM2 integer, "
            "test_ADJACENCY_X integer, test_ADJACENCY_Y integer, test_LIGHT_COUNT integer, test_RT_MIN "
            "integer, test_RT_AVE integer, test_RT_MAX integer, test_RT_TOTAL integer, test_SPARE_REAL real, "
            "test_RT_GOHITS real, test_RT_NOGOHITS real, test_PROTOCOL_MOD integer, test_SPARE_INT integer, "
            "test_SPARE_INT2 integer)",
            "insert into clients values(null, 0, 1, 'Admin', 'Istrator', 315539797, 1, 0, 0, 0, '', '', '', "
            "'', '', '', '', 0)",
        };
        // Stops at the first failing statement; the loops below also test error, so nothing after
        // a failure runs and commit is skipped, and closing the file then drops the uncommitted
        // rows.
        for (const QString& sql : statements) {
            error = runSql(db, sql);
            if (!error.isEmpty())
                break;
        }
        // For i = 0 this inserts (1, Administrator), the objective_UNID 1 that the Administrator
        // client row above refers to.
        for (int i = 0; error.isEmpty() && i < FixtureObjectives.size(); ++i)
            error = runSql(db, QStringLiteral("insert into objectives values(?, ?)"),
                           {i + 1, FixtureObjectives[i]});
        // The index in this list is the protocol_TYPE code stored, from 0 for Proactive to 7 for
        // Reactive Random Go No-Go; addProtocol stores its mode in that same column.
        const QStringList modes = {"Proactive",
                                   "Reactive",
                                   "Reactive Random Time Interval",
                                   "Proactive Simultaneous Lights",
                                   "Reactive Simultaneous Lights",
                                   "Reactive Random Simultaneous",
                                   "Reactive Go No-Go",
                                   "Reactive Random Go No-Go"};
        for (int code = 0; error.isEmpty() && code < modes.size(); ++code)
            error = runSql(db, QStringLiteral("insert into protocoltypes values(?, ?)"), {code, modes[code]});
        if (error.isEmpty())
            error = runSql(db, QStringLiteral("commit"));
        db.close();
    }
    // Runs after the block has closed, so no QSqlDatabase handle to the connection is still alive
    // when it is removed.
    QSqlDatabase::removeDatabase(connection);
    return error;
}

// Adds a client with the given names, objective and group; returns its id (0 on failure).
inline qint64 addClient(const QSqlDatabase& db, const QString& first, const QString& last, int objective = 2,
                        const QString& group = QString()) {
    QSqlQuery query(db);
    // Null lets autoincrement choose client_UNID; the four bound values fill first name, last
    // name, objective_UNID and client_GROUP, in that order.
    query.prepare(QStringLiteral("insert into clients values(null, 0, 1, ?, ?, 315539797, ?, 0, 0, 0, '', ?, "
                                 "'', '', '', '', '', 0)"));
    for (const QVariant& v : QVariantList{first, last, objective, group})
        query.addBindValue(v);
    // lastInsertId is the new client_UNID; prepare is not checked, so a bad statement shows up
    // only as exec failing and 0.
    return query.exec() ? query.lastInsertId().toLongLong() : 0;
}

// Stores `count` tests of the client (only the columns the client list reads matter).
inline QString addTests(const QSqlDatabase& db, qint64 clientId, int count) {
    // Each row fills only batch 0, the client and protocol 1, leaving the other columns null; a
    // count of 0 or less inserts nothing and returns empty, and the first failing insert returns
    // its error.
    for (int i = 0; i < count; ++i) {
        const QString error =
            runSql(db,
                   QStringLiteral("insert into tests (batch_UNID, client_UNID, protocol_UNID) "
                                  "values(0, ?, 1)"),
                   {clientId});
        if (!error.isEmpty())
            return error;
    }
    return {};
}

// Adds a protocol row (its lights are not needed by the search windows); returns its id.
inline qint64 addProtocol(const QSqlDatabase& db, int panelType, const QString& name, int mode, bool preset,
                          const QString& comment = QString(), int lightCount = 10) {
    QSqlQuery query(db);
    // Fixed values give interval 500, random range 400 to 600, intensity 10 and the colour
    // columns; the bound values land, in order, on panel type, name, protocol_TYPE, comment, light
    // count and preset.
    query.prepare(
        QStringLiteral("insert into protocols values(null, ?, 1700000000, ?, ?, ?, 500, 400, 600, 10, "
                       "0, 0, 0, 1, 0, 0, 0, 0, ?, ?, 0)"));
    // preset is stored as 1 or 0.
    for (const QVariant& v : QVariantList{panelType, name, mode, comment, lightCount, preset ? 1 : 0})
        query.addBindValue(v);
    return query.exec() ? query.lastInsertId().toLongLong() : 0;
}

} // namespace kez::testing
