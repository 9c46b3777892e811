#pragma once
// Rows that client and protocol tests add to an installed database (see installed_database.h):
// clients with chosen names and objectives, stored tests, protocols and presets.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kez::testing {

// Runs one statement with bound values; returns SQLite's text on failure, else empty.
inline QString runSql(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return query.lastError().text() + QStringLiteral(" in ") + sql;
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        return query.lastError().text() + QStringLiteral(" in ") + sql;
    return {};
}

// Adds a client with the given names, objective and group; returns its id (0 on failure).
inline qint64 addClient(const QSqlDatabase& db, const QString& first, const QString& last, int objective = 2,
                        const QString& group = QString()) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into clients values(null, 0, 1, ?, ?, 315539797, ?, 0, 0, 0, '', ?, "
                                 "'', '', '', '', '', 0)"));
    for (const QVariant& v : QVariantList{first, last, objective, group})
        query.addBindValue(v);
    return query.exec() ? query.lastInsertId().toLongLong() : 0;
}

// Stores `count` tests of the client (only the columns the client list reads matter).
inline QString addTests(const QSqlDatabase& db, qint64 clientId, int count) {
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
    query.prepare(
        QStringLiteral("insert into protocols values(null, ?, 1700000000, ?, ?, ?, 500, 400, 600, 10, "
                       "0, 0, 0, 1, 0, 0, 0, 0, ?, ?, 0)"));
    for (const QVariant& v : QVariantList{panelType, name, mode, comment, lightCount, preset ? 1 : 0})
        query.addBindValue(v);
    return query.exec() ? query.lastInsertId().toLongLong() : 0;
}

} // namespace kez::testing
