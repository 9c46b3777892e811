/*
 * Creates and removes rows of the batch table on a named Qt SQL connection. createBatch lets the
 * connection's SqlDialect build the insert and read back the new id. removeBatchIfEmpty deletes in
 * a single statement guarded by a check on the tests table, so a row that any test refers to
 * stays.
 */
#include "batch_store.h"

#include "data/sql_dialect.h"

#include <QCoreApplication>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kez {

std::optional<int> createBatch(const QString& connectionName, QString* error) {
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    const SqlDialect dialect = SqlDialect::of(db);
    QSqlQuery insert(db);
    // A plain exec without prepare: the statement text comes wholly from the dialect and binds no
    // values.
    if (!insert.exec(dialect.insertWithNewId(QStringLiteral("batch"), QStringLiteral("batch_UNID"), 0))) {
        if (error)
            *error = insert.lastError().text();
        return std::nullopt;
    }
    const qint64 id = dialect.insertedId(insert);
    // An id of 0 or less counts as failure even though the insert ran, so the caller never gets a
    // non-positive batch id.
    if (id <= 0) {
        if (error)
            *error =
                QCoreApplication::translate("kez::BatchStore", "The database gave no id for the new batch.");
        return std::nullopt;
    }
    return int(id);
}

bool removeBatchIfEmpty(const QString& connectionName, int batchId, QString* error) {
    QSqlQuery remove(QSqlDatabase::database(connectionName, false));
    remove.prepare(QStringLiteral("delete from batch where batch_UNID = ? "
                                  "and not exists (select 1 from tests where tests.batch_UNID = ?)"));
    // The id is bound twice, once for each placeholder in order. A batch that still has tests, or
    // no such row, deletes nothing and still returns true.
    remove.addBindValue(batchId);
    remove.addBindValue(batchId);
    if (remove.exec())
        return true;
    if (error)
        *error = remove.lastError().text();
    return false;
}

} // namespace kez
