#pragma once
// The server's record of the station files migrated into it, a table of our own beside the
// trainer's. The record is written in the same transaction as the copied rows, so the rows and
// the record are stored together or not at all: a failed migration can be run again, a finished
// one cannot, whatever path or copy of the file it is run from.

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kez {

struct MigratedFile {
    QString fileId;
    QString station;
    QString path;
    qint64 time = 0; // local seconds (ToUnixSeconds)
    qint64 tests = 0;
};

// Creates the table when the server has none yet (inside the caller's transaction).
bool ensureMigratedFilesTable(QSqlDatabase db, QString* error);
// The record of the file with `fileId`, if it was migrated; `error` set when it cannot be read.
std::optional<MigratedFile> findMigratedFile(QSqlDatabase db, const QString& fileId, QString* error);
bool recordMigratedFile(QSqlDatabase db, const MigratedFile& file, QString* error);
// "on 2026-12-13 15:40 from station-1 (/path/kez.db), 120 tests"
QString describeMigratedFile(const MigratedFile& file);

} // namespace kez
