// kezctl protocol import FILE.kzp [--name NAME] [--description TEXT] [--panel 80|32p|32l] [settings]
// kezctl protocol export ID FILE.kzp
// kezctl protocol list [--panel 80|32p|32l]
// (each with [--root DIR])
//
// Protocol files are how clinics share protocols. The export writes the protocol's name,
// description and settings as "key: value" description lines; the import reads them back,
// and settings given on the command line win over the file's.

#include "command_arguments.h"
#include "terminal_progress.h"

#include "data/database.h"
#include "data/unix_time.h"
#include "protocols/protocol_file.h"
#include "protocols/protocol_file_header.h"
#include "protocols/protocol_store.h"
#include "reports/csv_writer.h"
#include "settings/root_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <map>

namespace protocol_command {

using namespace kez;

constexpr const char* Usage =
    "usage: kezctl protocol import FILE.kzp [--name NAME] [--description TEXT] [--panel 80|32p|32l]\n"
    "                              [--mode 0..7] [--interval MS] [--random-min MS] [--random-max MS]\n"
    "                              [--intensity 1..10] [--go 0..4] [--nogo 0..4] [--go-custom1 V]\n"
    "                              [--go-custom2 V] [--nogo-custom1 V] [--nogo-custom2 V]\n"
    "                              [--adjacency-x -2..2] [--adjacency-y -2..2] [--root DIR]\n"
    "       kezctl protocol export ID FILE.kzp [--root DIR]\n"
    "       kezctl protocol list [--panel 80|32p|32l] [--root DIR]";

const char* const ConnectionName = "kezctl_protocol";

std::optional<int> panelTypeOf(const QString& text) {
    if (text == QLatin1String("80") || text == QLatin1String("0"))
        return PanelType80;
    if (text == QLatin1String("32p") || text == QLatin1String("1"))
        return PanelType32Portrait;
    if (text == QLatin1String("32l") || text == QLatin1String("2"))
        return PanelType32Landscape;
    return std::nullopt;
}

QString panelName(int panelType) {
    switch (panelType) {
    case PanelType80:
        return QStringLiteral("80");
    case PanelType32Portrait:
        return QStringLiteral("32p");
    default:
        return QStringLiteral("32l");
    }
}

// A name is one field of one line: a tab or line break in it, and the backslash that marks
// them, are written as \t, \n, \r and \\.
QString oneField(const QString& text) {
    QString field;
    field.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            field += QLatin1String("\\\\");
            break;
        case u'\t':
            field += QLatin1String("\\t");
            break;
        case u'\n':
            field += QLatin1String("\\n");
            break;
        case u'\r':
            field += QLatin1String("\\r");
            break;
        default:
            field += c;
        }
    }
    return field;
}

int fail(const QString& message, int code = 1) {
    standardError() << "kezctl protocol: " << message << '\n';
    return code;
}

// The plain words and the options of one action, as the shared reader took them.
struct Options {
    std::vector<QString> positional;
    std::map<QString, QString> values;
};

// What each action takes: its options and how many plain words (the file, the id).
CommandLineRules rulesFor(const QString& action) {
    if (action == QLatin1String("export"))
        return {{rootOption()}, {}, 2};
    if (action == QLatin1String("list"))
        return {{CommandOption::value("--panel"), rootOption()}, {}, 0};
    return {{CommandOption::value("--name"), CommandOption::text("--description"),
             CommandOption::value("--panel"), CommandOption::value("--mode"),
             CommandOption::value("--interval"), CommandOption::value("--random-min"),
             CommandOption::value("--random-max"), CommandOption::value("--intensity"),
             CommandOption::value("--go"), CommandOption::value("--nogo"),
             CommandOption::value("--go-custom1"), CommandOption::value("--go-custom2"),
             CommandOption::value("--nogo-custom1"), CommandOption::value("--nogo-custom2"),
             CommandOption::value("--adjacency-x"), CommandOption::value("--adjacency-y"), rootOption()},
            {},
            1};
}

bool openStore(const Options& options, QSqlDatabase& db) {
    const auto root = options.values.find(QStringLiteral("--root"));
    const RootFolder folder = root == options.values.end() ? RootFolder::fromEnvironment()
                                                           : RootFolder(QDir(root->second).absolutePath());
    QString error;
    db = openDatabase(QLatin1String(ConnectionName), folder.databaseFile(), &error);
    if (!db.isOpen()) {
        fail(error.isEmpty() ? QStringLiteral("cannot open the database %1").arg(folder.databaseFile())
                             : error);
        return false;
    }
    return true;
}

// Applies the settings given on the command line. False, with the reason, on a value that is
// not a whole number in the setting's range (the ranges of the design bench and of kezctl run).
bool applyFlags(const Options& options, DesignedProtocol& p, QString* error) {
    struct Range {
        qint64 lowest;
        qint64 highest;
    };
    const std::map<QString, std::pair<int*, Range>> whole = {
        {QStringLiteral("--mode"), {&p.mode, {0, 7}}},
        {QStringLiteral("--interval"), {&p.interval, {100, 9990}}},
        {QStringLiteral("--random-min"), {&p.randomMin, {100, 9990}}},
        {QStringLiteral("--random-max"), {&p.randomMax, {100, 9990}}},
        {QStringLiteral("--intensity"), {&p.intensity, {1, 10}}},
        {QStringLiteral("--go"), {&p.goColour, {0, 4}}},
        {QStringLiteral("--nogo"), {&p.noGoColour, {0, 4}}},
        {QStringLiteral("--adjacency-x"), {&p.adjacencyX, {-2, 2}}},
        {QStringLiteral("--adjacency-y"), {&p.adjacencyY, {-2, 2}}}};
    // Colour values as stored: signed 32-bit, blue x 65536 + green x 256 + red.
    const std::map<QString, qint64*> colours = {{QStringLiteral("--go-custom1"), &p.goCustom1},
                                                {QStringLiteral("--go-custom2"), &p.goCustom2},
                                                {QStringLiteral("--nogo-custom1"), &p.noGoCustom1},
                                                {QStringLiteral("--nogo-custom2"), &p.noGoCustom2}};
    for (const auto& [key, value] : options.values) {
        bool ok = false;
        const qint64 number = value.trimmed().toLongLong(&ok);
        if (const auto w = whole.find(key); w != whole.end()) {
            const Range range = w->second.second;
            if (!ok || number < range.lowest || number > range.highest)
                return (*error = QStringLiteral("%1 takes a whole number from %2 to %3, not '%4'")
                                     .arg(key)
                                     .arg(range.lowest)
                                     .arg(range.highest)
                                     .arg(value)),
                       false;
            *w->second.first = int(number);
        } else if (const auto c = colours.find(key); c != colours.end()) {
            if (!ok || number < -2147483648LL || number > 0xFFFFFF)
                return (*error =
                            QStringLiteral("%1 takes a colour value (blue*65536 + green*256 + red), not '%2'")
                                .arg(key, value)),
                       false;
            *c->second = number;
        }
    }
    if (const auto name = options.values.find(QStringLiteral("--name")); name != options.values.end())
        p.name = name->second;
    if (const auto d = options.values.find(QStringLiteral("--description")); d != options.values.end())
        p.description = d->second;
    return true;
}

int importProtocol(const Options& options) {
    if (options.positional.size() != 1)
        return fail(QStringLiteral("import needs one protocol file\n") + QLatin1String(Usage), 2);
    const QString file = options.positional[0];
    // The command line is checked whole before the file is read: a bad value is a bad argument.
    {
        DesignedProtocol checked;
        QString error;
        if (!applyFlags(options, checked, &error))
            return fail(error, 2);
    }
    // The panel decides which lights are valid, so it is known before the steps are read.
    std::optional<int> panelType;
    if (const auto flag = options.values.find(QStringLiteral("--panel")); flag != options.values.end()) {
        panelType = panelTypeOf(flag->second);
        if (!panelType)
            return fail(QStringLiteral("--panel must be 80, 32p or 32l, not '%1'").arg(flag->second), 2);
    }
    // Read once with the widest panel for the header, then check the steps on the real panel.
    ProtocolFileRead read = readProtocolFile(file, PanelType80);
    if (!read.ok() && read.contents.steps.isEmpty() && read.error.startsWith(QStringLiteral("Cannot open")))
        return fail(read.error);
    const ProtocolFileHeader header = readProtocolFileHeader(read.contents.description);
    const int panel = panelType.value_or(header.panelType.value_or(PanelType80));
    read = readProtocolFile(file, panel);
    if (!read.ok())
        return fail(read.error);
    // A setting line that cannot be used stays in the description; the import goes on.
    for (const QString& note : unreadSettingNotes(header, file))
        fail(note);

    // The design bench's defaults, then the file's settings, then the command line's.
    ProtocolDesign design(0);
    design.beginShowing(panel);
    DesignedProtocol protocol = design.protocol();
    header.applyTo(protocol);
    protocol.name = header.name.value_or(QString());
    protocol.description = header.description.join(QLatin1Char('\n'));
    protocol.steps = read.contents.steps;
    QString error;
    if (!applyFlags(options, protocol, &error))
        return fail(error, 2);
    if (protocol.name.trimmed().isEmpty())
        return fail(QStringLiteral("the protocol needs a name: give --name (the file names none)"), 2);

    QSqlDatabase db;
    if (!openStore(options, db))
        return 1;
    // A long protocol takes seconds on a database server: an operator at a terminal sees its
    // steps counted.
    TerminalProgress steps;
    const StoreOutcome outcome = storeProtocol(
        db, protocol, ToUnixSeconds(QDateTime::currentDateTime()), [&steps](qint64 stored, qint64 total) {
            steps.report(QStringLiteral("Storing the steps: %1 of %2"), stored, total);
        });
    steps.clear();
    if (!outcome.protocolId)
        return fail(QStringLiteral("%1 was not stored: %2").arg(file, outcome.error));
    standardOutput() << *outcome.protocolId << '\n';
    return 0;
}

int exportProtocol(const Options& options) {
    bool ok = false;
    const int id = options.positional.size() == 2 ? options.positional[0].toInt(&ok) : 0;
    if (!ok)
        return fail(QStringLiteral("export needs a protocol id and a file\n") + QLatin1String(Usage), 2);
    QSqlDatabase db;
    if (!openStore(options, db))
        return 1;
    QString error;
    const auto protocol = readStoredProtocol(db, id, &error);
    if (!protocol)
        return fail(error);
    const QByteArray bytes = formatProtocolFile(protocolFileHeaderLines(*protocol), protocol->steps);
    if (!writeFileWhole(options.positional[1], bytes, &error))
        return fail(error);
    return 0;
}

int listProtocols(const Options& options) {
    std::optional<int> panelType;
    if (const auto flag = options.values.find(QStringLiteral("--panel")); flag != options.values.end()) {
        panelType = panelTypeOf(flag->second);
        if (!panelType)
            return fail(QStringLiteral("--panel must be 80, 32p or 32l, not '%1'").arg(flag->second), 2);
    }
    QSqlDatabase db;
    if (!openStore(options, db))
        return 1;
    QString error;
    const auto list = listStoredProtocols(db, panelType, &error);
    if (!list)
        return fail(error);
    for (const StoredProtocolSummary& p : *list)
        standardOutput() << p.id << '\t' << oneField(p.name) << '\t' << p.mode << '\t' << p.lightCount << '\t'
                         << panelName(p.panelType) << '\n';
    return 0;
}

int protocolCommand(const QStringList& args) {
    const QString action = args.value(0);
    const bool known = action == QLatin1String("import") || action == QLatin1String("export") ||
                       action == QLatin1String("list");
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        standardOutput() << Usage << '\n';
        return 0;
    }
    if (args.isEmpty())
        return fail(QStringLiteral("say what to do: import, export or list\n") + QLatin1String(Usage), 2);
    if (!known)
        return fail(QStringLiteral("unknown action '%1'\n").arg(action) + QLatin1String(Usage), 2);
    const CommandLine line = CommandLine::read(args.mid(1), rulesFor(action));
    if (!line.error.isEmpty())
        return fail(QStringLiteral("%1: %2\n").arg(action, line.error) + QLatin1String(Usage), 2);
    Options options;
    for (const QString& word : line.positional)
        options.positional.push_back(word);
    for (const QString& name : line.given())
        options.values[name] = line.value(name);
    int result = 2;
    if (action == QLatin1String("import"))
        result = importProtocol(options);
    else if (action == QLatin1String("export"))
        result = exportProtocol(options);
    else
        result = listProtocols(options);
    closeDatabase(QLatin1String(ConnectionName));
    return result;
}

KEZ_SUBCOMMAND("protocol", "import, export or list protocols (protocol files .kzp)", protocolCommand);

} // namespace protocol_command
