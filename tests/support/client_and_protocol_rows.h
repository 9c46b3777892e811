#pragma once
// Rows that client and protocol tests add to an installed database (see installed_database.h):
// clients with chosen names and objectives, stored tests, protocols and presets.

#include "data/sql_dialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kez::testing {

// Runs one statement with bound values; returns the database's text on failure, else empty.
// Without values it is run as it is: the server prepares no schema changes or settings.
inline QString runSql(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db);
    if (values.isEmpty())
        return query.exec(sql) ? QString() : query.lastError().text() + QStringLiteral(" in ") + sql;
    if (!query.prepare(sql))
        return query.lastError().text() + QStringLiteral(" in ") + sql;
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        return query.lastError().text() + QStringLiteral(" in ") + sql;
    return {};
}

// Inserts a whole row of `table` whose id the database gives (`values` follow the id, in
// storage order), on either back end; returns the new id (0 on failure).
inline qint64 insertRow(const QSqlDatabase& db, const QString& table, const QString& idColumn,
                        const QVariantList& values) {
    const kez::SqlDialect dialect = kez::SqlDialect::of(db);
    QSqlQuery query(db);
    if (!query.prepare(dialect.insertWithNewId(table, idColumn, int(values.size()))))
        return 0;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec() ? dialect.insertedId(query) : 0;
}

// Adds a client with the given names, objective and group; returns its id (0 on failure).
inline qint64 addClient(const QSqlDatabase& db, const QString& first, const QString& last, int objective = 2,
                        const QString& group = QString()) {
    const QString none = QStringLiteral("");
    return insertRow(
        db, QStringLiteral("clients"), QStringLiteral("client_UNID"),
        {0, 1, first, last, 315539797, objective, 0, 0, 0, none, group, none, none, none, none, none, 0});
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
    return insertRow(
        db, QStringLiteral("protocols"), QStringLiteral("protocol_UNID"),
        {panelType, 1700000000, name, mode,       comment,        500, 400, 600, 10, 0, 0, 0, 1, 0,
         0,         0,          0,    lightCount, preset ? 1 : 0, 0});
}

} // namespace kez::testing
