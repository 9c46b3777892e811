// kezctl store-unsaved: stores the tests `kezctl run` finished but could not store, oldest
// first, each with the time it ended; a stored test's file is removed, and the first test
// that still cannot be stored stops the command with SQLite's reason.

#include "keeping/unsaved_tests.h"
#include "subcommands.h"

#include "data/database.h"
#include "engine/bench_data.h"
#include "settings/root_folder.h"
#include "settings/trainer_lock.h"

#include <QDir>
#include <QFile>

namespace {

using namespace kez;

const QString Connection = QStringLiteral("kezctl-store-unsaved");

int storeUnsaved(const QStringList& args) {
    if (!args.isEmpty()) {
        const bool help = args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h");
        (help ? standardOutput() : standardError()) << "usage: kezctl store-unsaved\n";
        return help ? 0 : 2;
    }
    const RootFolder root = RootFolder::fromEnvironment();
    const QDir folder(unsavedTestsFolder(root));
    const QStringList files = folder.entryList({QStringLiteral("test-*.json")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        standardOutput() << "No unsaved tests in " << QDir::toNativeSeparators(folder.path()) << '\n';
        return 0;
    }
    // A running trainer stores the kept tests itself (they are in its queue): storing them here as
    // well would store them twice.
    TrainerLock lock(root);
    if (!lock.tryHold() && lock.heldElsewhere()) {
        standardError()
            << "kezctl store-unsaved: a trainer runs on this station and stores the kept tests itself "
               "with its next test or when it closes; nothing was stored.\n";
        return 1;
    }
    QString error;
    if (!openDatabase(Connection, root.databaseFile(), &error).isOpen()) {
        standardError() << "kezctl store-unsaved: " << error << '\n';
        return 1;
    }
    struct CloseOnExit {
        ~CloseOnExit() { closeDatabase(Connection); }
    } closeOnExit;
    SqlBenchData data(Connection);
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            standardError() << "kezctl store-unsaved: " << name << ": " << file.errorString() << '\n';
            return 1;
        }
        const std::optional<CompletedTest> test = unsavedTestFromJson(file.readAll(), &error);
        file.close();
        if (!test) {
            standardError() << "kezctl store-unsaved: " << name << " is left alone: " << error << '\n';
            return 1;
        }
        const SaveOutcome outcome = data.saveTest(*test, test->endedSeconds);
        if (!outcome.saved) {
            standardError() << "kezctl store-unsaved: " << name
                            << " was NOT stored: " << outcome.error.simplified() << '\n';
            return 1;
        }
        if (!file.remove())
            standardError() << "kezctl store-unsaved: stored as test " << outcome.testId << ", but " << name
                            << " could not be removed (" << file.errorString()
                            << "); remove it, or it is stored again.\n";
        standardOutput() << "Stored " << name << " as test " << outcome.testId << '\n';
    }
    return 0;
}

} // namespace

KEZ_SUBCOMMAND("store-unsaved", "store the tests kezctl run kept because the database refused them",
               storeUnsaved);
