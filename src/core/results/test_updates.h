#pragma once
// Changes to a stored test made from the results window. Each is one statement: it changes
// the test or, on failure (locked past the busy timeout, read-only file), nothing.

#include <QSqlDatabase>
#include <QString>

namespace kez {

// Stores `comment` as it stands, line breaks and quotes included. Returns SQLite's text on
// failure, else empty.
QString updateTestComment(const QSqlDatabase& db, qint64 testId, const QString& comment);
// Records `adminId` as the administrator who ran the test.
QString updateTestAdministrator(const QSqlDatabase& db, qint64 testId, qint64 adminId);

} // namespace kez
