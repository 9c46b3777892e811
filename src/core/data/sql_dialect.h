#pragma once
// What differs between database servers in the statements the trainer sends: turning stored
// seconds into dates, whole years since a stored date, a typed substring match, the id of the
// row just inserted, how a writing transaction starts, the sequences behind the ids, and the
// schema's column types. Every statement that needs one of these asks here, so a second server
// is one more case in this file instead of an edit in every query.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kez {

class SqlDialect {
public:
    enum class Kind { SQLite, PostgreSQL };

    // The dialect of an open connection: PostgreSQL for Qt's QPSQL driver, else SQLite.
    static SqlDialect of(const QSqlDatabase& db);
    static SqlDialect sqlite() { return SqlDialect(Kind::SQLite); }
    static SqlDialect postgresql() { return SqlDialect(Kind::PostgreSQL); }

    Kind kind() const { return m_kind; }
    bool isServer() const { return m_kind == Kind::PostgreSQL; }

    // Stored times are local wall-clock seconds with no zone shift (see unix_time.h), so the
    // date functions must not shift them either.
    // "YYYY-MM-DD HH:MM:SS" of a seconds column or expression.
    QString dateTimeOfSeconds(const QString& secondsExpr) const;
    // "YYYY-MM-DD" of a seconds column or expression.
    QString dateOfSeconds(const QString& secondsExpr) const;
    // Whole years from the stored date to today's local date (a person's age).
    QString wholeYearsSinceSeconds(const QString& secondsExpr) const;
    // The expression read as text, so that a number can be matched as a substring.
    QString asText(const QString& expr) const;
    // `expr` rounded to `places` decimals (the server rounds only exact numbers).
    QString roundTo(const QString& expr, int places) const;
    // A result column's name as written after "as": the server folds a bare name to lower
    // case, and a grid that shows the names would show them folded.
    QString alias(const QString& name) const;

    // "expr like ? escape '\'": true when expr contains the text bound with containsPattern,
    // ASCII letters in any case on both servers.
    QString containsCondition(const QString& expr) const;
    // An order-by term sorting `expr` with ASCII letters in any case together (`isText`: the
    // server folds only text; a number or an alias is sorted as it is).
    QString orderIgnoringCase(const QString& expr, bool isText) const;
    // What follows "asc"/"desc" so that rows without a value sort first ascending and last
    // descending on both servers (SQLite's own order; the keyset pages rely on it).
    QString nullsOrder(bool descending) const;
    // The value to bind for containsCondition: the typed text taken literally.
    static QString containsPattern(const QString& typed);

    // Statements that speed up a connection reading large lists (the results search), run once
    // after it opens. SQLite: the file mapped into memory and a larger page cache, so a page of
    // rows scattered over a large file is read without a system call per database page.
    QStringList readerTuning() const;

    // A positional insert of a whole row whose id (the first column, `idColumn`) the database
    // gives: `valueCount` bound values follow the id. Read the new id with insertedId.
    QString insertWithNewId(const QString& table, const QString& idColumn, int valueCount) const;
    // The id of the row the query just inserted (0 when none).
    qint64 insertedId(QSqlQuery& query) const;

    // Whether a failed insert or update was refused for the values it carries: a value of the
    // wrong type or out of range, a constraint, or a trigger that refuses the row. The same
    // values are refused again however often they are tried. Any other failure (a database that
    // cannot be reached, is locked, full or read-only, a table that is missing) lies with the
    // database, and the same values may well go in once it is mended.
    bool refusesValues(const QSqlError& error) const;

    // Starts a writing transaction. SQLite: BEGIN IMMEDIATE takes the write lock up front, so
    // a second bench waits on the busy timeout there instead of failing half-way through.
    QString beginWrite() const;

    // The id the next row of `table` will most likely get (shown before a client is stored).
    QString nextIdQuery(const QString& table, const QString& idColumn) const;
    // The id of the last row stored in `table` (0 when none).
    QString lastIdQuery(const QString& table, const QString& idColumn) const;
    // After rows were written with their own ids (installation), the statements that let the
    // next generated id follow them, never moving a sequence back; SQLite keeps its sequence
    // table up to date by itself.
    QStringList identityCatchUp(const QString& table, const QString& idColumn) const;

    // The station table of the server: which station stored each test, kept beside `tests` so
    // that the tables every station shares keep their layout. A SQLite file belongs to one
    // station, so it has none (empty lists).
    // Also the records of station files and tests copied into the server (kezctl migrate), so that the
    // installer makes every table of ours and a station's account needs no right to create one.
    QStringList stationSchema() const;
    // The record of migrated station files, by itself (for a server installed before it existed).
    static QString migratedFilesTable();
    // The identities of kept tests that were stored (see CompletedTest::keptId), a table of its
    // own so that `tests` keeps its layout. Made by both installers and added to an older SQLite
    // file when it is opened.
    QString keptTestsTable() const;
    static QString keptTestsTableName() { return QStringLiteral("kept_tests"); }
    // What a test run on the touch board stores beside it (see CompletedTest::touchBoard): the
    // display delay taken off its reaction times, its stray touches and its lights' frame lag. A
    // table of its own, made and added as the kept tests' table is.
    QString touchBoardTestsTable() const;
    static QString touchBoardTestsTableName() { return QStringLiteral("touch_board_tests"); }
    // The tables a test's save writes beside `tests` and `results` (kept identities, touch board
    // records), as both installers make them.
    QStringList tablesBesideTests() const { return {keptTestsTable(), touchBoardTestsTable()}; }
    // The record, on the server, of every test a migration copied there, by a key made of the
    // test's content (see migration/migrated_tests.h): a copy of a station file taken before its
    // first migration carries no identity of its own.
    static QString migratedTestsTable();
    // Records the station of the connection (set when it opened) for the test id bound to '?',
    // in the transaction that stores the test; empty for SQLite.
    QString recordStation() const;

    // The installation schema (written for SQLite) as this server takes it: every generated id
    // an identity column, 64-bit integers (seconds and ids outgrow 32 bits), REAL as a double.
    QStringList schemaStatements(const QStringList& sqliteStatements) const;

private:
    explicit SqlDialect(Kind kind) : m_kind(kind) {}
    Kind m_kind;
};

} // namespace kez
