// kezctl export --test ID [--out FILE] [--json] [--root DIR]
// Writes one stored test: the CSV file the results window exports (separator and contents as
// the trainer writes them), or the open JSON layout documented in README.md.

#include "command_arguments.h"

#include "data/database.h"
#include "reports/csv_writer.h"
#include "results/results_table_model.h"
#include "results/stored_test_json.h"
#include "results/test_export.h"
#include "settings/root_folder.h"
#include "settings/settings_file.h"

#include <QDir>
#include <QJsonDocument>

namespace export_command {

constexpr const char* Usage = "usage: kezctl export --test ID [--out FILE] [--json] [--root DIR]";
const QString Connection = QStringLiteral("kezctl_export");

int fail(const QString& message, int code = 1) {
    kez::standardError() << "kezctl export: " << message << '\n';
    return code;
}

// The bytes to the standard output (checked once the command ends), or whole to the file
// (nothing half-written stays on failure).
int writeOut(const QByteArray& bytes, const QString& out) {
    if (out.isEmpty()) {
        kez::writeStandardOutput(bytes);
        return 0;
    }
    QString error;
    if (!kez::writeFileWhole(out, bytes, &error))
        return fail(error);
    return 0;
}

QByteArray csvOfTest(qint64 testId, const QString& separator, QString* error) {
    using namespace kez;
    ResultsTableModel model(Connection);
    ResultsFilter filter;
    filter.testId = testId;
    const ResultsTableModel::Refresh refresh = model.refresh(filter);
    if (!refresh.error.isEmpty()) {
        *error = refresh.error;
        return {};
    }
    if (model.rowCount() == 0) {
        *error = QStringLiteral("test %1 is not stored").arg(testId);
        return {};
    }
    const std::optional<StoredTestSteps> stored =
        readTestSteps(QSqlDatabase::database(Connection, false), testId, error);
    if (!stored)
        return {};
    return buildTestFile([&model](const QString& heading) { return model.cell(0, heading); }, *stored,
                         separator);
}

int exportTest(const QStringList& args) {
    using namespace kez;
    const CommandLine line =
        CommandLine::read(args, {{CommandOption::value("--test"), CommandOption::value("--out"),
                                  CommandOption::flag("--json"), rootOption()}});
    if (const auto code = answeredEarly(line, "export", Usage))
        return *code;
    if (!line.has(QStringLiteral("--test")))
        return badArguments("export", QStringLiteral("give the test with --test ID"), Usage);
    const std::optional<qint64> testId = positiveId(line.value(QStringLiteral("--test")));
    if (!testId)
        return badArguments("export", QStringLiteral("--test needs a test id (a positive whole number)"),
                            Usage);
    const QString out = line.value(QStringLiteral("--out"));
    const bool json = line.has(QStringLiteral("--json"));

    const RootFolder folder = commandRootFolder(line);
    QString error;
    if (!openDatabase(Connection, folder.databaseFile(), &error).isOpen())
        return fail(error);

    QByteArray bytes;
    if (json) {
        const std::optional<QJsonObject> test =
            storedTestJson(QSqlDatabase::database(Connection, false), *testId, &error);
        if (test)
            bytes = QJsonDocument(*test).toJson(QJsonDocument::Indented);
    } else {
        // The separator of the trainer's settings (the defaults when there is no file).
        SettingsRecord settings;
        SettingsFile(folder.settingsFile()).read(settings);
        bytes = csvOfTest(*testId, settings.csvSeparator(), &error);
    }
    closeDatabase(Connection);
    if (!error.isEmpty())
        return fail(error);
    return writeOut(bytes, out);
}

KEZ_SUBCOMMAND("export", "write one stored test as the trainer's CSV file or as JSON (--test ID)",
               exportTest);

} // namespace export_command
