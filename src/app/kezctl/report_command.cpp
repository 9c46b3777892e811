// kezctl report: the testing program report of a stored batch, as aligned text or as CSV
// (with the settings' separator).

#include "command_root.h"
#include "subcommands.h"

#include "data/database.h"
#include "programs/batch_report_query.h"
#include "programs/testing_report.h"
#include "settings/root_folder.h"
#include "settings/settings_file.h"

namespace report_command {

using namespace kez;

const QString Connection = QStringLiteral("kezctl-report");
constexpr const char* Usage = "usage: kezctl report --batch ID [--csv] [--root DIR]";

int reportCommand(const QStringList& args) {
    std::optional<int> batchId;
    bool csv = false;
    QString rootOption;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            standardOutput() << Usage << '\n';
            return 0;
        }
        bool missingRoot = false;
        if (takeRootOption(args, &i, &rootOption, &missingRoot)) {
            if (!missingRoot)
                continue;
            standardError() << "kezctl report: --root needs a folder\n" << Usage << '\n';
            return 2;
        }
        if (arg == QLatin1String("--csv")) {
            csv = true;
            continue;
        }
        if (arg == QLatin1String("--batch") && i + 1 < args.size()) {
            bool ok = false;
            const int id = args[++i].toInt(&ok);
            if (ok && id > 0) {
                batchId = id;
                continue;
            }
            standardError() << "kezctl report: --batch takes a batch id (a whole number above 0), not '"
                            << args[i] << "'\n";
            return 2;
        }
        standardError() << "kezctl report: unexpected argument '" << arg << "'\n" << Usage << '\n';
        return 2;
    }
    if (!batchId) {
        standardError() << "kezctl report: --batch ID is required\n" << Usage << '\n';
        return 2;
    }

    const RootFolder root = commandRootFolder(rootOption);
    SettingsRecord settings;
    SettingsFile(root.settingsFile()).read(settings);
    QString error;
    if (!openDatabase(Connection, root.databaseFile(), &error).isOpen()) {
        standardError() << "kezctl report: " << error << '\n';
        return 1;
    }
    struct CloseOnExit {
        ~CloseOnExit() { closeDatabase(Connection); }
    } closeOnExit;
    const auto tests = readBatchTests(Connection, *batchId, &error);
    if (!tests) {
        standardError() << "kezctl report: " << error << '\n';
        return 1;
    }
    if (tests->empty()) {
        standardError() << "kezctl report: batch " << *batchId << " has no stored tests.\n";
        return 1;
    }
    const QString clientName = readClientName(Connection, tests->front().clientId);
    const TestingReport report = buildTestingReport(clientName, *tests, settings.csvSeparator());
    if (csv)
        standardOutput() << report.csvText;
    else
        standardOutput() << report.textLines.join(QLatin1Char('\n')) << '\n';
    return 0;
}

KEZ_SUBCOMMAND("report", "print the testing program report of a stored batch (text or CSV)", reportCommand);

} // namespace report_command
