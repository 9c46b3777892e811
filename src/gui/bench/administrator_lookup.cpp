/*
 * Looks up a client's first and last name by id, telling a failed query (error text) apart from no
 * matching row (found stays false).
 */
#include "bench/administrator_lookup.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kez {

ClientNameLookup lookUpClientName(const QSqlDatabase& db, const QString& clientId) {
    ClientNameLookup result;
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("select client_FIRSTNAME, client_LASTNAME from clients where client_UNID = ?;"));
    // Text that does not read as a number converts to 0 and is looked up as such.
    query.addBindValue(clientId.trimmed().toLongLong());
    if (!query.exec()) {
        result.error = query.lastError().text();
        return result;
    }
    if (query.next()) {
        result.found = true;
        result.name = query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
    }
    return result;
}

} // namespace kez
