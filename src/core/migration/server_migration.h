#pragma once
// Copies a station's SQLite file into the database server it is configured for, in one server
// transaction. The built-in protocols (1..104) and the Administrator (client 1) are the server's
// own rows; every other row gets a new id from the server, and every reference to it (a light's
// protocol, a test's batch, client, protocol and administrator, a result's test) is rewritten
// through the same map. A client of the file is merged into a server client only where the
// operator says so. Each copied test is recorded as run by this station, and by its content
// (migrated_tests.h), so that no copy of the file can store it a second time. Per table the rows of
// the file, the rows copied and the server's rows before and after are compared before the
// commit; any failure or mismatch rolls back everything.

#include "data/database_server.h"
#include "migration/migrated_files.h"
#include "migration/migration_counts.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace kez {

// The built-in protocols every installation holds with these ids, on the file and the server.
constexpr qint64 LastBuiltInProtocolId = 104;
constexpr qint64 AdministratorClientId = 1;

struct MigrationRequest {
    QString file; // the station's SQLite file
    DatabaseServerConfig server;
    QHash<qint64, qint64> clientMerges; // client of the file -> client of the server
    // Told each table as it is done (a large file takes minutes); may be empty.
    std::function<void(const QString&)> progress;
    // Told the rows of the file's table read so far while a table is copied, ending at its
    // total (the clients, protocols, lights, batch, tests and results tables); may be empty.
    std::function<void(const QString& table, qint64 read, qint64 total)> rowsProgress = {};
    // Copy only the tests the server does not hold yet (found by their content, see
    // migrated_tests.h), with the clients, protocols and batches they need; without it a file
    // some of whose tests are there is refused.
    bool onlyNew = false;
};

// Old id (the file's) -> new id (the server's), per table whose ids others refer to.
struct MigrationIdMap {
    QHash<qint64, qint64> clients;
    QHash<qint64, qint64> protocols;
    QHash<qint64, qint64> batches;
    QHash<qint64, qint64> tests;
};

struct MigrationOutcome {
    bool ok = false;
    QString error;                        // what failed and why (ok == false); nothing was written
    std::optional<MigratedFile> previous; // set when the file had been migrated already
    qint64 testsAlreadyThere = 0;         // the file's tests the server holds from a migration
    QString fileId;
    QString station;
    MigrationCounts counts;
    MigrationIdMap ids;
};

MigrationOutcome migrateToServer(const MigrationRequest& request);

} // namespace kez
