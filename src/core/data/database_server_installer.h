#pragma once
// Installs the trainer's tables and installation rows on a database server that several
// stations share. An empty database gets everything in one transaction. A database that already
// holds them is never emptied or overwritten: what is missing (a table, an index, a reference
// row, a built-in protocol) is added in one transaction, and the report says what was found.

#include "data/database_server.h"
#include "data/installation_data.h"

#include <QString>
#include <QStringList>

namespace kez {

struct ServerInstallReport {
    bool ok = false;
    QString error;           // why nothing was written (ok == false)
    QStringList tablesFound; // the trainer's tables that were there before
    QStringList tablesAdded;
    int referenceRowsAdded = 0;
    int builtInProtocolsFound = 0;
    int builtInProtocolsAdded = 0;

    bool wasEmpty() const { return tablesFound.isEmpty(); }
    bool addedAnything() const {
        return !tablesAdded.isEmpty() || referenceRowsAdded > 0 || builtInProtocolsAdded > 0;
    }
    // What was found and what was done, in a few lines for the operator.
    QString summary() const;
};

class ServerInstaller {
public:
    explicit ServerInstaller(InstallationData data) : m_data(std::move(data)) {}

    ServerInstallReport install(const DatabaseServerConfig& server) const;

private:
    bool writeMissing(const QString& connectionName, ServerInstallReport* report) const;

    InstallationData m_data;
};

// Installs the data embedded in the program on `server`.
ServerInstallReport installServerDatabase(const DatabaseServerConfig& server);

// The trainer's table names in the installation schema, plus the station table.
QStringList trainerTableNames(const InstallationData& data);

} // namespace kez
