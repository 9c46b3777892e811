// kezctl install-db [--force] [--if-missing] [--root DIR]
// Creates <root>/kez database/kez.db with the schema, reference rows, the Administrator
// and the built-in protocols. The trainer never creates the database itself.
// kezctl install-db --server [--root DIR]
// Does the same on the database server the station is configured for, adding only what is
// missing there (see database_server_installer.h).

#include "command_arguments.h"

#include "data/database_installer.h"
#include "data/database_server_installer.h"
#include "settings/root_folder.h"

#include <QDir>

namespace install_db_command {

constexpr const char* Usage = "usage: kezctl install-db [--force | --if-missing] [--root DIR]\n"
                              "       kezctl install-db --server [--root DIR]\n"
                              "refused (exit 3): the database file exists (without --force or --if-missing)";

int installOnServer(const kez::RootFolder& folder) {
    using namespace kez;
    const DatabaseServerLookup server = findDatabaseServer(folder);
    if (!server.error.isEmpty()) {
        standardError() << "kezctl install-db: " << server.error << '\n';
        return 1;
    }
    if (!server.config) {
        standardError() << "kezctl install-db: no database server is configured: write "
                        << databaseServerFile(folder) << " or set " << DatabaseServerVariable << ".\n";
        return 1;
    }
    standardOutput() << "Database server: " << server.config->describe() << " (from "
                     << server.config->source() << ")\n";
    const ServerInstallReport report = installServerDatabase(*server.config);
    if (!report.ok) {
        standardError() << "kezctl install-db: " << report.error << "\nNothing was written.\n";
        return 1;
    }
    standardOutput() << report.summary() << '\n';
    return 0;
}

int installDb(const QStringList& args) {
    using namespace kez;
    // --server never replaces a server database and always adds only what is missing.
    const CommandLine line =
        CommandLine::read(args, {{CommandOption::flag("--force"), CommandOption::flag("--if-missing"),
                                  CommandOption::flag("--server"), rootOption()},
                                 {{QStringLiteral("--force"), QStringLiteral("--if-missing")},
                                  {QStringLiteral("--server"), QStringLiteral("--force")},
                                  {QStringLiteral("--server"), QStringLiteral("--if-missing")}}});
    if (const auto code = answeredEarly(line, "install-db", Usage))
        return *code;
    const bool force = line.has(QStringLiteral("--force"));
    const bool ifMissing = line.has(QStringLiteral("--if-missing"));
    const RootFolder folder = commandRootFolder(line);
    if (line.has(QStringLiteral("--server")))
        return installOnServer(folder);
    const QString file = folder.databaseFile();

    const InstallResult result =
        installDatabase(file, force ? ExistingDatabase::Replace : ExistingDatabase::Refuse);
    switch (result.status) {
    case InstallResult::Status::Installed:
        standardOutput() << "Installed the database " << file << '\n';
        // The file is made all the same (a station may go back to it), but it is not the one in use.
        if (const DatabaseServerLookup server = findDatabaseServer(folder); server.config)
            standardOutput() << "Note: this station works on the database server "
                             << server.config->describe() << " (from " << server.config->source()
                             << "), not on this file; kezctl install-db --server installs the server.\n";
        return 0;
    case InstallResult::Status::AlreadyExists:
        if (ifMissing)
            return 0;
        standardError() << "kezctl install-db: " << result.message << '\n';
        return ExitRefused;
    case InstallResult::Status::Failed:
        break;
    }
    standardError() << "kezctl install-db: " << result.message << '\n';
    return 1;
}

KEZ_SUBCOMMAND("install-db", "create the database under the root folder (--force replaces it)", installDb,
               ::kez::Refuses);

} // namespace install_db_command
