// kezctl run: one test, headless, through the bench's own engine on a virtual panel with a
// virtual athlete, stored like the bench stores it. See RunUsage for the arguments.

#include "keeping/unsaved_tests.h"
#include "run_options.h"
#include "subcommands.h"

#include "command_root.h"
#include "data/database.h"
#include "engine/headless_bench.h"
#include "engine/save_coordinator.h"
#include "panel/panel_layout.h"
#include "settings/panel_type.h"
#include "settings/root_folder.h"
#include "settings/settings_file.h"
#include "sim/athlete_options.h"
#include "sim/virtual_athlete.h"
#include "timing/realtime_kit.h"
#include "timing/realtime_priority.h"
#include "timing/virtual_clock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace run_command {

using namespace kez;

const QString Connection = QStringLiteral("kezctl-run");

// A one-shot command has no later save to leave a failed one to: it tries again this often,
// this far apart, before it gives the test up.
constexpr int SaveRetries = 3;
constexpr int SaveRetryPauseMs = 1000;

int fail(const QString& message) {
    standardError() << "kezctl run: " << message << '\n';
    return 1;
}

SettingsRecord readSettings(const RootFolder& root) {
    // The file as it stands, or the defaults; a headless run never writes the settings.
    SettingsRecord record;
    SettingsFile(root.settingsFile()).read(record);
    return record;
}

// The protocol, the administrator and the client, read before anything runs: a database
// fault is reported with SQLite's own text, an id without a row by its id. Empty when all
// three are there.
std::optional<QString> checkStoredRows(SqlBenchData& data, const RunOptions& options, const QString& adminId,
                                       bool adminFromSettings, int benchPanelType) {
    QString error;
    const std::optional<ProtocolRecord> protocol = data.readProtocol(options.protocolId, &error);
    if (!error.isEmpty())
        return error;
    if (!protocol)
        return QStringLiteral("there is no protocol with id %1.").arg(options.protocolId);
    if (protocol->panelType != benchPanelType)
        return QStringLiteral("protocol %1 is made for the %2 panel, not for the %3 panel of this run "
                              "(choose the panel with --panel 80|32).")
            .arg(options.protocolId, panelTypeName(protocol->panelType), panelTypeName(benchPanelType));
    const std::optional<QString> admin = data.readClientName(adminId, &error);
    if (!error.isEmpty())
        return error;
    if (!admin)
        return adminFromSettings
                   ? QStringLiteral("the administrator of the settings (client %1) has no client "
                                    "row; name one with --admin ID.")
                         .arg(adminId)
                   : QStringLiteral("there is no client with id %1 to be the administrator.").arg(adminId);
    const std::optional<QString> client = data.readClientName(options.clientId, &error);
    if (!error.isEmpty())
        return error;
    if (!client)
        return QStringLiteral("there is no client with id %1.").arg(options.clientId);
    return std::nullopt;
}

void applyOverrides(RunEngine& engine, const RunOverrides& o) {
    if (!o.any())
        return;
    // As with the bench's check box: the run is stored as a modified protocol.
    engine.setProtocolModification(true);
    if (o.mode)
        engine.selectMode(*o.mode);
    if (o.interval)
        engine.setFixedIntervalText(QString::number(*o.interval));
    if (o.randomMin)
        engine.setRandomMinText(QString::number(*o.randomMin));
    if (o.randomMax)
        engine.setRandomMaxText(QString::number(*o.randomMax));
    if (o.goCustom1)
        engine.setGoCustomColour(0, colourValueFromStored(*o.goCustom1));
    if (o.goCustom2)
        engine.setGoCustomColour(1, colourValueFromStored(*o.goCustom2));
    if (o.noGoCustom1)
        engine.setNoGoCustomColour(0, colourValueFromStored(*o.noGoCustom1));
    if (o.noGoCustom2)
        engine.setNoGoCustomColour(1, colourValueFromStored(*o.noGoCustom2));
    if (o.goColour)
        engine.chooseGoColour(*o.goColour);
    if (o.noGoColour)
        engine.chooseNoGoColour(*o.noGoColour);
    if (o.intensity)
        engine.setIntensity(*o.intensity);
    if (o.adjacency)
        engine.setAdjacency(o.adjacency->first, o.adjacency->second);
}

// The athlete's own reaction time per step (null for no strike or a strike on another light).
std::vector<std::optional<int>> trueTimes(const VirtualAthlete& athlete, int steps) {
    std::vector<std::optional<int>> times(static_cast<std::size_t>(steps));
    for (const StrikeTruth& strike : athlete.strikes())
        if (strike.step >= 0 && strike.step < steps && !strike.wrongLight)
            times[static_cast<std::size_t>(strike.step)] = static_cast<int>(strike.pressMs - strike.litMs);
    return times;
}

// A grid cell's milliseconds as a number; an empty cell (nothing measured) as null.
QJsonValue cellMs(const QString& cell) {
    bool ok = false;
    const int ms = cell.toInt(&ok);
    return ok ? QJsonValue(ms) : QJsonValue(QJsonValue::Null);
}

// The run's own layout ("kez-run/1", README.md and kezctl(1)): what the bench's grid showed, with
// the athlete's true reaction times beside it; the stored test is `kezctl export --test ID --json`.
void printJson(const CompletedTest& test, const BenchState& state, std::optional<int> testId,
               const std::vector<std::optional<int>>& truth, double saveMs) {
    QJsonArray rows;
    for (std::size_t i = 0; i < test.grid.size(); ++i) {
        const GridRow& row = test.grid[i];
        rows.append(QJsonObject{
            {QStringLiteral("step"), static_cast<int>(i + 1)},
            {QStringLiteral("light"), row[1]},
            {QStringLiteral("col2"), cellMs(row[2])},
            {QStringLiteral("col3"), cellMs(row[3])},
            {QStringLiteral("true_ms"), truth[i] ? QJsonValue(*truth[i]) : QJsonValue(QJsonValue::Null)},
        });
    }
    const QJsonObject summary{
        {QStringLiteral("min"), test.summary.minimum},
        {QStringLiteral("ave"), test.summary.average},
        {QStringLiteral("max"), test.summary.maximum},
        {QStringLiteral("total"), test.summary.total},
        {QStringLiteral("gohits"), static_cast<double>(test.summary.goHits)},
        {QStringLiteral("nogohits"), static_cast<double>(test.summary.noGoHits)},
    };
    const QJsonObject out{
        {QStringLiteral("format"), QStringLiteral("kez-run/1")},
        {QStringLiteral("mode"), test.mode},
        // What the two time columns hold in this mode (R-Time, D-Time or O-Time).
        {QStringLiteral("headings"),
         QJsonObject{{QStringLiteral("col2"), state.header2}, {QStringLiteral("col3"), state.header3}}},
        {QStringLiteral("test_id"), testId ? QJsonValue(*testId) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("summary"), summary},
        // How long the stored save took (load benchmarks gather it from many stations).
        {QStringLiteral("save_ms"), testId ? QJsonValue(saveMs) : QJsonValue(QJsonValue::Null)},
    };
    standardOutput() << QJsonDocument(out).toJson(QJsonDocument::Compact) << '\n';
}

void printTable(const CompletedTest& test, const BenchState& state, std::optional<int> testId,
                const std::vector<std::optional<int>>& truth) {
    QTextStream& out = standardOutput();
    out << testMode(test.mode).itemCaption << ", " << test.lightCount << " steps\n";
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("step"), 4)
               .arg(QStringLiteral("(Q,L)"), 6)
               .arg(state.header2, 7)
               .arg(state.header3, 7)
               .arg(QStringLiteral("true"), 6);
    for (std::size_t i = 0; i < test.grid.size(); ++i) {
        const GridRow& row = test.grid[i];
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(i + 1, 4)
                   .arg(row[1], 6)
                   .arg(row[2], 7)
                   .arg(row[3], 7)
                   .arg(truth[i] ? QString::number(*truth[i]) : QStringLiteral("-"), 6);
    }
    out << "min " << test.summary.minimum << "  ave " << test.summary.average << "  max "
        << test.summary.maximum << "  total " << test.summary.total << "  go hits "
        << percentText(test.summary.goHits) << "  no-go hits " << percentText(test.summary.noGoHits) << '\n';
    if (testId)
        out << "Stored as test " << *testId << '\n';
    else
        out << "Not stored (--no-save)\n";
}

int runCommand(const QStringList& args) {
    QString error;
    const std::optional<RunOptions> parsed = parseRunOptions(args, &error);
    if (!parsed) {
        standardError() << "kezctl run: " << error << " (kezctl run --help)\n";
        return 2;
    }
    const RunOptions& options = *parsed;
    if (options.help) {
        standardOutput() << RunUsage << '\n';
        return 0;
    }

    const RootFolder root = commandRootFolder(options.root);
    const SettingsRecord settings = readSettings(root);
    if (!openDatabase(Connection, root.databaseFile(), &error).isOpen())
        return fail(error);
    struct CloseOnExit {
        ~CloseOnExit() { closeDatabase(Connection); }
    } closeOnExit;
    SqlBenchData data(Connection);
    const int benchPanelType =
        BenchPanelType(true, options.panelLights == 32, options.panelLights == 32, settings.Landscape32 != 0);
    const QString adminId = options.adminId.value_or(QString::number(settings.AdminClientId));
    if (const auto problem = checkStoredRows(data, options, adminId, !options.adminId, benchPanelType))
        return fail(*problem);

    HeadlessBenchOptions benchOptions;
    benchOptions.virtualTime = options.virtualTime;
    benchOptions.panelLights = options.panelLights;
    benchOptions.landscape32 = settings.Landscape32 != 0;
    benchOptions.settings = EngineSettings::from(settings);
    if (options.scanResolution)
        benchOptions.settings.scanResolutionMs = *options.scanResolution;
    // Real timers get real-time priority the trainer's way: SCHED_FIFO, else RealtimeKit.
    PosixScheduling scheduling;
    std::unique_ptr<DBusRealtimeKit> realtimeKit;
    std::unique_ptr<RealtimePriorityChain> priorityChain;
    if (!options.virtualTime) {
        realtimeKit = std::make_unique<DBusRealtimeKit>(QDBusConnection::systemBus());
        priorityChain = std::make_unique<RealtimePriorityChain>(scheduling, realtimeKit.get());
        benchOptions.priorityChain = priorityChain.get();
    }
    HeadlessBench bench(benchOptions, data);
    RunEngine& engine = bench.engine();
    // What the bench would show in a box (a database fault while loading) ends the run here.
    std::vector<BenchMessage> announced;
    QObject::connect(&bench.model(), &BenchModel::messageRequested,
                     [&announced](const BenchMessage& message) { announced.push_back(message); });

    engine.loadAdministrator(adminId);
    engine.loadProtocol(options.protocolId);
    QString clientError;
    if (!engine.loadClient(options.clientId, &clientError))
        return fail(clientLoadFailure(options.clientId, clientError));
    if (!announced.empty())
        return fail(announced.front().text.simplified());
    if (options.comment)
        engine.setComment(*options.comment);
    applyOverrides(engine, options.overrides);

    const BenchState before = bench.model().snapshot();
    const bool twoLights = testMode(before.modeIndex).lightKind == LightKind::Simultaneous;
    if (const auto& offset = options.overrides.adjacency;
        offset && twoLights && pairsLightWithItself(AdjacencyOffset{offset->first, offset->second}))
        return fail(QStringLiteral("--adjacency 0,0 pairs a light with itself; mode %1 lights two lights at "
                                   "a time and needs another offset.")
                        .arg(before.modeIndex));
    const int steps = before.lightCount();
    std::unique_ptr<VirtualAthlete> athlete;
    if (options.script) {
        athlete = std::make_unique<VirtualAthlete>(bench.panel(), bench.clock(), *options.script);
    } else {
        AthleteProfile profile = options.profile;
        if (options.learnMs) {
            const std::optional<qint64> practised =
                data.storedTestCount(options.clientId, options.protocolId, &error);
            if (!practised)
                return fail(QStringLiteral("the client's stored tests could not be counted: %1").arg(error));
            profile.reactionMeanMs =
                learnedReactionMeanMs(profile.reactionMeanMs, *options.learnMs, *practised);
        }
        if (testMode(before.modeIndex).lightKind == LightKind::GoNoGo) {
            const RgbColour noGo = before.colours.noGoColour();
            profile.isNoGo = [noGo](const Rgb& colour) {
                return colour.red == noGo.red && colour.green == noGo.green && colour.blue == noGo.blue;
            };
        }
        if (profile.slowdown.any())
            profile.extraReactionMs = slowdownByChannel(profile.slowdown, bench.layout());
        athlete = std::make_unique<VirtualAthlete>(bench.panel(), bench.clock(), profile);
    }

    QString saveError;                     // SQLite's reason for the last failed save
    std::optional<CompletedTest> unstored; // as the save had it, with the time it ended
    double saveMs = 0;                     // the last save's duration
    SaveCoordinator saver(
        [&data, &saveError, &unstored, &saveMs](const CompletedTest& test) {
            QElapsedTimer saving;
            saving.start();
            const SaveOutcome outcome = data.saveTest(test, test.endedSeconds);
            saveMs = saving.nsecsElapsed() / 1e6;
            if (!outcome.saved) {
                saveError = outcome.error;
                unstored = test;
            }
            return outcome;
        },
        1);
    std::optional<CompletedTest> completed;
    std::optional<int> testId;
    QObject::connect(&saver, &SaveCoordinator::testSaved, [&](int id, const CompletedTest&) { testId = id; });
    QEventLoop loop;
    QObject::connect(&engine, &RunEngine::testCompleted, &loop, [&](const CompletedTest& test) {
        if (options.save)
            saver.requestSave(test);
        completed = test;
        loop.quit();
    });

    // Long enough for the count-in and every step, struck late or not at all.
    std::int64_t limitMs = 3000 + static_cast<std::int64_t>(steps) * 12000 + 5000;
    if (options.script)
        for (const auto& delay : *options.script)
            limitMs += delay.value_or(0);

    if (options.virtualTime)
        athlete->attach(*bench.virtualClock());
    else
        athlete->start();
    if (const auto refusal = engine.run())
        return fail(refusal->text);
    if (options.virtualTime) {
        bench.virtualClock()->advanceUntil([&] { return completed.has_value(); }, limitMs);
    } else if (!completed) {
        QTimer::singleShot(static_cast<int>(limitMs), &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (options.virtualTime)
        athlete->detach();
    else
        athlete->stop();
    if (!completed) {
        engine.stop();
        return fail(QStringLiteral("the test did not finish within %1 s (a self-paced step left unstruck?); "
                                   "nothing was stored.")
                        .arg(limitMs / 1000));
    }
    // A passing fault (a locked database) may clear; the test keeps the time it ended.
    for (int retry = 0; options.save && !testId && retry < SaveRetries; ++retry) {
        QThread::msleep(SaveRetryPauseMs);
        saver.retryUnsaved();
    }
    if (options.save && !testId) {
        // Nothing of it is in the database; it is kept in a file that store-unsaved stores later.
        QString keepError;
        const QString kept = keepUnsavedTest(unsavedTestsFolder(root), *unstored, &keepError);
        const QString where =
            kept.isEmpty()
                ? QStringLiteral("it could not be kept in a file either (%1), so the test is LOST.")
                      .arg(keepError)
                : QStringLiteral("it is kept in %1; store it with kezctl store-unsaved once the database "
                                 "takes tests again.")
                      .arg(QDir::toNativeSeparators(kept));
        return fail(QStringLiteral("the test was NOT stored: %1 (tried %2 times); %3")
                        .arg(saveError.simplified())
                        .arg(SaveRetries + 1)
                        .arg(where));
    }

    const auto truth = trueTimes(*athlete, static_cast<int>(completed->grid.size()));
    if (options.json)
        printJson(*completed, bench.model().snapshot(), testId, truth, saveMs);
    else
        printTable(*completed, bench.model().snapshot(), testId, truth);
    return 0;
}

KEZ_SUBCOMMAND("run", "run one test headless on a virtual panel with a virtual athlete and store it",
               runCommand);

} // namespace run_command
