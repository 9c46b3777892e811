#pragma once
// A statement text with its values kept apart, so that typed text only ever reaches
// SQLite as a bound parameter and can never change the statement.

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace kez {

struct BoundStatement {
    QString sql;
    QVariantList values; // bound in order to the statement's '?' placeholders

    bool operator==(const BoundStatement&) const = default;
};

// Prepares and runs `statement` on `query`. On failure returns SQLite's text, else empty.
inline QString execBound(QSqlQuery& query, const BoundStatement& statement) {
    if (!query.prepare(statement.sql))
        return query.lastError().text();
    for (const QVariant& value : statement.values)
        query.addBindValue(value);
    if (!query.exec())
        return query.lastError().text();
    return {};
}

} // namespace kez
