// kezctl check-server [--root DIR]
// Says whether the database server this station is configured for can be reached and holds
// the trainer's tables as this program writes them. Exit code: 0 ready, 1 not configured or
// not reachable, 3 reachable but not at the expected schema (run install-db --server).

#include "command_arguments.h"

#include "data/database.h"
#include "data/database_server.h"
#include "data/server_schema_check.h"
#include "settings/root_folder.h"

#include <QDir>

namespace check_server_command {

// Printed alone for --help (exit 0), or after the complaint when the line was not understood (exit
// 2).
constexpr const char* Usage =
    "usage: kezctl check-server [--root DIR]\n"
    "failed (exit 1): no server configured, or it cannot be reached\n"
    "refused (exit 3): reachable, but not at the expected tables (run install-db --server)";
// The same value as kez::ExitRefused: reachable but not at the schema is a refusal that a script
// can tell apart from exit 1, "not there at all".
constexpr int NotAtSchema = 3;

int checkServer(const QStringList& args) {
    using namespace kez;
    const CommandLine line = CommandLine::read(args, {{rootOption()}});
    if (const auto code = answeredEarly(line, "check-server", Usage))
        return *code;
    const RootFolder folder = commandRootFolder(line);
    // The lookup's error is checked before its config, so a failed lookup is reported as it is and
    // not as "no database server is configured".
    const DatabaseServerLookup server = findDatabaseServer(folder);
    if (!server.error.isEmpty()) {
        standardError() << "kezctl check-server: " << server.error << '\n';
        return 1;
    }
    if (!server.config) {
        standardError() << "kezctl check-server: no database server is configured (no "
                        << DatabaseServerVariable << ", no " << databaseServerFile(folder)
                        << "); this station works on its own file " << folder.databaseFile() << ".\n";
        return 1;
    }
    standardOutput() << "Database server: " << server.config->describe() << " (from "
                     << server.config->source() << ")\nStation: " << server.config->stationName() << '\n';
    QString error;
    // Loaded before any connection is made, so a failure here exits 1 without touching the server;
    // checkServerSchema compares the server's tables against this data.
    auto data = loadEmbeddedInstallationData(&error);
    if (!data) {
        standardError() << "kezctl check-server: " << error << '\n';
        return 1;
    }
    const QString connection = QStringLiteral("kezctl-check-server");
    ServerSchemaCheck check;
    {
        QSqlDatabase db = openServerDatabase(connection, *server.config, false, &error);
        if (!db.isOpen()) {
            standardError() << "kezctl check-server: not reachable. " << error << '\n';
            return 1;
        }
        check = checkServerSchema(db, *data);
    }
    closeDatabase(connection);
    // A read error exits 1, not 3: the tables could not be compared at all, so install-db --server
    // is not advised.
    if (!check.error.isEmpty()) {
        standardError() << "kezctl check-server: reachable, but the tables could not be read: " << check.error
                        << '\n';
        return 1;
    }
    // Every problem is listed, indented, before the hint; exit 3 is kept only for a schema that
    // was read and differs.
    if (!check.matches()) {
        standardError() << "kezctl check-server: reachable, but not at the expected schema:\n";
        for (const QString& problem : check.problems)
            standardError() << "  " << problem << '\n';
        standardError() << "Run kezctl install-db --server to add what is missing.\n";
        return NotAtSchema;
    }
    standardOutput() << "Reachable and at the expected schema: " << check.builtInProtocols
                     << " built-in protocols, " << check.tests << " stored tests.\n";
    return 0;
}

// Registered with ::kez::Refuses, because this command can end with exit 3.
KEZ_SUBCOMMAND("check-server", "whether the configured database server is reachable and ready", checkServer,
               ::kez::Refuses);

} // namespace check_server_command
