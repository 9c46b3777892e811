#pragma once
// Writing the installation's rows (reference tables, built-in protocols with their lights) into
// an open database, inside the caller's transaction. Shared by the file installer and the
// server installer, which adds only the rows a server database is missing.

#include "data/installation_data.h"

#include <QSqlDatabase>
#include <QString>

namespace kez {

enum class ExistingRows { Expect, Keep };

// The database's own text of a failed query's error.
QString databaseText(const class QSqlQuery& query);

// Writes the rows of `table`. With ExistingRows::Keep a row whose key is already there is left
// as it is; `written` (when given) counts the rows actually added.
bool writeReferenceTable(QSqlDatabase db, const ReferenceTable& table, qint64 installTime,
                         ExistingRows existing, int* written, QString* error);

// Writes the built-in protocols with their steps. With ExistingRows::Keep a protocol whose id
// is already there (with whatever steps it has) is left as it is.
bool writeBuiltInProtocols(QSqlDatabase db, const QList<BuiltInProtocol>& protocols, qint64 installTime,
                           ExistingRows existing, int* written, QString* error);

} // namespace kez
