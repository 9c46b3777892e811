// kezctl progress --client ID --out FILE.png|FILE.pdf [--mode NAME|INDEX] [--protocol ID
//                 [--baseline ID,ID,...]] [--comment TEXT] [--root DIR]
// A client's progress report without a window, as the trainer prints it: every stored test of
// the client (narrowed to one mode when asked), tests without a hit left out of the pictures.
// With --protocol the list holds that protocol's tests only, as the window's "this protocol", and
// the page states the last ticked test's change against the baseline (the first three tests of
// the series, or the tests --baseline names) and draws its band.

#include "report_command_support.h"

#include "data/test_mode_filter.h"
#include "reports/change_statement.h"
#include "reports/progress_data.h"
#include "reports/report_page.h"

#include <algorithm>

namespace progress_command {

// The text ends with a colon because help prints the numbered mode filters right after it.
constexpr const char* Usage =
    "usage: kezctl progress --client ID --out FILE.png|FILE.pdf [--mode NAME|INDEX] "
    "[--protocol ID [--baseline ID,ID,...]] [--comment TEXT] [--root DIR]\n"
    "  --protocol lists that protocol's tests only and states the last one's change against the baseline\n"
    "  (the series' first three tests, or the tests --baseline names)\n"
    "  --mode takes a mode filter by name (\"Reactive Go No-Go\", case ignored) or index 0..11:";

// Every argument error prints the usage as well and returns 2, apart from runtime failures, which
// return 1.
int usageError(const QString& message) {
    kez::standardError() << "kezctl progress: " << message << '\n' << Usage << '\n';
    return 2;
}

// The filter index of a name or index; -1 when it names none.
int modeFilterIndex(const QString& text) {
    // A text that parses as a number is taken as an index only: '12' gives -1 and is never matched
    // against the captions.
    const QStringList& captions = kez::testModeFilterEntries();
    bool isNumber = false;
    const int index = text.toInt(&isNumber);
    if (isNumber)
        return index >= 0 && index < captions.size() ? index : -1;
    // Names match whole captions with case ignored; the first matching caption wins.
    for (int i = 0; i < captions.size(); ++i) {
        if (captions[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int progress(const QStringList& args) {
    using namespace kez;
    const CommandLine line = CommandLine::read(
        args, {{CommandOption::value("--client"), CommandOption::value("--out"),
                CommandOption::value("--mode"), CommandOption::text("--comment"),
                CommandOption::value("--protocol"), CommandOption::value("--baseline"), rootOption()}});
    if (line.help) {
        standardOutput() << Usage << '\n';
        // The filter entries are listed with their index, the numbers --mode accepts.
        for (int m = 0; m < testModeFilterEntries().size(); ++m)
            standardOutput() << "    " << m << "  " << testModeFilterEntries()[m] << '\n';
        return 0;
    }
    if (const auto code = answeredEarly(line, "progress", Usage))
        return *code;
    const QString clientText = line.value(QStringLiteral("--client"));
    const QString out = line.value(QStringLiteral("--out"));
    // Without --mode the filter is index 0.
    const QString modeText =
        line.has(QStringLiteral("--mode")) ? line.value(QStringLiteral("--mode")) : QStringLiteral("0");
    const QString comment = line.value(QStringLiteral("--comment"));
    const QString protocolText = line.value(QStringLiteral("--protocol"));
    const QString baselineText = line.value(QStringLiteral("--baseline"));
    const QString root = line.value(QStringLiteral("--root"));
    bool ok = false;
    // Client ids are 64-bit and start at 1; 0, negatives and non-numbers are refused.
    const qint64 clientId = clientText.toLongLong(&ok);
    if (!ok || clientId < 1)
        return usageError(QStringLiteral("--client needs a client id (a whole number from 1)"));
    // The extension alone picks the output format, case ignored, so 'report.PDF' is accepted.
    if (!out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) &&
        !out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return usageError(QStringLiteral("--out needs a file name ending in .png or .pdf"));
    std::optional<qint64> protocolId;
    if (!protocolText.isNull()) {
        protocolId = positiveId(protocolText);
        if (!protocolId)
            return usageError(QStringLiteral("--protocol needs a protocol id (a whole number from 1)"));
    }
    std::vector<qint64> baseline;
    if (!baselineText.isNull()) {
        // A baseline belongs to one protocol's series, so it is refused without --protocol.
        if (!protocolId)
            return usageError(
                QStringLiteral("--baseline needs --protocol: a baseline belongs to one protocol"));
        const auto ids = positiveIdList(baselineText);
        if (!ids)
            return usageError(
                QStringLiteral("--baseline takes test ids separated by commas (1,2,3), not '%1'")
                    .arg(baselineText));
        baseline = *ids;
    }
    const int filter = modeFilterIndex(modeText);
    if (filter < 0)
        return usageError(
            QStringLiteral("no mode filter '%1' (kezctl progress --help lists them)").arg(modeText));

    const auto context =
        openReportContext(QStringLiteral("progress"), root, QStringLiteral("kezctl-progress"));
    if (!context)
        return 1;
    QString error;
    const auto name = clientName(context->db, clientId, &error);
    // Entries are read only when the name lookup worked; either failure leaves its reason in the
    // same error.
    auto entries = name ? readProgressEntries(context->db, clientId, filter, &error) : std::nullopt;
    if (!entries) {
        standardError() << "kezctl progress: " << error << '\n';
        return 1;
    }
    // A lookup that worked but gave an empty name means no such client in the database.
    if (name->isEmpty()) {
        standardError() << "kezctl progress: there is no client " << clientId << " in "
                        << context->root.databaseFile() << '\n';
        return 1;
    }
    ProgressChange change;
    if (protocolId) {
        // Narrowing to the protocol happens after reading, so the mode filter and the protocol
        // filter both apply.
        std::erase_if(*entries, [&](const ProgressEntry& e) { return e.protocolId != *protocolId; });
        // The change is measured for the last entry whose show flag is set, searched from the end:
        // if the two newest are hidden, the third newest is used; with none shown the change stays
        // empty.
        const auto last =
            std::find_if(entries->rbegin(), entries->rend(), [](const ProgressEntry& e) { return e.show; });
        if (last != entries->rend()) {
            auto read = readProgressChange(context->db, last->testId, baseline, &error);
            if (!read) {
                standardError() << "kezctl progress: " << error << '\n';
                return 1;
            }
            change = std::move(*read);
        }
    }
    ProgressReport report =
        buildProgressReport(*name, std::move(*entries), Qt::black, Qt::black, std::move(change));
    report.comment = comment;
    // The rendered page goes to the file named by --out, titled with ProgressPageTitle and written
    // with the root's settings.
    return writeReport(QStringLiteral("progress"), renderProgressPage(report), ProgressPageTitle, out,
                       context->settings);
}

KEZ_SUBCOMMAND("progress", "write a client's progress report as PNG or PDF", progress);

} // namespace progress_command
