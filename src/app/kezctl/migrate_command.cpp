// kezctl migrate --to-server [--only-new] [--merge-client LOCAL_ID=SERVER_ID ...] [--root DIR]
// Copies this station's SQLite file into the database server it is configured for, in one
// transaction (see migration/server_migration.h), prints the rows per table before and after,
// and then gives the station's administrator setting the server's id. Exit code: 0 migrated,
// 1 failed (nothing written), 2 bad arguments, 3 the file, or some of its tests (a copy of the
// file taken before its first migration), was migrated to this server already; --only-new then
// copies only the tests that are not there.

#include "command_arguments.h"
#include "terminal_progress.h"

#include "data/database_server.h"
#include "exit_codes.h"
#include "migration/client_merge.h"
#include "migration/server_migration.h"
#include "migration/settings_after_migration.h"
#include "settings/root_folder.h"
#include "settings/trainer_lock.h"

#include <QDir>
#include <algorithm>

namespace migrate_command {

// Printed for --help, or after the complaint about a line that was not understood; a missing
// --to-server also prints it.
constexpr const char* Usage =
    "usage: kezctl migrate --to-server [--only-new] [--merge-client LOCAL_ID=SERVER_ID ...] [--root DIR]\n"
    "refused (exit 3): while a trainer runs on the same root";
// The same value as ExitRefused: an earlier migration of this file, or of some of its tests, ends
// with the same code as a trainer holding the root.
constexpr int AlreadyMigrated = 3;
// At most this many changed client ids are printed; the rest are only counted.
constexpr int ClientChangesShown = 50;

// Local ids are sorted so the list reads in order, and only ids whose server id differs are
// listed. With {3->3, 5->9, 7->12} it prints "5 -> 9, 7 -> 12"; with 52 changes it prints 50 and
// ", ... (2 more)"; when every id is kept it prints nothing.
void printClientIds(const kez::MigrationIdMap& ids) {
    using namespace kez;
    QList<qint64> locals = ids.clients.keys();
    std::sort(locals.begin(), locals.end());
    QStringList changes;
    for (qint64 local : locals)
        if (ids.clients.value(local) != local)
            changes << QStringLiteral("%1 -> %2").arg(local).arg(ids.clients.value(local));
    if (changes.isEmpty())
        return;
    const qsizetype shown = std::min<qsizetype>(changes.size(), ClientChangesShown);
    standardOutput() << "Client ids on the server (file -> server): "
                     << changes.mid(0, shown).join(QStringLiteral(", "))
                     << (changes.size() > shown
                             ? QStringLiteral(", ... (%1 more)").arg(changes.size() - shown)
                             : QString())
                     << '\n';
}

// The copied count of the "tests" row of the migration counts; 0 when the counts have no such
// table.
qint64 testsCopied(const kez::MigrationCounts& counts) {
    for (const kez::TableCount& count : counts.tables())
        if (count.table == QLatin1String("tests"))
            return count.copied;
    return 0;
}

int migrate(const QStringList& args) {
    using namespace kez;
    // --merge-client takes values and may be given several times; each value is one
    // LOCAL_ID=SERVER_ID pair.
    const CommandLine line =
        CommandLine::read(args, {{CommandOption::flag("--to-server"), CommandOption::flag("--only-new"),
                                  CommandOption::values("--merge-client"), rootOption()}});
    if (const auto code = answeredEarly(line, "migrate", Usage))
        return *code;
    // Each merge is parsed before --to-server is even checked, so a malformed pair exits 2 first.
    QList<ClientMerge> merges;
    for (const QString& value : line.values(QStringLiteral("--merge-client"))) {
        QString error;
        const auto merge = parseClientMerge(value, &error);
        if (!merge) {
            standardError() << "kezctl migrate: --merge-client " << error << '\n';
            return 2;
        }
        merges << *merge;
    }
    if (!line.has(QStringLiteral("--to-server"))) {
        standardError() << "kezctl migrate: say where to: --to-server\n" << Usage << '\n';
        return 2;
    }
    const bool onlyNew = line.has(QStringLiteral("--only-new"));
    QString error;
    // The parsed pairs are gathered into one map keyed by local id; when they cannot be gathered
    // it is still a bad argument, exit 2, and nothing has been opened.
    const auto byLocal = collectClientMerges(merges, &error);
    if (!byLocal) {
        standardError() << "kezctl migrate: --merge-client: " << error << '\n';
        return 2;
    }

    const RootFolder folder = commandRootFolder(line);
    const DatabaseServerLookup server = findDatabaseServer(folder);
    if (!server.error.isEmpty()) {
        standardError() << "kezctl migrate: " << server.error << '\n';
        return 1;
    }
    if (!server.config) {
        standardError() << "kezctl migrate: no database server is configured: write "
                        << databaseServerFile(folder) << " or set " << DatabaseServerVariable
                        << ", then run kezctl install-db --server.\n";
        return 1;
    }
    // A trainer on this root would store tests into the file while it is copied (and write its
    // settings when it closes, over the administrator's new id).
    TrainerLock lock(folder);
    // tryHold fails in two ways: another trainer holds the root (exit 3, with the advice to close
    // it) or the lock itself could not be taken (exit 1).
    if (!lock.tryHold()) {
        standardError() << "kezctl migrate: " << lock.failureText()
                        << (lock.heldElsewhere()
                                ? QStringLiteral(". Close the trainer on this station first.")
                                : QString())
                        << " Nothing was copied.\n";
        return lock.heldElsewhere() ? ExitRefused : ExitFailed;
    }

    standardOutput() << "Database server: " << server.config->describe() << " (from "
                     << server.config->source() << ")\nStation: " << server.config->stationName()
                     << "\nFile: " << folder.databaseFile() << '\n';
    // Flushed so the header is on the terminal before the long copy begins drawing its counts.
    standardOutput().flush();
    // The rows of a large table take minutes to copy: an operator at a terminal sees them counted.
    TerminalProgress rows;
    // The fields in order: the file, the server, the client merges, a callback for whole message
    // lines, a callback for row counts per table, and --only-new. The line callback clears the
    // progress line first, so a message never lands on a half-drawn count.
    MigrationRequest request{
        folder.databaseFile(),
        *server.config,
        *byLocal,
        [&rows](const QString& line) {
            rows.clear();
            standardOutput() << "  " << line << '\n';
            standardOutput().flush();
        },
        [&rows](const QString& table, qint64 read, qint64 total) {
            rows.report(QStringLiteral("Copying ") + table + QStringLiteral(": %1 of %2 rows"), read, total);
        },
        onlyNew};
    const MigrationOutcome outcome = migrateToServer(request);
    // Cleared whether the migration succeeded or not, so the next message starts on a clean line.
    rows.clear();
    if (!outcome.ok) {
        standardError() << "kezctl migrate: " << outcome.error << '\n';
        // Exit 3 when the file was migrated before, or when some of its tests are on the server
        // and --only-new was not given; with --only-new, a failure despite tests already there is
        // a plain exit 1, and only exit 1 prints the rollback note.
        const bool alreadyThere = outcome.previous || (outcome.testsAlreadyThere > 0 && !onlyNew);
        if (!alreadyThere)
            standardError()
                << "The server transaction was rolled back: nothing was written to the server, and "
                   "the station keeps its file and settings as they were.\n";
        return alreadyThere ? AlreadyMigrated : 1;
    }
    standardOutput() << "Rows per table (on server: rows of the file the server already held, built-in or "
                        "merged; before/after: the server's rows):\n";
    for (const QString& line : outcome.counts.lines())
        standardOutput() << "  " << line << '\n';
    // With --only-new the tests copied come from the "tests" row of the counts, beside the tests
    // skipped as already there.
    if (onlyNew)
        standardOutput() << "Migrated in one transaction: the tests that were not on the server yet, "
                         << testsCopied(outcome.counts) << ", with what they need; "
                         << outcome.testsAlreadyThere << " of the file's tests were there already (file id "
                         << outcome.fileId << ").\n";
    else
        standardOutput() << "Migrated in one transaction: every row of the file is on the server (file id "
                         << outcome.fileId << ").\n";
    printClientIds(outcome.ids);
    standardOutput() << "This station now works on the server; its file stays as it was, as a backup.\n";
    // Run only after the server transaction succeeded; a failed or mismatched setting goes to
    // standard error, but the exit stays 0 because the data is on the server.
    const AdminSettingUpdate admin = updateAdminClientId(folder, outcome.ids.clients);
    if (admin.result == AdminSettingUpdate::Result::Failed ||
        admin.result == AdminSettingUpdate::Result::NotAClientOfTheFile)
        standardError() << "kezctl migrate: " << admin.message << '\n';
    else
        standardOutput() << admin.message << '\n';
    return 0;
}

KEZ_SUBCOMMAND("migrate", "copy this station's database file into the configured server (--to-server)",
               migrate, ::kez::Refuses);

} // namespace migrate_command
