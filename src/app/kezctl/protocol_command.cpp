// kezctl protocol import FILE.kzp [--name NAME] [--description TEXT] [--panel 80|32p|32l] [settings]
// kezctl protocol export ID FILE.kzp
// kezctl protocol list [--panel 80|32p|32l]
// (each with [--root DIR])
//
// Protocol files are how clinics share protocols. The export writes the protocol's name,
// description and settings as "key: value" description lines; the import reads them back,
// and settings given on the command line win over the file's.

#include "subcommands.h"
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

// The options after the positional arguments, as "--key value" pairs.
struct Options {
    std::vector<QString> positional;
    std::map<QString, QString> values;
    QString error;
};

Options readOptions(const QStringList& args) {
    Options options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!arg.startsWith(QLatin1String("--"))) {
            options.positional.push_back(arg);
            continue;
        }
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        if (equals > 0) {
            options.values[arg.left(equals)] = arg.mid(equals + 1);
        } else if (i + 1 < args.size()) {
            options.values[arg] = args[++i];
        } else {
            options.error = arg + QStringLiteral(" needs a value");
            break;
        }
    }
    return options;
}

// The first option an action does not take (export and list take only these; import checks its own).
std::optional<QString> optionNotTaken(const Options& options, const QStringList& taken) {
    for (const auto& [key, value] : options.values)
        if (!taken.contains(key))
            return key;
    return std::nullopt;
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

// Applies the settings given on the command line. False, with the reason, on a bad value.
bool applyFlags(const Options& options, DesignedProtocol& p, QString* error) {
    const std::map<QString, int*> whole = {{QStringLiteral("--mode"), &p.mode},
                                           {QStringLiteral("--interval"), &p.interval},
                                           {QStringLiteral("--random-min"), &p.randomMin},
                                           {QStringLiteral("--random-max"), &p.randomMax},
                                           {QStringLiteral("--intensity"), &p.intensity},
                                           {QStringLiteral("--go"), &p.goColour},
                                           {QStringLiteral("--nogo"), &p.noGoColour},
                                           {QStringLiteral("--adjacency-x"), &p.adjacencyX},
                                           {QStringLiteral("--adjacency-y"), &p.adjacencyY}};
    const std::map<QString, qint64*> colours = {{QStringLiteral("--go-custom1"), &p.goCustom1},
                                                {QStringLiteral("--go-custom2"), &p.goCustom2},
                                                {QStringLiteral("--nogo-custom1"), &p.noGoCustom1},
                                                {QStringLiteral("--nogo-custom2"), &p.noGoCustom2}};
    static const QStringList text = {QStringLiteral("--name"), QStringLiteral("--description"),
                                     QStringLiteral("--panel"), QStringLiteral("--root")};
    for (const auto& [key, value] : options.values) {
        bool ok = true;
        if (const auto w = whole.find(key); w != whole.end())
            *w->second = value.toInt(&ok);
        else if (const auto c = colours.find(key); c != colours.end())
            *c->second = value.toInt(&ok); // signed 32-bit, as stored
        else if (!text.contains(key))
            return (*error = QStringLiteral("unknown option %1").arg(key)), false;
        if (!ok)
            return (*error = QStringLiteral("%1 needs a whole number, not '%2'").arg(key, value)), false;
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
    if (const auto option = optionNotTaken(options, {QStringLiteral("--root")}))
        return fail(QStringLiteral("export does not take %1\n").arg(*option) + QLatin1String(Usage), 2);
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
    if (const auto option = optionNotTaken(options, {QStringLiteral("--panel"), QStringLiteral("--root")}))
        return fail(QStringLiteral("list does not take %1\n").arg(*option) + QLatin1String(Usage), 2);
    if (!options.positional.empty())
        return fail(QStringLiteral("list takes no file or id ('%1')\n").arg(options.positional.front()) +
                        QLatin1String(Usage),
                    2);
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
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        standardOutput() << Usage << '\n';
        return 0;
    }
    if (args.isEmpty())
        return fail(QStringLiteral("say what to do: import, export or list\n") + QLatin1String(Usage), 2);
    const Options options = readOptions(args.mid(1));
    if (!options.error.isEmpty())
        return fail(options.error + QLatin1Char('\n') + QLatin1String(Usage), 2);
    int result = 2;
    if (args[0] == QLatin1String("import"))
        result = importProtocol(options);
    else if (args[0] == QLatin1String("export"))
        result = exportProtocol(options);
    else if (args[0] == QLatin1String("list"))
        result = listProtocols(options);
    else
        fail(QStringLiteral("unknown action '%1'\n").arg(args[0]) + QLatin1String(Usage), 2);
    closeDatabase(QLatin1String(ConnectionName));
    return result;
}

KEZ_SUBCOMMAND("protocol", "import, export or list protocols (protocol files .kzp)", protocolCommand);

} // namespace protocol_command
