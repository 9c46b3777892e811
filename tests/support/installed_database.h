#pragma once
// A temporary root folder holding a freshly installed database (reference rows, the
// Administrator, the built-in protocols), for tests that need real data. Removed with the
// object. Link the test with kez_core_data.
//
// The same test body runs on both back ends: with a ThrowawayServer the root's station file
// points at a fresh database of that server (installed with the server installer), and every
// place that opens root().databaseFile() works on the server instead of the file.

#include "data/database_installer.h"
#include "data/database_server_installer.h"
#include "settings/root_folder.h"
#include "throwaway_server.h"

#include <QTemporaryDir>
#include <memory>

namespace kez::testing {

class InstalledDatabase {
public:
    InstalledDatabase() {
        if (m_dir.isValid())
            m_result = installDatabase(root().databaseFile(), ExistingDatabase::Refuse);
        else
            m_result.message = QStringLiteral("Could not create a temporary root folder.");
    }

    // On a new database of `server` (which must be running), as station `station`.
    explicit InstalledDatabase(ThrowawayServer& server,
                               const QString& station = QStringLiteral("Room 1 训练室")) {
        m_result.status = InstallResult::Status::Failed;
        QString error;
        const auto name = m_dir.isValid() ? server.createDatabase(&error) : std::nullopt;
        if (!name) {
            m_result.message = QStringLiteral("Could not create a server database: %1").arg(error);
            return;
        }
        m_connection = server.connectionText(*name);
        if (!ThrowawayServer::configureStation(m_dir.path(), m_connection, station)) {
            m_result.message = QStringLiteral("Could not write the station's server file.");
            return;
        }
        const DatabaseServerLookup lookup = findDatabaseServer(root());
        if (!lookup.config) {
            m_result.message = lookup.error;
            return;
        }
        const ServerInstallReport report = installServerDatabase(*lookup.config);
        m_result.status = report.ok ? InstallResult::Status::Installed : InstallResult::Status::Failed;
        m_result.message = report.error;
    }

    bool isValid() const { return m_result.installed(); }
    QString error() const { return m_result.message; }
    RootFolder root() const { return RootFolder(m_dir.path()); }
    QString databaseFile() const { return root().databaseFile(); }
    // The server database's connection string (empty on SQLite).
    QString serverConnection() const { return m_connection; }

private:
    QTemporaryDir m_dir;
    InstallResult m_result;
    QString m_connection;
};

} // namespace kez::testing
