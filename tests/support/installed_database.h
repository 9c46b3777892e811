#pragma once
// A temporary root folder holding a freshly installed database (reference rows, the
// Administrator, the built-in protocols), for tests that need real data. Removed with the
// object. Link the test with kez_core_data.

#include "data/database_installer.h"
#include "settings/root_folder.h"

#include <QTemporaryDir>

namespace kez::testing {

class InstalledDatabase {
public:
    InstalledDatabase() {
        if (m_dir.isValid())
            m_result = installDatabase(root().databaseFile(), ExistingDatabase::Refuse);
        else
            m_result.message = QStringLiteral("Could not create a temporary root folder.");
    }

    bool isValid() const { return m_result.installed(); }
    QString error() const { return m_result.message; }
    RootFolder root() const { return RootFolder(m_dir.path()); }
    QString databaseFile() const { return root().databaseFile(); }

private:
    QTemporaryDir m_dir;
    InstallResult m_result;
};

} // namespace kez::testing
