// kezctl report: the testing program report of a stored batch, as aligned text or as CSV
// (with the settings' separator).

#include "command_arguments.h"

#include "data/database.h"
#include "programs/batch_report_query.h"
#include "programs/testing_report.h"
#include "settings/root_folder.h"
#include "settings/settings_file.h"

namespace report_command {

using namespace kez;

// Connection name under which this command opens the database and which the closer below shuts
// again.
const QString Connection = QStringLiteral("kezctl-report");
constexpr const char* Usage = "usage: kezctl report --batch ID [--csv] [--root DIR]";

int reportCommand(const QStringList& args) {
    const CommandLine line = CommandLine::read(
        args, {{CommandOption::value("--batch"), CommandOption::flag("--csv"), rootOption()}});
    // When this hands back an exit code, the command ends with that code before anything else is
    // checked.
    if (const auto code = answeredEarly(line, "report", Usage))
        return *code;
    if (!line.has(QStringLiteral("--batch")))
        return badArguments("report", QStringLiteral("--batch ID is required"), Usage);
    bool ok = false;
    const int batchId = line.value(QStringLiteral("--batch")).toInt(&ok);
    // toInt clears ok for text like "abc", and zero or negative ids are turned away too, so only
    // ids of 1 and up reach the database.
    if (!ok || batchId <= 0)
        return badArguments("report",
                            QStringLiteral("--batch takes a batch id (a whole number above 0), not '%1'")
                                .arg(line.value(QStringLiteral("--batch"))),
                            Usage);
    const bool csv = line.has(QStringLiteral("--csv"));
    const RootFolder root = commandRootFolder(line);
    SettingsRecord settings;
    // The settings are only read, never written; only their CSV separator is used, by the report
    // below.
    SettingsFile(root.settingsFile()).read(settings);
    QString error;
    if (!openDatabase(Connection, root.databaseFile(), &error).isOpen()) {
        standardError() << "kezctl report: " << error << '\n';
        return 1;
    }
    // Its destructor closes the connection on every return from here on, the failing ones
    // included.
    struct CloseOnExit {
        ~CloseOnExit() { closeDatabase(Connection); }
    } closeOnExit;
    // No value means a read fault described in error; an empty list means a batch without stored
    // tests.
    const auto tests = readBatchTests(Connection, batchId, &error);
    if (!tests) {
        standardError() << "kezctl report: " << error << '\n';
        return 1;
    }
    if (tests->empty()) {
        standardError() << "kezctl report: batch " << batchId << " has no stored tests.\n";
        return 1;
    }
    // Read only after the empty check, since it takes the client of the first test.
    const QString clientName = readClientName(Connection, tests->front().clientId);
    const TestingReport report = buildTestingReport(clientName, *tests, settings.csvSeparator());
    // CSV text is written as built; the text form joins its lines and ends with a newline.
    if (csv)
        standardOutput() << report.csvText;
    else
        standardOutput() << report.textLines.join(QLatin1Char('\n')) << '\n';
    return 0;
}

KEZ_SUBCOMMAND("report", "print the testing program report of a stored batch (text or CSV)", reportCommand);

} // namespace report_command
