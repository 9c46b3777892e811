// kezctl change --client ID --protocol ID [--baseline ID,ID,...] [--json] [--root DIR]
// Is the change real? The client's series of tests of the protocol with each test's change
// against the baseline, and the figures at the series' last test (README.md, "Is the change
// real?").

#include "display_width.h"
#include "report_command_support.h"

#include "data/database.h"
#include "data/unix_time.h"
#include "insights/change_json.h"
#include "insights/change_reader.h"
#include "reports/progress_data.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace change_command {

using namespace kez;

constexpr const char* Usage =
    "usage: kezctl change --client ID --protocol ID [--baseline ID,ID,...] [--json] [--root DIR]\n"
    "  the client's tests of the protocol (left out: tests whose protocol was changed on the bench,\n"
    "  tests of a testing program, tests without an RT Ave), each with its change against the\n"
    "  baseline (the first three tests, or the tests --baseline names); each test's local time of\n"
    "  saving as YYYY-MM-DD HH:MM:SS";
// The one name that openDatabase and closeDatabase share, so the guard in change closes exactly
// the connection opened there.
const QString Connection = QStringLiteral("kezctl-change");

// Exit code 2 marks a command line that could not be read; fail uses 1 for everything that goes
// wrong after that.
int usageError(const QString& message) {
    standardError() << "kezctl change: " << message << '\n' << Usage << '\n';
    return 2;
}

int fail(const QString& message) {
    standardError() << "kezctl change: " << message << '\n';
    return 1;
}

// The series as a table to read, then the figures at its last test.
void printSeries(const SeriesChange& series, const QString& clientName) {
    // The columns are padded by fitToWidth to the same widths as the header row (9, 21, 8, 8, 8),
    // so each verdict starts at the same place on every line.
    QTextStream& out = standardOutput();
    out << "Client " << series.clientId << " (" << clientName << "), protocol " << series.protocolId << ": "
        << series.tests.size() << (series.tests.size() == 1 ? " test" : " tests") << " in the series\n";
    // An empty series still prints a summary: the texts made from default ChangeFigures, which
    // stand for no test at all.
    if (series.tests.empty()) {
        out << changeTexts(ChangeFigures{}).summary << '\n';
        return;
    }
    out << fitToWidth(QStringLiteral("test"), 9) << fitToWidth(QStringLiteral("saved"), 21)
        << fitToWidth(QStringLiteral("RT Ave"), 8) << fitToWidth(QStringLiteral("change"), 8)
        << fitToWidth(QStringLiteral("%"), 8) << "verdict\n";
    for (const ChangeFigures& f : series.tests) {
        const ChangeTexts texts = changeTexts(f);
        // A dash fills the change and percent columns wherever that figure is absent from the
        // test's figures.
        out << fitToWidth(QString::number(f.testId), 9) << fitToWidth(StoredTimeText(f.created), 21)
            << fitToWidth(roundedMs(f.rtAve), 8)
            << fitToWidth(f.changeMs ? roundedMs(*f.changeMs, true) : QStringLiteral("-"), 8)
            << fitToWidth(f.changePercent ? roundedPercent(*f.changePercent, true) : QStringLiteral("-"), 8)
            << texts.verdict << '\n';
    }
    // Reached only with at least one test, because the empty series returned above.
    const ChangeFigures& last = *series.last();
    const ChangeTexts texts = changeTexts(last);
    out << "\nAt the last test, " << last.testId << ":\n";
    // Only lines with text are printed, so figures lacking, say, a settling text leave no blank
    // indented line.
    for (const QString& line : {texts.baseline, texts.noise, texts.band, texts.summary, texts.settling}) {
        if (!line.isEmpty())
            out << "  " << line << '\n';
    }
}

// chosenBaseline records whether --baseline named the tests. "last" is written as null for an
// empty series, so the key is present either way.
QJsonObject seriesJson(const SeriesChange& series, bool chosenBaseline) {
    QJsonObject object;
    // A tag naming this layout and its version, so a reader can tell which fields to expect.
    object.insert(QStringLiteral("format"), QStringLiteral("kez-change/1"));
    object.insert(QStringLiteral("client_UNID"), series.clientId);
    object.insert(QStringLiteral("protocol_UNID"), series.protocolId);
    object.insert(QStringLiteral("baseline"),
                  chosenBaseline ? QStringLiteral("chosen") : QStringLiteral("first_three"));
    QJsonArray tests;
    for (const ChangeFigures& f : series.tests)
        tests.append(changeFiguresJson(f));
    object.insert(QStringLiteral("tests"), tests);
    object.insert(QStringLiteral("last"), series.last() ? QJsonValue(changeFiguresJson(*series.last()))
                                                        : QJsonValue(QJsonValue::Null));
    return object;
}

int change(const QStringList& args) {
    const CommandLine line = CommandLine::read(
        args, {{CommandOption::value("--client"), CommandOption::value("--protocol"),
                CommandOption::value("--baseline"), CommandOption::flag("--json"), rootOption()}});
    if (const auto code = answeredEarly(line, "change", Usage))
        return *code;
    const QString clientText = line.value(QStringLiteral("--client"));
    const QString protocolText = line.value(QStringLiteral("--protocol"));
    const QString baselineText = line.value(QStringLiteral("--baseline"));
    const QString root = line.value(QStringLiteral("--root"));
    const bool json = line.has(QStringLiteral("--json"));
    const auto clientId = positiveId(clientText);
    if (!clientId)
        return usageError(QStringLiteral("--client needs a client id (a whole number from 1)"));
    const auto protocolId = positiveId(protocolText);
    if (!protocolId)
        return usageError(QStringLiteral("--protocol needs a protocol id (a whole number from 1)"));
    std::vector<qint64> baseline;
    // isNull tells an absent option from one given with an empty value. Only the absent one leaves
    // the list empty, which is what the JSON reports as the "first_three" baseline.
    if (!baselineText.isNull()) {
        const auto ids = positiveIdList(baselineText);
        if (!ids)
            return usageError(
                QStringLiteral("--baseline takes test ids separated by commas (1,2,3), not '%1'")
                    .arg(baselineText));
        baseline = *ids;
    }

    // The folder comes from --root when it is given; an empty value is left to commandRootFolder
    // to resolve.
    const RootFolder folder = commandRootFolder(root);
    QString error;
    // Declared first, so the connection is closed after every handle on it is gone.
    struct CloseOnExit {
        ~CloseOnExit() { closeDatabase(Connection); }
    } closeOnExit;
    const QSqlDatabase db = openDatabase(Connection, folder.databaseFile(), &error);
    if (!db.isOpen())
        return fail(error);
    // A database installed before the index gets it here; without it the figures only take longer.
    ensureChangeIndex(db);
    const auto name = clientName(db, *clientId, &error);
    if (!name)
        return fail(error);
    // An empty name means no such client, as distinct from a failed query, which gives no value at
    // all and was handled just above.
    if (name->isEmpty())
        return fail(QStringLiteral("there is no client %1 in %2").arg(*clientId).arg(folder.databaseFile()));
    const auto series = ChangeReader(db).series(*clientId, *protocolId, baseline, &error);
    if (!series)
        return fail(error);
    if (json)
        standardOutput() << QString::fromUtf8(QJsonDocument(seriesJson(*series, !baseline.empty())).toJson());
    else
        printSeries(*series, *name);
    // Flushed so the whole table or document has reached standard output before the command
    // returns 0.
    standardOutput().flush();
    return 0;
}

// Registers the subcommand under "change" with its one-line description and its entry function.
KEZ_SUBCOMMAND("change",
               "a client's tests of one protocol, each with its change against the baseline: real or not",
               change);

} // namespace change_command
