// The first start on a root folder without a database: the bench offers to create one there
// (what `kezctl install-db` makes), naming the folder; only Quit ends the program. A database
// file that exists is never offered for replacement, whatever is wrong with it: opening it says
// what is wrong and what to do (FormShow).

#include "bench/test_bench.h"
#include "common/message_presenter.h"
#include "data/database_installer.h"

#include <QDir>

namespace kez {

bool TFormTestBench::offerNewDatabase(const QString& databaseFile) {
    const QString caption = tr("Database File Not Found!");
    const QString folder = QDir::toNativeSeparators(m_deps.root.path());
    const int choice = m_deps.messages.ask(
        this, caption,
        tr("There is no KEZ database in the root folder\n%1\n\nCreate a new database there now? It holds the "
           "built-in administrator and the 104 preset protocols, as \"kezctl install-db\" makes it; add your "
           "athletes afterwards.\n\nQuit closes the trainer and creates nothing.")
            .arg(folder),
        {tr("Create"), tr("Quit")});
    if (choice != 0)
        return false;
    const InstallResult result = installDatabase(databaseFile, ExistingDatabase::Refuse);
    // Made meanwhile by someone else (kezctl install-db in a terminal): that one is used.
    if (result.installed() || result.status == InstallResult::Status::AlreadyExists)
        return true;
    m_deps.messages.error(
        this, caption,
        tr("The database could not be created in %1:\n%2\n\nCheck that the folder may be "
           "written and that its disk has room, then start the trainer again. After you click "
           "OK, the program closes.")
            .arg(folder, result.message));
    return false;
}

} // namespace kez
