#pragma once
// Creates the database file: schema, reference rows, the Administrator and the built-in
// protocols. The file is built under a temporary name beside the target and renamed into
// place only when complete, so a failed install never leaves a half-made database (and a
// failed replacement leaves the old one untouched).

#include "data/installation_data.h"

#include <QString>

namespace kez {

enum class ExistingDatabase { Refuse, Replace };

struct InstallResult {
    enum class Status { Installed, AlreadyExists, Failed };
    Status status = Status::Failed;
    // What went wrong, in one line (with SQLite's own text for a database error).
    QString message;

    bool installed() const { return status == Status::Installed; }
};

class DatabaseInstaller {
public:
    explicit DatabaseInstaller(InstallationData data) : m_data(std::move(data)) {}

    // Writes a new database to `databaseFile`, creating its folder when needed.
    InstallResult install(const QString& databaseFile, ExistingDatabase existing) const;

private:
    bool writeAll(const QString& connectionName, QString* error) const;

    InstallationData m_data;
};

// Installs the data embedded in the program (see loadEmbeddedInstallationData).
InstallResult installDatabase(const QString& databaseFile, ExistingDatabase existing);

} // namespace kez
