#pragma once
// Reading and writing clients. Every function reports SQLite's text as a value (empty on
// success); nothing here shows a message.

#include "clients/client_record.h"
#include "data/bound_statement.h"

#include <QSqlDatabase>
#include <QStringList>

namespace kez {

struct ClientLookup {
    bool found = false;
    ClientRecord record;
    QString error;
};
ClientLookup loadClient(const QSqlDatabase& db, std::int64_t id);

struct NextClientId {
    std::int64_t id = 0; // 0 when the database has no sequence row yet
    QString error;
};
// The id the next inserted client is expected to get (shown before saving; the saved id
// comes from the insert itself).
NextClientId peekNextClientId(const QSqlDatabase& db);

struct InsertedClient {
    std::int64_t id = 0;
    QString error;
};
// Inserts `record` (its id is ignored) with the spare columns as "" and 0.
InsertedClient insertClient(const QSqlDatabase& db, const ClientRecord& record);
// Changes every column of client `record.id` except its creation time and the spare columns.
QString updateClient(const QSqlDatabase& db, const ClientRecord& record);

struct ObjectiveList {
    QStringList descriptions; // entry n (from 0) is objective n + 1
    QString error;
};
ObjectiveList loadObjectiveDescriptions(const QSqlDatabase& db);

} // namespace kez
