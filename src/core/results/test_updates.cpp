/*
 * Changes one column of one stored test, chosen by its id. Both changes go through one helper that
 * checks the connection before running the statement.
 */
#include "results/test_updates.h"

#include "data/bound_statement.h"

#include <QCoreApplication>

namespace kez {

namespace {

// On a closed connection it returns a translated message. Otherwise it returns whatever execBound
// returns for the bound statement.
QString runUpdate(const QSqlDatabase& db, const BoundStatement& statement) {
    if (!db.isOpen())
        return QCoreApplication::translate("kez::TestUpdates", "The database is not open.");
    QSqlQuery query(db);
    return execBound(query, statement);
}

} // namespace

QString updateTestComment(const QSqlDatabase& db, qint64 testId, const QString& comment) {
    return runUpdate(
        db, {QStringLiteral("UPDATE tests SET test_COMMENT = ? where test_UNID = ?;"), {comment, testId}});
}

QString updateTestAdministrator(const QSqlDatabase& db, qint64 testId, qint64 adminId) {
    return runUpdate(
        db, {QStringLiteral("UPDATE tests SET test_SPARE_INT = ? where test_UNID = ?;"), {adminId, testId}});
}

} // namespace kez
