#pragma once
// The server's record of every test a migration copied there (table migrated_tests), by a key
// made of the test's content: its end time, mode, light count and RT Total, its client's names
// and birth date, and every step with its times. A copy of a station's file taken before its
// first migration (a backup) carries no identity of its own, but its tests have the same
// content, so a second migration of it finds them instead of storing them twice.

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kez {

// The key of every test of a station file, by the file's test id (read in the caller's read
// transaction); empty with *error set when the file cannot be read.
std::optional<QHash<qint64, QString>> testContentKeys(QSqlDatabase file, QString* error);

struct MigratedTest {
    qint64 serverTestId = 0;
    QString station;
    qint64 time = 0; // local seconds (ToUnixSeconds)
};

// Creates the table when the server has none yet (inside the caller's transaction).
bool ensureMigratedTestsTable(QSqlDatabase db, QString* error);
// Those of `keys` the server holds, with where they came from; empty with *error on failure.
std::optional<QHash<QString, MigratedTest>> findMigratedTests(QSqlDatabase db, const QList<QString>& keys,
                                                              QString* error);
// "12 migrated on 2026-12-13 15:40 from station gym, 3 migrated on ..." (largest group first).
QString describeMigratedTests(const QList<MigratedTest>& tests);

} // namespace kez
