// kezctl store-unsaved: stores the tests `kezctl run` finished but could not store, oldest
// first, each with the time it ended; a stored test's file is removed. A file that cannot be
// read, whose test is impossible (kept_test_check.h), or that the database refuses for its own
// values, is named with the reason and left where it is, and the files behind it are stored all
// the same (exit code 1 at the end). A database that cannot take tests now (away, locked, full)
// stops the command at the file it was storing: that is no fault of the file, and it and the
// files behind it wait for the next try. A file whose test is stored already (a run cut short
// between the commit and the removal) is removed.

#include "command_arguments.h"
#include "keeping/kept_test_check.h"
#include "keeping/unsaved_tests.h"
#include "subcommands.h"
#include "terminal_progress.h"

#include "data/database.h"
#include "data/unix_time.h"
#include "engine/bench_data.h"
#include "settings/root_folder.h"
#include "settings/trainer_lock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace store_unsaved_command {

using namespace kez;

const QString Connection = QStringLiteral("kezctl-store-unsaved");

constexpr const char* Usage =
    "usage: kezctl store-unsaved [--root DIR]\n"
    "refused (exit 3): while a trainer runs on the same root (it stores them itself)";

int storeUnsaved(const QStringList& args) {
    const CommandLine line = CommandLine::read(args, {{rootOption()}});
    if (const auto code = answeredEarly(line, "store-unsaved", Usage))
        return *code;
    const RootFolder root = commandRootFolder(line);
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
        standardError() << "kezctl store-unsaved: " << lock.failureText()
                        << "; it stores the kept tests itself with its next test or when it closes. "
                           "Nothing was stored.\n";
        return ExitRefused;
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
    int leftAlone = 0;
    // Thousands of kept tests take a while: an operator at a terminal sees them counted. The
    // count line is cleared before each line the command prints, so it never cuts one.
    TerminalProgress counted;
    const auto countDone = [&counted, total = files.size()](qsizetype done) {
        if (counted.shown())
            standardOutput().flush(); // the test's line stands above the count, not inside it
        counted.report(QStringLiteral("Storing kept tests: %1 of %2"), done, total);
    };
    const auto say = [&counted](QTextStream& stream) -> QTextStream& {
        counted.clear();
        return stream;
    };
    countDone(0);
    const qint64 now = ToUnixSeconds(QDateTime::currentDateTime());
    for (qsizetype index = 0; index < files.size(); countDone(++index)) {
        const QString& name = files[index];
        const QString path = folder.filePath(name);
        // The database cannot take tests now: no fault of this file, which waits with the rest.
        auto stopHere = [&](const QString& reason) {
            say(standardError()) << "kezctl store-unsaved: " << name
                                 << " was NOT stored: " << reason.simplified() << "\nIt and the "
                                 << files.size() - index - 1
                                 << " kept file(s) after it wait for the next try.\n";
            return 1;
        };
        QString why;
        std::optional<CompletedTest> test = readKeptTestFile(path, &why);
        if (test) {
            QString databaseError;
            why = keptTestRefusal(*test, data, now, &databaseError);
            if (!databaseError.isEmpty())
                return stopHere(databaseError);
            if (!why.isEmpty())
                test.reset();
        }
        SaveOutcome outcome;
        if (test) {
            outcome = data.saveTest(*test, test->endedSeconds);
            if (!outcome.saved && !outcome.refused)
                return stopHere(outcome.error);
            if (!outcome.saved)
                why = QStringLiteral("the database refuses it: ") + outcome.error.simplified();
        }
        if (!outcome.saved) {
            say(standardError()) << "kezctl store-unsaved: " << name << " is left alone: " << why << '\n';
            ++leftAlone;
            continue;
        }
        const QString stored = outcome.alreadyStored ? QStringLiteral("was stored already as test %1")
                                                     : QStringLiteral("stored as test %1");
        QFile file(path);
        if (!file.remove())
            say(standardError()) << "kezctl store-unsaved: " << name << ' ' << stored.arg(outcome.testId)
                                 << ", but could not be removed (" << file.errorString() << "); remove it.\n";
        if (outcome.alreadyStored)
            say(standardOutput()) << name << ' ' << stored.arg(outcome.testId) << "; its file is removed\n";
        else
            say(standardOutput()) << "Stored " << name << " as test " << outcome.testId << '\n';
    }
    if (leftAlone > 0) {
        say(standardError()) << "kezctl store-unsaved: " << leftAlone << " kept file(s) were left alone in "
                             << QDir::toNativeSeparators(folder.path()) << "; nothing of them was stored.\n";
        return 1;
    }
    return 0;
}

KEZ_SUBCOMMAND("store-unsaved", "store the tests kezctl run kept because the database refused them",
               storeUnsaved, ::kez::Refuses);

} // namespace store_unsaved_command
