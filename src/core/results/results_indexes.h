#pragma once
// Indexes that let SQLite return the results search's first page in sort order without
// sorting every stored test. Each one costs every test save a little (kez-bench results
// measures both sides).

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kez {

// The CREATE INDEX statements, one per sort key that has no index yet.
QStringList resultsIndexStatements();

// Creates the missing indexes (a database installed before they existed gets them once).
// Returns SQLite's text when one could not be made (a read-only file): the search still
// works, only slower on large databases.
QString ensureResultsIndexes(const QSqlDatabase& db);

// Tunes a connection that reads the results lists (see SqlDialect::readerTuning). A setting
// the server refuses only costs speed.
void tuneForReading(const QSqlDatabase& db);

} // namespace kez
