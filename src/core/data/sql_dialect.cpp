#include "data/sql_dialect.h"

#include "data/like_pattern.h"

#include <QRegularExpression>

namespace kez {

namespace {

// The server's sequence behind an identity column (names unquoted, so folded to lower case).
QString sequenceOf(const QString& table, const QString& idColumn) {
    return QStringLiteral("pg_get_serial_sequence('%1', '%2')").arg(table.toLower(), idColumn.toLower());
}

// Stored seconds as the server's timestamp without a zone: read at UTC, which adds no shift.
QString serverTimestamp(const QString& secondsExpr) {
    return QStringLiteral("(to_timestamp(%1) at time zone 'UTC')").arg(secondsExpr);
}

} // namespace

SqlDialect SqlDialect::of(const QSqlDatabase& db) {
    return SqlDialect(db.driverName() == QLatin1String("QPSQL") ? Kind::PostgreSQL : Kind::SQLite);
}

QString SqlDialect::dateTimeOfSeconds(const QString& secondsExpr) const {
    if (isServer())
        return QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS')").arg(serverTimestamp(secondsExpr));
    return QStringLiteral("datetime(%1, 'unixepoch')").arg(secondsExpr);
}

QString SqlDialect::dateOfSeconds(const QString& secondsExpr) const {
    if (isServer())
        return QStringLiteral("to_char(%1, 'YYYY-MM-DD')").arg(serverTimestamp(secondsExpr));
    return QStringLiteral("date(%1, 'unixepoch')").arg(secondsExpr);
}

QString SqlDialect::wholeYearsSinceSeconds(const QString& secondsExpr) const {
    // The stored date is local wall-clock time, so today is taken in local time as well;
    // one year less while this year's birthday is still to come. The server's session runs in
    // the station's time zone (set when the connection opens), so current_date is local.
    if (isServer())
        return QStringLiteral("cast(extract(year from age(current_date, cast(%1 as date))) as integer)")
            .arg(serverTimestamp(secondsExpr));
    const QString date = dateTimeOfSeconds(secondsExpr);
    return QStringLiteral("((strftime('%Y', 'now', 'localtime') - strftime('%Y', %1)) - "
                          "(strftime('%m-%d', 'now', 'localtime') < strftime('%m-%d', %1)))")
        .arg(date);
}

QString SqlDialect::asText(const QString& expr) const {
    return QStringLiteral("cast(%1 as text)").arg(expr);
}

QString SqlDialect::roundTo(const QString& expr, int places) const {
    if (isServer())
        // Back to a double, so the value reads as the same number type as on SQLite.
        return QStringLiteral("cast(round(cast(%1 as numeric), %2) as double precision)")
            .arg(expr)
            .arg(places);
    return QStringLiteral("ROUND(%1, %2)").arg(expr).arg(places);
}

QString SqlDialect::alias(const QString& name) const {
    if (isServer())
        return QLatin1Char('"') + QString(name).remove(QLatin1Char('"')) + QLatin1Char('"');
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (plain.match(name).hasMatch())
        return name;
    return QLatin1Char('\'') + QString(name).remove(QLatin1Char('\'')) + QLatin1Char('\'');
}

QString SqlDialect::containsCondition(const QString& expr) const {
    // SQLite's LIKE ignores the case of ASCII letters; the server's LIKE does not, ILIKE does.
    return expr + (isServer() ? QStringLiteral(" ilike ?") : QStringLiteral(" like ?")) + LikeEscapeClause;
}

QString SqlDialect::orderIgnoringCase(const QString& expr, bool isText) const {
    if (isServer())
        return isText ? QStringLiteral("lower(%1)").arg(expr) : expr;
    return expr + QStringLiteral(" collate nocase");
}

QString SqlDialect::nullsOrder(bool descending) const {
    if (!isServer())
        return {};
    return descending ? QStringLiteral(" nulls last") : QStringLiteral(" nulls first");
}

QString SqlDialect::containsPattern(const QString& typed) {
    return likeContainsPattern(typed);
}

QStringList SqlDialect::readerTuning() const {
    // The server tunes itself; a station has nothing to set per connection.
    if (isServer())
        return {};
    return {QStringLiteral("PRAGMA mmap_size=134217728"), QStringLiteral("PRAGMA cache_size=-16384")};
}

QString SqlDialect::insertWithNewId(const QString& table, const QString& idColumn, int valueCount) const {
    const QString values = QStringLiteral(", ?").repeated(valueCount);
    // The server refuses NULL for an identity column; DEFAULT asks it for the next id, and
    // RETURNING hands that id back on the same statement (no second round trip, no race).
    if (isServer())
        return QStringLiteral("insert into %1 values(default%2) returning %3").arg(table, values, idColumn);
    return QStringLiteral("insert into %1 values(null%2);").arg(table, values);
}

qint64 SqlDialect::insertedId(QSqlQuery& query) const {
    if (isServer())
        return query.next() ? query.value(0).toLongLong() : 0;
    return query.lastInsertId().toLongLong();
}

bool SqlDialect::refusesValues(const QSqlError& error) const {
    const QString code = error.nativeErrorCode();
    if (isServer()) {
        // SQLSTATE: class 22 a data exception (a text where a number belongs, a number out of
        // range), class 23 a broken constraint, P0001 a trigger's RAISE EXCEPTION.
        return code.startsWith(QLatin1String("22")) || code.startsWith(QLatin1String("23")) ||
               code == QLatin1String("P0001");
    }
    // SQLite's primary result code (an extended code carries it in its low byte): TOOBIG (18),
    // CONSTRAINT (19, also a trigger's RAISE(ABORT)) and MISMATCH (20).
    bool ok = false;
    const int primary = code.toInt(&ok) & 0xff;
    return ok && (primary == 18 || primary == 19 || primary == 20);
}

QString SqlDialect::beginWrite() const {
    return isServer() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

QString SqlDialect::nextIdQuery(const QString& table, const QString& idColumn) const {
    if (isServer())
        return QStringLiteral("select coalesce(pg_sequence_last_value(cast(%1 as regclass)), 0) + 1 as next")
            .arg(sequenceOf(table, idColumn));
    return QStringLiteral("SELECT (seq+1) as next FROM SQLITE_SEQUENCE WHERE name='%1';").arg(table);
}

QString SqlDialect::lastIdQuery(const QString& table, const QString& idColumn) const {
    // A server sequence also moves for a save that was rolled back, so the last stored row is
    // the largest id actually there.
    if (isServer())
        return QStringLiteral("select coalesce(max(%1), 0) as last from %2").arg(idColumn, table);
    return QStringLiteral("SELECT seq as last FROM SQLITE_SEQUENCE WHERE name='%1';").arg(table);
}

QStringList SqlDialect::identityCatchUp(const QString& table, const QString& idColumn) const {
    if (!isServer())
        return {};
    const QString sequence = QStringLiteral("cast(%1 as regclass)").arg(sequenceOf(table, idColumn));
    // Marked as used, so the sequence also tells the next id (nextIdQuery) before any insert.
    return {QStringLiteral("select setval(%1, used, true) from (select greatest(coalesce(max(%2), 0), "
                           "coalesce(pg_sequence_last_value(%1), 0)) as used from %3) ids where used > 0")
                .arg(sequence, idColumn, table)};
}

QStringList SqlDialect::stationSchema() const {
    if (!isServer())
        return {};
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS test_stations (\n"
                       "    test_UNID BIGINT PRIMARY KEY REFERENCES tests (test_UNID) ON DELETE CASCADE,\n"
                       "    station_NAME TEXT NOT NULL\n"
                       ");"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS test_stations_by_name ON test_stations (station_NAME);"),
        migratedFilesTable(), migratedTestsTable(),
        QStringLiteral("CREATE INDEX IF NOT EXISTS migrated_tests_by_key ON migrated_tests (test_KEY);")};
}

QString SqlDialect::keptTestsTable() const {
    // The server drops a deleted test's identity with it, as it does its station.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS kept_tests (\n"
                          "    kept_ID TEXT PRIMARY KEY,\n"
                          "    test_UNID %1\n"
                          ");")
        .arg(isServer() ? QStringLiteral("BIGINT NOT NULL REFERENCES tests (test_UNID) ON DELETE CASCADE")
                        : QStringLiteral("INTEGER NOT NULL"));
}

QString SqlDialect::touchBoardTestsTable() const {
    const QString real = isServer() ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    return QStringLiteral("CREATE TABLE IF NOT EXISTS touch_board_tests (\n"
                          "    test_UNID %1,\n"
                          "    touch_DELAY_MS INTEGER NOT NULL,\n"
                          "    touch_STRAY_TOUCHES INTEGER NOT NULL,\n"
                          "    touch_FRAMES INTEGER NOT NULL,\n"
                          "    touch_LAG_MEDIAN_MS %2 NOT NULL,\n"
                          "    touch_LAG_P99_MS %2 NOT NULL,\n"
                          "    touch_LAG_MAX_MS %2 NOT NULL\n"
                          ");")
        .arg(isServer() ? QStringLiteral("BIGINT PRIMARY KEY REFERENCES tests (test_UNID) ON DELETE CASCADE")
                        : QStringLiteral("INTEGER PRIMARY KEY"),
             real);
}

QString SqlDialect::migratedTestsTable() {
    return QStringLiteral("CREATE TABLE IF NOT EXISTS migrated_tests (\n"
                          "    test_KEY TEXT NOT NULL,\n"
                          "    test_UNID BIGINT NOT NULL REFERENCES tests (test_UNID) ON DELETE CASCADE,\n"
                          "    station_NAME TEXT NOT NULL,\n"
                          "    migration_TIME BIGINT NOT NULL,\n"
                          "    file_ID TEXT NOT NULL\n"
                          ");");
}

QString SqlDialect::migratedFilesTable() {
    return QStringLiteral("CREATE TABLE IF NOT EXISTS migrated_files (\n"
                          "    file_ID TEXT PRIMARY KEY,\n"
                          "    station_NAME TEXT NOT NULL,\n"
                          "    file_PATH TEXT NOT NULL,\n"
                          "    migration_TIME BIGINT NOT NULL,\n"
                          "    tests_COUNT BIGINT NOT NULL\n"
                          ");");
}

QString SqlDialect::recordStation() const {
    if (!isServer())
        return {};
    return QStringLiteral("insert into test_stations values (?, current_setting('kez.station'))");
}

QStringList SqlDialect::schemaStatements(const QStringList& sqliteStatements) const {
    if (!isServer())
        return sqliteStatements;
    static const QRegularExpression generatedId(QStringLiteral("\\bINTEGER PRIMARY KEY( AUTOINCREMENT)?\\b"));
    static const QRegularExpression integer(QStringLiteral("\\bINTEGER\\b"));
    static const QRegularExpression real(QStringLiteral("\\bREAL\\b"));
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE "));
    static const QRegularExpression createIndex(QStringLiteral("^CREATE INDEX "));
    static const QRegularExpression testsIndex(QStringLiteral("ON tests \\((\\w+)\\);$"));
    QStringList statements;
    for (QString statement : sqliteStatements) {
        // An id SQLite hands out for a NULL (AUTOINCREMENT, or a rowid alias) is an identity on
        // the server; BY DEFAULT, so the installation's own ids (protocols 1..104) go in as given.
        statement.replace(generatedId, QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
        statement.replace(integer, QStringLiteral("BIGINT"));
        statement.replace(real, QStringLiteral("DOUBLE PRECISION"));
        // Adding what is missing to a database that has part of the schema must not fail on
        // what is there.
        statement.replace(createTable, QStringLiteral("CREATE TABLE IF NOT EXISTS "));
        statement.replace(createIndex, QStringLiteral("CREATE INDEX IF NOT EXISTS "));
        // SQLite's index on tests carries the row id, which is the results pages' second key, and
        // sorts rows without a value first: the server's index is told both, so a page in either
        // direction is read off the index instead of sorting every test.
        statement.replace(testsIndex, QStringLiteral("ON tests (\\1 NULLS FIRST, test_UNID);"));
        statements << statement;
    }
    return statements;
}

} // namespace kez
