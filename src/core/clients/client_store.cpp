/*
 * Loads and saves rows of the clients table and reads the objective descriptions. Each function
 * runs one bound statement through execBound on its own QSqlQuery and returns the error text
 * beside its result. recordFrom maps a selected row onto a ClientRecord by column name. The
 * SqlDialect of the database supplies the next-id query, the insert that creates a new id, and the
 * read-back of that id.
 */
#include "clients/client_store.h"

#include "data/sql_dialect.h"

#include <QSqlRecord>

namespace kez {

namespace {

// Columns are looked up by name, so the order in which select * returns them does not matter.
ClientRecord recordFrom(const QSqlQuery& query) {
    const auto text = [&](const char* column) { return query.value(QLatin1String(column)).toString(); };
    const auto number = [&](const char* column) { return query.value(QLatin1String(column)).toLongLong(); };
    ClientRecord record;
    record.id = number("client_UNID");
    record.creation = number("client_CREATION");
    record.gender = static_cast<int>(number("client_GENDER"));
    record.firstName = text("client_FIRSTNAME");
    record.lastName = text("client_LASTNAME");
    record.dateOfBirth = number("client_DOB");
    record.objectiveId = static_cast<int>(number("objective_UNID"));
    record.height = static_cast<int>(number("client_HEIGHT"));
    record.mass = static_cast<int>(number("client_MASS"));
    record.country = static_cast<int>(number("client_COUNTRY"));
    record.occupation = text("client_OCCUPATION");
    record.group = text("client_GROUP");
    record.position = text("client_POSITION");
    record.phone1 = text("client_PHONE_1");
    record.phone2 = text("client_PHONE_2");
    record.email = text("client_EMAIL");
    return record;
}

} // namespace

ClientLookup loadClient(const QSqlDatabase& db, std::int64_t id) {
    ClientLookup lookup;
    QSqlQuery query(db);
    lookup.error =
        execBound(query, {QStringLiteral("select * from clients where client_UNID = ?;"), {qint64(id)}});
    // When there is no error and no row, found stays false and error stays empty, so a caller must
    // check both.
    if (lookup.error.isEmpty() && query.next()) {
        lookup.found = true;
        lookup.record = recordFrom(query);
    }
    return lookup;
}

NextClientId peekNextClientId(const QSqlDatabase& db) {
    NextClientId next;
    QSqlQuery query(db);
    next.error = execBound(
        query,
        {SqlDialect::of(db).nextIdQuery(QStringLiteral("clients"), QStringLiteral("client_UNID")), {}});
    // id stays 0 when the query returns no row or fails.
    if (next.error.isEmpty() && query.next())
        next.id = query.value(0).toLongLong();
    return next;
}

InsertedClient insertClient(const QSqlDatabase& db, const ClientRecord& r) {
    InsertedClient inserted;
    QSqlQuery query(db);
    // The dialect is kept because both the insert text and the read-back of the id need it. The 17
    // values are creation through email (15) plus the two spare columns, matching the count passed
    // to insertWithNewId; the id column is not among them.
    const SqlDialect dialect = SqlDialect::of(db);
    // Positional insert: the values follow the table's storage order exactly.
    inserted.error = execBound(
        query, {dialect.insertWithNewId(QStringLiteral("clients"), QStringLiteral("client_UNID"), 17),
                {qint64(r.creation), r.gender, r.firstName, r.lastName, qint64(r.dateOfBirth), r.objectiveId,
                 r.height, r.mass, r.country, r.occupation, r.group, r.position, r.phone1, r.phone2, r.email,
                 QString(QLatin1String("")), 0}});
    // The new id is read from the same query right after the insert, and stays 0 on error.
    if (inserted.error.isEmpty())
        inserted.id = dialect.insertedId(query);
    return inserted;
}

// The id is bound last because its placeholder, in the where clause, follows the fourteen set
// columns. client_CREATION and the spare columns are not in the set list.
QString updateClient(const QSqlDatabase& db, const ClientRecord& r) {
    QSqlQuery query(db);
    return execBound(
        query,
        {QStringLiteral("update clients set client_FIRSTNAME = ?, client_LASTNAME = ?, client_DOB = ?, "
                        "objective_UNID = ?, client_HEIGHT = ?, client_MASS = ?, client_COUNTRY = ?, "
                        "client_OCCUPATION = ?, client_GROUP = ?, client_POSITION = ?, client_PHONE_1 = ?, "
                        "client_PHONE_2 = ?, client_GENDER = ?, client_EMAIL = ? where client_UNID = ?;"),
         {r.firstName, r.lastName, qint64(r.dateOfBirth), r.objectiveId, r.height, r.mass, r.country,
          r.occupation, r.group, r.position, r.phone1, r.phone2, r.gender, r.email, qint64(r.id)}});
}

ObjectiveList loadObjectiveDescriptions(const QSqlDatabase& db) {
    ObjectiveList list;
    QSqlQuery query(db);
    // No order by is given, so the descriptions follow the order in which the database returns
    // rows; nothing is read if the select failed.
    list.error = execBound(query, {QStringLiteral("select * from objectives;"), {}});
    while (list.error.isEmpty() && query.next())
        list.descriptions << query.value(QStringLiteral("objective_DESCRIPTION")).toString();
    return list;
}

} // namespace kez
