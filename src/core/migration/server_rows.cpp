/*
 * Copies rows into a server table inside the caller's transaction. reserveServerIds draws a block
 * of new ids from the table's serial sequence in one query and returns them sorted.
 * ServerRowWriter queues whole rows through add and sends them as multi-row inserts. Full batches
 * reuse one prepared statement, and the shorter remainder that flush sends gets a statement of its
 * own. Each batch runs under a savepoint; if the server refuses it, findFaultyRow retries its rows
 * one at a time to name the refused row. flush must be called after the last add, or the queued
 * remainder is never written.
 */
#include "migration/server_rows.h"

#include "data/installation_rows.h"

#include <QSqlError>
#include <algorithm>

namespace kez {

namespace {

// Limit on bind values per insert; the constructor divides it by the column count, so 7 columns
// give 2000 / 7 = 285 rows per statement.
constexpr int ValuesPerStatement = 2000;

// Runs one unprepared statement; on failure the database's text goes into *error, so callers must
// pass a valid pointer.
bool run(QSqlDatabase db, const QString& sql, QString* error) {
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    *error = databaseText(query);
    return false;
}

} // namespace

std::optional<QList<qint64>> reserveServerIds(QSqlDatabase db, const QString& table, const QString& idColumn,
                                              int count, QString* error) {
    QList<qint64> ids;
    // Zero or a negative count asks the server nothing and gives an empty list, which counts as
    // success.
    if (count <= 0)
        return ids;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Table and column names come from the program's own list; the server folds them to lower
    // case, as pg_get_serial_sequence expects them.
    query.prepare(
        QStringLiteral("select nextval(pg_get_serial_sequence('%1', '%2')) from generate_series(1, ?)")
            .arg(table.toLower(), idColumn.toLower()));
    // generate_series(1, count) yields count rows, so nextval runs once per row and the sequence
    // advances by count.
    query.addBindValue(count);
    if (!query.exec()) {
        *error = QStringLiteral("Cannot take new ids for %1: %2").arg(table, databaseText(query));
        return std::nullopt;
    }
    while (query.next())
        ids << query.value(0).toLongLong();
    // The rows of one query need not come back in nextval order; sorting gives the ascending list
    // that callers pair with rows in order.
    std::sort(ids.begin(), ids.end());
    if (ids.size() != count) {
        *error = QStringLiteral("The server gave %1 new ids for %2 instead of %3.")
                     .arg(ids.size())
                     .arg(table)
                     .arg(count);
        return std::nullopt;
    }
    return ids;
}

// The column count and the rows per statement are both kept at least 1, so even a zero column
// count gives one-placeholder tuples. m_full is bound to the connection here but prepared only for
// the first full batch.
ServerRowWriter::ServerRowWriter(QSqlDatabase db, QString table, int columnCount)
    : m_db(std::move(db)), m_table(std::move(table)), m_columns(std::max(1, columnCount)),
      m_rowsPerStatement(std::max(1, ValuesPerStatement / m_columns)), m_full(m_db) {}

QString ServerRowWriter::statementFor(int rows) const {
    // For 3 columns and 2 rows this builds "insert into t values (?, ?, ?), (?, ?, ?)"; with one
    // column, repeated(0) leaves just "(?)".
    const QString one =
        QLatin1Char('(') + QStringLiteral("?, ").repeated(m_columns - 1) + QStringLiteral("?)");
    QStringList tuples;
    tuples.reserve(rows);
    for (int i = 0; i < rows; ++i)
        tuples << one;
    return QStringLiteral("insert into %1 values %2").arg(m_table, tuples.join(QStringLiteral(", ")));
}

bool ServerRowWriter::add(const QVariantList& row, const QString& label, QString* error) {
    // A row of the wrong width is refused before it is queued, so every queued row matches the
    // placeholders of statementFor.
    if (row.size() != m_columns) {
        *error = QStringLiteral("%1 has %2 values, the server's %3 has %4 columns.")
                     .arg(label)
                     .arg(row.size())
                     .arg(m_table)
                     .arg(m_columns);
        return false;
    }
    m_rows << row;
    m_labels << label;
    // A write happens only when the queue holds exactly rowsPerStatement rows, so every batch sent
    // from here fits the reusable full statement.
    if (m_rows.size() < m_rowsPerStatement)
        return true;
    return flush(error);
}

bool ServerRowWriter::insert(QSqlQuery& query, const QList<QVariantList>& rows, QString* error) {
    // Values are bound positionally, row after row, in the same order as the tuples' placeholders.
    for (const QVariantList& row : rows)
        for (const QVariant& value : row)
            query.addBindValue(value);
    if (query.exec())
        return true;
    *error = databaseText(query);
    return false;
}

bool ServerRowWriter::flush(QString* error) {
    // An empty queue succeeds without sending anything or opening a savepoint.
    if (m_rows.isEmpty())
        return true;
    // A savepoint keeps the transaction usable after a refused statement, so the faulty row can
    // be found; the whole migration is still rolled back afterwards.
    if (!run(m_db, QStringLiteral("SAVEPOINT kez_rows"), error))
        return false;
    QString fault;
    bool done = false;
    // Kept to the end: a statement freed while the transaction is in error cannot be freed.
    QSqlQuery rest(m_db);
    // A batch of exactly rowsPerStatement rows uses m_full; any other size gets a statement
    // prepared for just that many tuples.
    if (m_rows.size() == m_rowsPerStatement) {
        if (!m_fullPrepared)
            m_fullPrepared = m_full.prepare(statementFor(m_rowsPerStatement));
        done = m_fullPrepared ? insert(m_full, m_rows, &fault) : (fault = databaseText(m_full), false);
    } else {
        done = rest.prepare(statementFor(int(m_rows.size()))) ? insert(rest, m_rows, &fault)
                                                              : (fault = databaseText(rest), false);
    }
    // A failed batch stays queued: m_rows and m_labels are cleared only after the savepoint is
    // released.
    if (!done) {
        // Rolling back to the savepoint first makes the transaction accept statements again, which
        // findFaultyRow needs.
        if (!run(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT kez_rows"), error))
            return false;
        // findFaultyRow either names the refused row in *error and returns false, passed straight
        // on, or finds that each row goes in alone, and then the batch's own error is reported.
        if (!findFaultyRow(error))
            return false;
        *error = QStringLiteral("The server refused rows of %1: %2").arg(m_table, fault);
        return false;
    }
    if (!run(m_db, QStringLiteral("RELEASE SAVEPOINT kez_rows"), error))
        return false;
    // Rows are counted as written only once their savepoint was released.
    m_written += m_rows.size();
    m_rows.clear();
    m_labels.clear();
    return true;
}

// Each row gets its own savepoint, rolled back even when the row went in, so the probe leaves
// nothing in the transaction; the first refused row ends the search.
bool ServerRowWriter::findFaultyRow(QString* error) {
    QSqlQuery one(m_db);
    if (!one.prepare(statementFor(1))) {
        *error = databaseText(one);
        return false;
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        QString fault;
        if (!run(m_db, QStringLiteral("SAVEPOINT kez_row"), error))
            return false;
        if (!insert(one, {m_rows[i]}, &fault)) {
            *error = QStringLiteral("The server refused %1: %2").arg(m_labels[i], fault);
            // Left usable, so the statements of this copy can still be freed before the rollback.
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK TO SAVEPOINT kez_row"));
            return false;
        }
        if (!run(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT kez_row"), error))
            return false;
    }
    return true; // every row alone went in: the caller reports the statement's own error
}

} // namespace kez
