#pragma once
// A small history for the results tests: two clients, one whose country has no row,
// and tests that tell the filters apart (modes, batches, protocol 104 and 105, modified or
// not, two administrators).

#include "data/database.h"
#include "data/unix_time.h"

#include "backend_databases.h"
#include "stored_tests.h"

#include <QDate>

namespace kez::testing {

struct ResultsFixture {
    std::unique_ptr<InstalledDatabase> installed;
    QSqlDatabase db;
    qint64 anna = 0, bob = 0, ghost = 0, boss = 0;
    qint64 t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, ghostTest = 0;

    // Seconds of a birth date `years` years and one month before today (local time).
    static qint64 bornYearsAgo(int years) {
        return ToUnixSeconds(QDateTime(QDate::currentDate().addYears(-years).addMonths(-1), QTime(12, 0)));
    }

    // On a new installed database of `backend` (SQLite when no databases are given).
    QString setUp(const QString& connection, Backend backend = Backend::SQLite,
                  BackendDatabases* databases = nullptr) {
        installed = databases ? databases->make(backend) : std::make_unique<InstalledDatabase>();
        if (!installed->isValid())
            return installed->error();
        db = openDatabase(connection, installed->databaseFile());
        if (!db.isOpen())
            return QStringLiteral("database not open");
        // Countries 5 and 12 exist; 999 has no row (its client's tests are listed all the same).
        anna = addFullClient(db, "Anna", "Smith", 5, bornYearsAgo(20), 0, 2, "Eagles", "Student", "Keeper");
        bob =
            addFullClient(db, "Bob", "Jones", 12, bornYearsAgo(41), 1, 3, "A_Team", "Coach, senior", "Wing");
        ghost = addFullClient(db, "Gus", "Ghost", 999, bornYearsAgo(30), 1);
        boss = addFullClient(db, "Hanna", "Boss", 5, bornYearsAgo(50), 0, 1);

        StoredTestRow row;
        row.clientId = anna;
        row.mode = 0;
        row.batchId = 3;
        row.protocolId = 104;
        row.creation = 1000;
        row.rtAve = 300;
        row.comment = "fast, clean";
        row.steps = {{0, 1, 5, 320, 150}, {1, 2, 7, 0, 0}, {0, 4, 20, 410, 90}};
        t1 = addStoredTest(db, row);

        row = StoredTestRow{};
        row.clientId = anna;
        row.mode = 1;
        row.batchId = 3;
        row.protocolId = 105;
        row.protocolModified = true;
        row.creation = 2000;
        row.rtAve = 250;
        t2 = addStoredTest(db, row);

        row = StoredTestRow{};
        row.clientId = bob;
        row.mode = 2;
        row.protocolId = 105;
        row.protocolModified = true;
        row.creation = 1500;
        row.rtAve = 500;
        row.adminId = boss;
        t3 = addStoredTest(db, row);

        row = StoredTestRow{};
        row.clientId = bob;
        row.mode = 1;
        row.protocolId = 104;
        row.creation = 3000;
        row.rtAve = 280;
        t4 = addStoredTest(db, row);

        row = StoredTestRow{};
        row.clientId = bob;
        row.mode = 6;
        row.batchId = 4;
        row.protocolId = 20;
        row.creation = 2500;
        row.rtAve = 300; // the same as t1: the test id breaks the tie
        t5 = addStoredTest(db, row);

        row = StoredTestRow{};
        row.clientId = ghost;
        row.creation = 1200;
        ghostTest = addStoredTest(db, row);
        if (!(anna && bob && ghost && boss && t1 && t2 && t3 && t4 && t5 && ghostTest))
            return QStringLiteral("fixture rows not stored: ") + db.lastError().text();
        return {};
    }
};

} // namespace kez::testing
