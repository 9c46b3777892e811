// kezctl program: a whole testing program, headless, on a virtual panel with a drawn athlete;
// every run is stored like the bench stores it. The dialogs are answered as "next stage";
// countdowns are skipped in virtual time and waited out in real time.

#include "command_arguments.h"
#include "run_options.h"

#include "data/database.h"
#include "data/unix_time.h"
#include "engine/headless_bench.h"
#include "engine/save_coordinator.h"
#include "keeping/unsaved_tests.h"
#include "panel/panel_layout.h"
#include "programs/batch_store.h"
#include "programs/one_shot_timer.h"
#include "programs/testing_program.h"
#include "settings/root_folder.h"
#include "settings/settings_file.h"
#include "sim/virtual_athlete.h"
#include "timing/virtual_clock.h"
#include "timing/virtual_timer.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTimer>

namespace program_command {

using namespace kez;

// The one connection name the whole command uses: the database is opened under it, batches are
// created and emptied through it, and the guard below closes it.
const QString Connection = QStringLiteral("kezctl-program");
// A program that stores no run for this long has a self-paced step nobody strikes.
constexpr std::int64_t StallLimitMs = 15 * 60 * 1000;

constexpr const char* Usage =
    "usage: kezctl program --client ID [--lights 10|20|30] [--random] [--rest S] [--admin ID]\n"
    "                      [--athlete rt=MEAN,sd=SPREAD,miss=P,seed=N] [--panel 80|32]\n"
    "                      [--virtual-time] [--json] [--root DIR]";

// The parsed command line; panelLights starts at 80, and choice and athlete keep their own
// defaults unless --lights, --rest, --random or --athlete change them; when help is set nothing
// else has been filled in.
struct ProgramOptions {
    QString clientId;
    std::optional<QString> adminId;
    BatchChoice choice;
    AthleteProfile athlete;
    int panelLights = 80;
    bool virtualTime = false;
    bool json = false;
    bool help = false;
    QString root;
};

// Yields the value only if the trimmed text parses as an int inside lo..hi inclusive: ' 20 ' with
// 10..30 gives 20, while '40' or '2x' give nothing.
std::optional<int> wholeNumberIn(const QString& text, int lo, int hi) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= lo && value <= hi ? std::optional<int>(value) : std::nullopt;
}

// Returns the options, or nullopt with the reason left in *error; help is answered before the
// reader's own error is looked at, so --help wins over a malformed line.
std::optional<ProgramOptions> parseOptions(const QStringList& args, QString* error) {
    ProgramOptions options;
    const CommandLine line =
        CommandLine::read(args, {{CommandOption::value("--client"), CommandOption::value("--admin"),
                                  CommandOption::value("--lights"), CommandOption::value("--rest"),
                                  CommandOption::value("--panel"), CommandOption::value("--athlete"),
                                  CommandOption::flag("--random"), CommandOption::flag("--virtual-time"),
                                  CommandOption::flag("--json"), rootOption()}});
    if (line.help) {
        options.help = true;
        return options;
    }
    if (!line.error.isEmpty()) {
        *error = line.error;
        return std::nullopt;
    }
    options.choice.randomOrder = line.has(QStringLiteral("--random"));
    options.virtualTime = line.has(QStringLiteral("--virtual-time"));
    options.json = line.has(QStringLiteral("--json"));
    options.root = line.value(QStringLiteral("--root"));
    // Reads one named option as a bounded whole number; on failure it only writes the message into
    // *error, and the caller decides to return.
    auto number = [&](const char* name, int lo, int hi) -> std::optional<int> {
        const QString text = line.value(QLatin1String(name));
        const auto n = wholeNumberIn(text, lo, hi);
        if (!n)
            *error = QStringLiteral("%1 takes a whole number from %2 to %3, not '%4'")
                         .arg(QLatin1String(name))
                         .arg(lo)
                         .arg(hi)
                         .arg(text);
        return n;
    };
    // Both ids pass the same check; the ternary picks the target, emplace() creating adminId only
    // when --admin is given, and the id is stored re-printed from the number, so '007' becomes
    // '7'.
    for (const char* name : {"--client", "--admin"}) {
        if (!line.has(QLatin1String(name)))
            continue;
        const auto id = number(name, 1, std::numeric_limits<int>::max());
        if (!id)
            return std::nullopt;
        (QLatin1String(name) == QLatin1String("--client") ? options.clientId : options.adminId.emplace()) =
            QString::number(*id);
    }
    if (line.has(QStringLiteral("--lights"))) {
        const auto lights = wholeNumberIn(line.value(QStringLiteral("--lights")), 10, 30);
        // The range 10..30 plus the remainder test leaves exactly 10, 20 or 30: 15 passes the
        // range but fails the remainder.
        if (!lights || *lights % 10 != 0) {
            *error = QStringLiteral("--lights takes 10, 20 or 30");
            return std::nullopt;
        }
        options.choice.lightCount = *lights;
    }
    if (line.has(QStringLiteral("--rest"))) {
        // Rest seconds go through the shared range check, so 0 or 21 are refused with its message.
        const auto rest = number("--rest", 1, 20);
        if (!rest)
            return std::nullopt;
        options.choice.restSeconds = *rest;
    }
    if (line.has(QStringLiteral("--panel"))) {
        const QString lights = line.value(QStringLiteral("--panel"));
        // The panel is compared as text, so ' 80' or '080' are refused even though the numeric
        // options accept such forms.
        if (lights != QLatin1String("80") && lights != QLatin1String("32")) {
            *error = QStringLiteral("--panel takes 80 or 32");
            return std::nullopt;
        }
        options.panelLights = lights.toInt();
    }
    if (line.has(QStringLiteral("--athlete"))) {
        const auto profile = parseAthleteProfile(line.value(QStringLiteral("--athlete")), error);
        if (!profile)
            return std::nullopt;
        options.athlete = *profile;
    }
    // The client is checked last, so a bad value in any other option is reported before a missing
    // --client.
    if (options.clientId.isEmpty()) {
        *error = QStringLiteral("--client ID is required");
        return std::nullopt;
    }
    return options;
}

// Answers the program's questions without a window.
class HeadlessDialogs final : public ProgramDialogs {
public:
    // The choice is fixed for the whole run; virtualTime decides whether countdowns wait at all.
    HeadlessDialogs(BatchChoice choice, bool virtualTime) : m_choice(choice), m_virtualTime(virtualTime) {}

    // Every batch question is answered with the command line's choice, never with a cancel.
    std::optional<BatchChoice> askBatch() override { return m_choice; }
    // Stage one moves on to the next stage whatever its result.
    StageOneChoice showProactionResult(int) override { return StageOneChoice::NextStage; }
    void countdown(const QString&, int seconds) override {
        if (m_virtualTime)
            return;
        // The athlete gets the same rest as on the bench; nothing runs meanwhile.
        QEventLoop wait;
        // Waits one second longer than the countdown shows: a 10 s rest waits 11 s of real time.
        QTimer::singleShot((seconds + 1) * 1000, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // Stage two always answers Exit, so the program ends after its reaction stage.
    StageTwoChoice showReactionResult(int, int) override { return StageTwoChoice::Exit; }
    void showReport(int, const QString&) override {}
    // Messages are only collected; programCommand joins them into its failure text, or prints them
    // as warnings after a finished program.
    void inform(const BenchMessage& message) override { messages << message.text; }

    QStringList messages;

private:
    BatchChoice m_choice;
    bool m_virtualTime;
};

// Repeat falls through to 'undecided', as does any value outside the three listed.
QString decisionName(ReactionStaircase::Decision decision) {
    switch (decision) {
    case ReactionStaircase::Decision::Lower:
        return QStringLiteral("lower");
    case ReactionStaircase::Decision::Raise:
        return QStringLiteral("raise");
    case ReactionStaircase::Decision::Repeat:
        break;
    }
    return QStringLiteral("undecided");
}

// Two decimals for the text report: 87.5 prints as 87.50.
QString percentNumber(float percent) {
    return QString::number(static_cast<double>(percent), 'f', 2);
}

// Writes one compact JSON line; the percentages keep full double precision, unlike the two
// decimals of the text form, and threshold is JSON null when the record holds none.
void printJson(const ProgramRecord& record, int saved) {
    QJsonArray totals;
    for (int total : record.proactionTotals)
        totals.append(total);
    QJsonArray blocks;
    for (const ReactionBlock& block : record.blocks) {
        QJsonArray runs;
        for (float percent : block.goHitPercents)
            runs.append(static_cast<double>(percent));
        blocks.append(QJsonObject{{QStringLiteral("interval"), block.intervalMs},
                                  {QStringLiteral("gohits"), runs},
                                  {QStringLiteral("decision"), decisionName(block.decision)}});
    }
    const QJsonObject out{
        {QStringLiteral("batch_id"), record.batchId},
        {QStringLiteral("lights"), record.lightCount},
        {QStringLiteral("proaction_totals"), totals},
        {QStringLiteral("average"), record.proactionAverage},
        {QStringLiteral("start_interval"), record.startIntervalMs},
        {QStringLiteral("blocks"), blocks},
        {QStringLiteral("threshold"),
         record.thresholdMs ? QJsonValue(*record.thresholdMs) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("out_of_range"), record.endedOutOfRange},
        {QStringLiteral("tests_saved"), saved},
    };
    standardOutput() << QJsonDocument(out).toJson(QJsonDocument::Compact) << '\n';
}

void printText(const ProgramRecord& record, int saved) {
    QTextStream& out = standardOutput();
    out << "Batch " << record.batchId << ", " << record.lightCount << " lights, " << saved
        << " tests stored\n";
    out << "Proaction runs (ms):";
    // The first two proaction runs are marked with * as trial runs; the average line that follows
    // covers runs 3 to 6.
    for (std::size_t i = 0; i < record.proactionTotals.size(); ++i)
        out << ' ' << record.proactionTotals[i] << (i < 2 ? "*" : "");
    out << "   (* trial run)\n";
    out << "Average of runs 3-6: " << record.proactionAverage << " ms, starting interval "
        << record.startIntervalMs << " ms\n";
    for (const ReactionBlock& block : record.blocks) {
        // The interval is right-aligned in five places, so 800 prints as '  800' and the blocks
        // line up.
        out << QStringLiteral("Block at %1 ms:").arg(block.intervalMs, 5);
        for (float percent : block.goHitPercents)
            out << ' ' << percentNumber(percent) << " %";
        out << " -> " << decisionName(block.decision) << '\n';
    }
    // The threshold line appears only when there is a threshold; the out-of-range note is added
    // only when the record says it ended outside 100..9990 ms.
    if (record.thresholdMs)
        out << "Reaction threshold: " << *record.thresholdMs << " ms"
            << (record.endedOutOfRange ? " (the next interval was outside 100..9990 ms)" : "") << '\n';
}

// Exit codes: 2 for a bad command line, 1 for any failure after parsing, 0 for a finished program
// whose record was printed.
int programCommand(const QStringList& args) {
    QString error;
    const std::optional<ProgramOptions> parsed = parseOptions(args, &error);
    if (!parsed) {
        standardError() << "kezctl program: " << error << '\n' << Usage << '\n';
        return 2;
    }
    const ProgramOptions& options = *parsed;
    if (options.help) {
        standardOutput() << Usage << '\n';
        return 0;
    }
    auto fail = [](const QString& message) {
        standardError() << "kezctl program: " << message << '\n';
        return 1;
    };

    const RootFolder root = commandRootFolder(options.root);
    SettingsRecord settings;
    // The settings supply the panel's landscape flag, the engine settings and the default
    // administrator.
    SettingsFile(root.settingsFile()).read(settings);
    if (!openDatabase(Connection, root.databaseFile(), &error).isOpen())
        return fail(error);
    // Declared before data and bench, so it is destroyed after them: the connection is closed only
    // once the bench and the saver are gone, on every return from here on.
    struct CloseOnExit {
        ~CloseOnExit() { closeDatabase(Connection); }
    } closeOnExit;
    SqlBenchData data(Connection);

    HeadlessBenchOptions benchOptions;
    benchOptions.virtualTime = options.virtualTime;
    benchOptions.panelLights = options.panelLights;
    benchOptions.landscape32 = settings.Landscape32 != 0;
    benchOptions.settings = EngineSettings::from(settings);
    HeadlessBench bench(benchOptions, data);
    RunEngine& engine = bench.engine();
    // The administrator comes from --admin, else from the settings' AdminClientId.
    engine.loadAdministrator(options.adminId.value_or(QString::number(settings.AdminClientId)));
    QString clientError;
    if (!engine.loadClient(options.clientId, &clientError))
        return fail(clientLoadFailure(options.clientId, clientError));

    // In virtual time the program's one-shot timers are paced through virtual timers on the
    // bench's virtual clock; otherwise they are plain Qt timers. virtualTimers is declared first,
    // so it is destroyed after oneShots.
    std::unique_ptr<VirtualTimerFactory> virtualTimers;
    std::unique_ptr<OneShotTimerFactory> oneShots;
    if (options.virtualTime) {
        virtualTimers = std::make_unique<VirtualTimerFactory>(*bench.virtualClock());
        oneShots = std::make_unique<PacedOneShotTimerFactory>(*virtualTimers);
    } else {
        oneShots = std::make_unique<QtOneShotTimerFactory>();
    }
    HeadlessDialogs dialogs(options.choice, options.virtualTime);
    // Batches are created through the same connection as everything else, and the protocol ids are
    // read from the bench layout only when the program asks for them.
    TestingProgram program(TestingProgramDependencies{
        engine, dialogs, *oneShots, [](QString* e) { return createBatch(Connection, e); },
        [&bench] { return bench.layout().programProtocolIds(); }});

    int saved = 0;
    QString saveError;
    // A run whose save fails is kept in a file before anything says so, as kezctl run keeps its
    // test; the program stops there (see saveFailed below), so it keeps at most that one.
    const QString keptFolder = unsavedTestsFolder(root);
    // Files holding runs that could not be stored, named in the final message.
    QStringList keptFiles;
    // The JSON form of each run already kept, so the same run failing again is not written to a
    // second file.
    QSet<QByteArray> keptRuns;
    QString notKept; // why a run could not be kept either
    SaveCoordinator saver(
        [&](const CompletedTest& test) {
            // Each run is stamped with the moment it is saved, not the moment it ended.
            SaveOutcome outcome = data.saveTest(test, ToUnixSeconds(QDateTime::currentDateTime()));
            if (outcome.saved)
                return outcome;
            saveError = outcome.error; // the database's reason
            if (keptRuns.contains(unsavedTestToJson(test)))
                return outcome;
            keptRuns.insert(unsavedTestToJson(test));
            // A program none of whose runs is stored leaves no batch behind (below): its run is
            // kept as a run on its own, so that no kept file names a batch that is not there.
            CompletedTest kept = test;
            if (saved == 0)
                kept.batchId = 0;
            QString keepError;
            const QString file = keepUnsavedTest(keptFolder, kept, &keepError);
            if (file.isEmpty())
                notKept = keepError;
            else
                keptFiles << file;
            return outcome;
        },
        1);
    // Start of the stall window on bench.clock(), the clock stalledNow reads; each stored run
    // moves it forward.
    std::int64_t lastProgressMs = bench.clock().nowMs();
    QObject::connect(&saver, &SaveCoordinator::testSaved, [&](int, const CompletedTest&) {
        ++saved;
        lastProgressMs = bench.clock().nowMs();
    });
    QObject::connect(&saver, &SaveCoordinator::saveFailed, [&](const BenchMessage&) {
        engine.stop(); // a program whose runs cannot be stored is not worth going on with
    });
    // Every completed test goes to the coordinator, which stores it through the lambda above.
    QObject::connect(&engine, &RunEngine::testCompleted, &saver, &SaveCoordinator::requestSave);

    AthleteProfile profile = options.athlete;
    // A slowdown is turned into extra reaction time per channel by the bench's layout; the profile
    // is a copy, so options stay untouched.
    if (profile.slowdown.any())
        profile.extraReactionMs = slowdownByChannel(profile.slowdown, bench.layout());
    VirtualAthlete athlete(bench.panel(), bench.clock(), profile);
    bool stalled = false;
    // Also records the result in stalled, which picks the message after the wait: with the last
    // store at 0 ms, 900000 ms is not yet a stall and 900001 ms is.
    auto stalledNow = [&] {
        stalled = bench.clock().nowMs() - lastProgressMs > StallLimitMs;
        return stalled;
    };
    program.start();
    // A program that is not active right after start never began; its reason is whatever the
    // dialogs were told.
    if (!program.active())
        return fail(dialogs.messages.join(' ').simplified());
    if (options.virtualTime) {
        athlete.attach(*bench.virtualClock());
        // The program runs by advancing virtual time one second per step until it ends or stalls;
        // the athlete is attached only for that span.
        while (program.active() && !stalledNow())
            bench.virtualClock()->advance(1000);
        athlete.detach();
    } else {
        athlete.start();
        QEventLoop loop;
        // In real time a local loop runs until the program finishes or the watchdog, checking once
        // a second, finds a stall.
        QObject::connect(&program, &TestingProgram::finished, &loop, &QEventLoop::quit);
        QTimer watchdog;
        QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
            if (stalledNow())
                loop.quit();
        });
        watchdog.start(1000);
        loop.exec();
        athlete.stop();
    }
    // A program that fails before any of its runs is stored leaves no empty batch behind for
    // the reports to list (a run kept in a file names no batch then).
    const bool nothingStored = saved == 0;
    // Each failure from here on removes the batch when nothing was stored; a removal that fails is
    // only reported, and the code stays 1.
    auto failProgram = [&](const QString& message) {
        QString removeError;
        if (nothingStored && !removeBatchIfEmpty(Connection, program.record().batchId, &removeError))
            standardError() << "kezctl program: the empty batch " << program.record().batchId
                            << " could not be removed: " << removeError.simplified() << '\n';
        return fail(message);
    };
    // A program still running after the wait is stopped first; when a stall ended the wait, the
    // message gives the limit in minutes (15) and what the batch keeps.
    if (program.active()) {
        engine.stop();
        if (stalled)
            return failProgram(
                QStringLiteral("no run ended for %1 minutes (a self-paced step left unstruck?); %2")
                    .arg(StallLimitMs / 60000)
                    .arg(nothingStored ? QStringLiteral("no run was stored.")
                                       : QStringLiteral("batch %1 keeps the %2 runs stored so far.")
                                             .arg(program.record().batchId)
                                             .arg(saved)));
    }
    const ProgramRecord& record = program.record();
    // A failed save is reported ahead of the record's end, since the saveFailed handler stopped
    // the engine mid-program.
    if (!saveError.isEmpty()) {
        QString what = QStringLiteral("a run could not be stored: %1. The program stops here; ")
                           .arg(saveError.simplified());
        what +=
            nothingStored
                ? QStringLiteral("no run was stored")
                : QStringLiteral("batch %1 keeps the %2 runs stored so far").arg(record.batchId).arg(saved);
        // Either the failed run waits in a file for store-unsaved, or the message says it is lost
        // and gives notKept as the reason.
        if (!keptFiles.isEmpty())
            what +=
                QStringLiteral(", and %1 run(s) wait in %2: store them with kezctl store-unsaved once the "
                               "database takes tests again.")
                    .arg(keptFiles.size())
                    .arg(QDir::toNativeSeparators(keptFiles.join(QStringLiteral(", "))));
        else
            what += QStringLiteral(
                        ", and the run that failed is LOST: it could not be kept in a file either (%1).")
                        .arg(notKept);
        return failProgram(what);
    }
    // Any other end than Finished fails with the collected dialog messages as its reason.
    if (record.end != ProgramRecord::End::Finished)
        return failProgram(dialogs.messages.join(' ').simplified());
    // A finished program's messages still reach standard error, but the exit code stays 0.
    if (!dialogs.messages.isEmpty())
        standardError() << "kezctl program: " << dialogs.messages.join(' ').simplified() << '\n';
    if (options.json)
        printJson(record, saved);
    else
        printText(record, saved);
    return 0;
}

KEZ_SUBCOMMAND("program", "run a whole testing program headless on a virtual panel and store its runs",
               programCommand);

} // namespace program_command
