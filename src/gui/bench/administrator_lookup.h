#pragma once
// The name shown for a client id on the bench: first name, a blank and last name.

#include <QSqlDatabase>
#include <QString>

namespace kez {

struct ClientNameLookup {
    bool found = false;
    QString name;  // "first last" when found
    QString error; // the database's text when the query failed
};

ClientNameLookup lookUpClientName(const QSqlDatabase& db, const QString& clientId);

} // namespace kez
