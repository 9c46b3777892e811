// kezctl tests [--client ID] [--mode 0..7] [--since YYYY-MM-DD] [--csv | --json] [--root DIR]
// Lists stored tests with their summary: a readable table, the CSV of the trainer's settings,
// or a JSON array in the layout documented in README.md and kezctl(1) (without the steps).

#include "command_arguments.h"
#include "display_width.h"

#include "data/database.h"
#include "data/unix_time.h"
#include "reports/csv_writer.h"
#include "results/json_text_writer.h"
#include "results/stored_test_json.h"
#include "settings/root_folder.h"
#include "settings/settings_file.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <functional>
#include <optional>

namespace tests_command {

constexpr const char* Usage =
    "usage: kezctl tests [--client ID] [--mode 0..7] [--since YYYY-MM-DD] [--csv | --json] [--root DIR]\n"
    "  --since takes a local date: tests stored from its midnight (local time) on are listed\n"
    "  the table and --csv show the local time of saving as YYYY-MM-DD HH:MM:SS and numbers as the\n"
    "  results window does (85.714); --json keeps the stored values whole (man kezctl, JSON OUTPUT)";
const QString Connection = QStringLiteral("kezctl_tests");
// Output is handed to the system in blocks of this size, not a call per test.
constexpr qsizetype OutputBlock = 256 * 1024;

int fail(const QString& message, int code = 1) {
    kez::standardError() << "kezctl tests: " << message << '\n';
    return code;
}

const QList<int> TableColumns{0, 1, 3, 4, 5, 7, 10, 11};
const QList<int> TableWidths{7, 20, 22, 30, 8, 7, 9, 9};

// A table for people: the columns that tell tests apart, aligned in a terminal's columns
// whatever script the names are written in.
QString tableLine(const QStringList& cells) {
    QString line;
    for (int i = 0; i < TableColumns.size(); ++i)
        line += kez::fitToWidth(cells[TableColumns[i]], TableWidths[i]) + QLatin1Char(' ');
    return line.trimmed() + QLatin1Char('\n');
}

int listTests(const QStringList& args) {
    using namespace kez;
    StoredTestListing listing;
    const CommandLine line =
        CommandLine::read(args, {{CommandOption::value("--client"), CommandOption::value("--mode"),
                                  CommandOption::value("--since"), CommandOption::flag("--csv"),
                                  CommandOption::flag("--json"), rootOption()},
                                 {{QStringLiteral("--csv"), QStringLiteral("--json")}}});
    if (const auto code = answeredEarly(line, "tests", Usage))
        return *code;
    if (line.has(QStringLiteral("--client"))) {
        const auto id = positiveId(line.value(QStringLiteral("--client")));
        if (!id)
            return badArguments(
                "tests", QStringLiteral("--client needs a client id (a positive whole number)"), Usage);
        listing.clientId = *id;
    }
    if (line.has(QStringLiteral("--mode"))) {
        bool ok = false;
        const int mode = line.value(QStringLiteral("--mode")).toInt(&ok);
        if (!ok || mode < 0 || mode > 7)
            return badArguments("tests", QStringLiteral("--mode needs a test mode code from 0 to 7"), Usage);
        listing.mode = mode;
    }
    if (line.has(QStringLiteral("--since"))) {
        // Exactly a date: an ISO time after it would be dropped without a word, and a date
        // with trailing words is a typo rather than a bound.
        static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        const QString text = line.value(QStringLiteral("--since"));
        const QDate date = dateOnly.match(text).hasMatch() ? QDate::fromString(text, Qt::ISODate) : QDate();
        if (!date.isValid())
            return badArguments("tests", QStringLiteral("--since needs a date as YYYY-MM-DD"), Usage);
        // Stored times are local wall-clock seconds, so the local midnight is the bound.
        listing.createdFrom = ToUnixSeconds(QDateTime(date, QTime(0, 0)));
    }
    enum class Format { Table, Csv, Json } format = Format::Table;
    if (line.has(QStringLiteral("--csv")))
        format = Format::Csv;
    else if (line.has(QStringLiteral("--json")))
        format = Format::Json;

    const RootFolder folder = commandRootFolder(line);
    QString error;
    if (!openDatabase(Connection, folder.databaseFile(), &error).isOpen())
        return fail(error);
    // Each page is written as it is read: memory stays flat however many tests there are,
    // and no statement stays open while the output is written (a bench can save meanwhile).
    // The text goes out as UTF-8 bytes in blocks, the same bytes the text stream would write;
    // whether they all arrived is checked once the command ends.
    QByteArray out;
    auto writeOut = [&out] {
        writeStandardOutput(out);
        out.truncate(0);
    };
    qint64 count = 0;
    std::function<void(const ListedTest&)> write;
    JsonTextWriter json(out);
    SettingsRecord settings;
    std::optional<CsvLineWriter> csv;
    switch (format) {
    case Format::Json:
        // The opening bracket goes out with the first test: a listing that fails before it
        // writes nothing.
        write = [&](const ListedTest& test) {
            if (count == 0)
                json.beginArray();
            test.writeJson(json);
        };
        break;
    case Format::Csv:
        SettingsFile(folder.settingsFile()).read(settings);
        csv.emplace(settings.csvSeparator());
        out += csv->line(storedTestListingHeadings()).toUtf8();
        write = [&](const ListedTest& test) { csv->appendLine(out, test.listingCells()); };
        break;
    case Format::Table:
        out += tableLine(storedTestListingHeadings()).toUtf8();
        write = [&](const ListedTest& test) { out += tableLine(test.listingCells()).toUtf8(); };
        break;
    }
    error =
        forEachStoredTest(QSqlDatabase::database(Connection, false), listing, [&](const ListedTest& test) {
            write(test);
            ++count;
            if (out.size() >= OutputBlock)
                writeOut();
        });
    closeDatabase(Connection);
    if (!error.isEmpty()) {
        // What was written stays written; the message and the exit code say it is not whole.
        writeOut();
        return fail(error);
    }
    if (format == Format::Json) {
        if (count == 0)
            json.beginArray();
        json.endArray();
    } else if (format == Format::Table)
        out += QByteArray::number(count) + (count == 1 ? " test\n" : " tests\n");
    writeOut();
    return 0;
}

KEZ_SUBCOMMAND("tests", "list stored tests with their summary (--client, --mode, --since; --csv or --json)",
               listTests);

} // namespace tests_command
