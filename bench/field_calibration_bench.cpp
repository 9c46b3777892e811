// field-calibration: how often the visual-field verdicts are right, from simulated tests. The
// simulated athlete runs built-in protocols of both panel sizes (a typical and a short one each,
// 32 lights upright and on its side) on the headless bench in virtual time, a few hundred tests
// per cell, and the stored steps go through the same analysis as a stored test. Printed per cell:
//
//   symmetric athletes (sd 30 and 60): the share of tests with any verdict and with a clear one,
//     for left - right, upper - lower, the two miss comparisons and the ring trend
//     (goals: any <= 5 %, clear <= 1 %);
//   athletes slower on the left (left=30, 50, 80 at sd 60): the share judged clear and possible
//     on the left, and the share with any upper - lower verdict (the leak; goal <= 5 %);
//   on protocols whose interval leaves no slow reaction unstruck (no miss in the cell): the
//     coverage of the left - right interval, the share of tests whose interval holds the true
//     difference (goal 96-99 %).
//
// A figure beyond its goal is marked with "!". These are simulations, independent of the
// machine's load; nothing here asserts a figure.

#include "subcommands.h"

#include "data/database.h"
#include "data/test_mode.h"
#include "engine/bench_data.h"
#include "engine/headless_bench.h"
#include "insights/visual_field.h"
#include "installed_database.h"
#include "sim/virtual_athlete.h"
#include "timing/virtual_clock.h"

#include <QElapsedTimer>
#include <cmath>
#include <memory>
#include <optional>

namespace {

using namespace kez;

struct CalibrationProtocol {
    int id = 0;
    int panelLights = 80;
    bool landscape32 = false;
    const char* label = "";
};

// Built-in protocols: per layout a typical one and a short one (the short ones with long
// intervals, so no slow reaction goes unstruck), and a typical random-interval one. The
// 16-light warm-ups are left out: 16 lights rarely give both halves the 8 hits a figure needs.
const CalibrationProtocol Protocols[] = {
    {24, 80, false, "80: 24 Reactive Speed 40, 450 ms"},
    {27, 80, false, "80: 27 Random Full Panel 40, 500-900 ms"},
    {6, 80, false, "80: 6 Reactive Warm-up 20, 900 ms"},
    {55, 32, false, "32 upright: 55 Reactive Speed 32, 500 ms"},
    {54, 32, false, "32 upright: 54 Reactive Peripheral 24, 700 ms"},
    {91, 32, true, "32 on its side: 91 Reactive Speed 32, 500 ms"},
    {90, 32, true, "32 on its side: 90 Reactive Peripheral 24, 700 ms"},
};

constexpr double ReactionMeanMs = 350;

struct Athlete {
    double sdMs = 60;
    int leftMs = 0;
};

// What the tests of one cell came to.
struct CellCounts {
    int tests = 0;
    int misses = 0; // missed Go steps in all the cell's tests
    int lrFigure = 0, lrAny = 0, lrClear = 0, lrClearLeft = 0, lrPossibleLeft = 0;
    int ulAny = 0, ulClear = 0;
    int missLr = 0, missUl = 0;
    int ringAny = 0, ringClear = 0;
    int covered = 0;   // left - right intervals holding the true difference
    int coveredOf = 0; // pooled cells: the figures `covered` counts among

    void merge(const CellCounts& other) {
        tests += other.tests;
        lrFigure += other.lrFigure;
        lrAny += other.lrAny;
        lrClear += other.lrClear;
        ulAny += other.ulAny;
        ulClear += other.ulClear;
        missLr += other.missLr;
        missUl += other.missUl;
        ringAny += other.ringAny;
        ringClear += other.ringClear;
        // Coverage pools only the cells that show it (no miss).
        if (other.misses == 0) {
            covered += other.covered;
            coveredOf += other.lrFigure;
        }
    }

    void add(const VisualField& field, double trueLeftMinusRight) {
        ++tests;
        misses += field.left.misses + field.right.misses;
        const auto judged = [](const std::optional<FieldVerdict>& verdict) {
            return verdict && *verdict != FieldVerdict::None;
        };
        const auto clear = [](const std::optional<FieldVerdict>& verdict) {
            return verdict && *verdict == FieldVerdict::Clear;
        };
        if (const auto& estimate = field.leftRight.estimate) {
            ++lrFigure;
            covered +=
                estimate->interval.low <= trueLeftMinusRight && trueLeftMinusRight <= estimate->interval.high;
            lrAny += judged(field.leftRight.verdict);
            lrClear += clear(field.leftRight.verdict);
            if (estimate->ms > 0) {
                lrClearLeft += clear(field.leftRight.verdict);
                lrPossibleLeft += judged(field.leftRight.verdict) && !clear(field.leftRight.verdict);
            }
        }
        ulAny += judged(field.upperLower.verdict);
        ulClear += clear(field.upperLower.verdict);
        missLr += field.leftRightMisses.marked;
        missUl += field.upperLowerMisses.marked;
        ringAny += judged(field.ringTrend.verdict);
        ringClear += clear(field.ringTrend.verdict);
    }
};

// Runs the protocol's tests of one athlete on one headless bench, one after the other.
class CalibrationRun {
public:
    CalibrationRun(const CalibrationProtocol& protocol, SqlBenchData& data) {
        HeadlessBenchOptions options;
        options.virtualTime = true;
        options.panelLights = protocol.panelLights;
        options.landscape32 = protocol.landscape32;
        options.benchNumber = 2; // no count-in: it changes nothing the athlete does
        m_bench = std::make_unique<HeadlessBench>(options, data);
        RunEngine& engine = m_bench->engine();
        engine.loadAdministrator(QStringLiteral("1"));
        engine.loadProtocol(QString::number(protocol.id));
        engine.loadClient(QStringLiteral("1"));
        m_steps = m_bench->model().snapshot().lightCount();
        QObject::connect(&engine, &RunEngine::testCompleted,
                         [this](const CompletedTest& test) { m_completed = test; });
    }

    int steps() const { return m_steps; }

    // One test of the athlete drawn with `seed`; nothing when it did not end.
    std::optional<CompletedTest> runTest(const Athlete& athlete, std::uint64_t seed, QString* refusal) {
        AthleteProfile profile;
        profile.reactionMeanMs = ReactionMeanMs;
        profile.reactionSdMs = athlete.sdMs;
        profile.seed = seed;
        profile.slowdown.leftMs = athlete.leftMs;
        if (profile.slowdown.any())
            profile.extraReactionMs = slowdownByChannel(profile.slowdown, m_bench->layout());
        VirtualAthlete simulated(m_bench->panel(), m_bench->clock(), profile);
        simulated.attach(*m_bench->virtualClock());
        m_completed.reset();
        if (const auto refused = m_bench->engine().run()) {
            *refusal = refused->text;
            return std::nullopt;
        }
        // The longest step of a built-in protocol is 1.4 s; a struck-late miss adds 10 s.
        m_bench->virtualClock()->advanceUntil([this] { return m_completed.has_value(); },
                                              std::int64_t(m_steps) * 12000 + 5000);
        if (!m_completed)
            m_bench->engine().stop();
        // The athlete lets go of its last strike before it leaves: a light still held down
        // would keep the next test from seeing any strike.
        m_bench->virtualClock()->advance(1000);
        simulated.detach();
        return m_completed;
    }

private:
    std::unique_ptr<HeadlessBench> m_bench;
    int m_steps = 0;
    std::optional<CompletedTest> m_completed;
};

FieldTest fieldTestOf(const CompletedTest& test) {
    FieldTest field;
    field.modeCode = test.mode;
    field.panelType = test.panelType;
    for (const StepResult& step : test.results)
        field.steps.push_back({step.q, step.l, step.noGo, step.time1, step.time2});
    return field;
}

QString percent(int count, int of, double goal = -1) {
    if (of == 0)
        return QStringLiteral("-");
    const double share = 100.0 * count / of;
    return QString::number(share, 'f', 1) + (goal >= 0 && share > goal ? QStringLiteral("!") : QString());
}

QString coverage(const CellCounts& counts, bool pooled = false) {
    const int of = pooled ? counts.coveredOf : counts.lrFigure;
    if ((!pooled && counts.misses > 0) || of == 0)
        return QStringLiteral("-");
    const double share = 100.0 * counts.covered / of;
    return QString::number(share, 'f', 1) + (share < 96 || share > 99 ? QStringLiteral("!") : QString());
}

QString symmetricRow(const QString& protocol, const QString& athlete, const CellCounts& c,
                     const QString& cover) {
    return QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 | %11 | %12 | %13 |")
        .arg(protocol, athlete)
        .arg(c.tests)
        .arg(percent(c.lrFigure, c.tests))
        .arg(percent(c.lrAny, c.tests, 5))
        .arg(percent(c.lrClear, c.tests, 1))
        .arg(percent(c.ulAny, c.tests, 5))
        .arg(percent(c.ulClear, c.tests, 1))
        .arg(percent(c.missLr, c.tests, 5))
        .arg(percent(c.missUl, c.tests, 5))
        .arg(percent(c.ringAny, c.tests, 5))
        .arg(percent(c.ringClear, c.tests, 1))
        .arg(cover);
}

int fieldCalibration(const QStringList& args) {
    int tests = 300;
    if (args.contains(QStringLiteral("--help"))) {
        standardOutput()
            << "usage: kez-bench field-calibration [--tests N]   (N tests per cell, default 300)\n";
        return 0;
    }
    for (int i = 0; i < args.size(); ++i) {
        bool ok = false;
        if (args[i] == QLatin1String("--tests") && i + 1 < args.size() &&
            (tests = args[i + 1].toInt(&ok), ok) && tests > 0) {
            ++i;
            continue;
        }
        standardError() << "kez-bench field-calibration: unknown or bad argument " << args[i]
                        << " (--tests N, N > 0)\n";
        return 2;
    }

    testing::InstalledDatabase installed;
    if (!installed.isValid()) {
        standardError() << "kez-bench field-calibration: " << installed.error() << '\n';
        return 1;
    }
    const QString connection = QStringLiteral("field-calibration");
    QString error;
    if (!openDatabase(connection, installed.databaseFile(), &error).isOpen()) {
        standardError() << "kez-bench field-calibration: " << error << '\n';
        return 1;
    }
    SqlBenchData data(connection);

    QTextStream& out = standardOutput();
    out << "Visual-field verdicts of the simulated athlete (rt " << ReactionMeanMs << " ms), " << tests
        << " tests per cell, virtual time.\n";
    out << "Shares in % of all tests of the cell; \"fig\": tests with a left - right figure (8 hits per "
           "half);\n\"!\" marks a figure beyond its goal. Coverage only where no step of the cell was "
           "missed.\n\n";

    const Athlete symmetric[] = {{30, 0}, {60, 0}};
    const Athlete leftSlower[] = {{60, 30}, {60, 50}, {60, 80}};
    QElapsedTimer clock;
    clock.start();
    std::uint64_t cellSeed = 0;
    QStringList symmetricRows, leftRows;
    CellCounts allSymmetric;
    for (const CalibrationProtocol& protocol : Protocols) {
        CalibrationRun run(protocol, data);
        if (run.steps() == 0) {
            standardError() << "kez-bench field-calibration: protocol " << protocol.id << " did not load\n";
            return 1;
        }
        const auto cell = [&](const Athlete& athlete, CellCounts& counts) -> bool {
            cellSeed += 100000;
            for (int i = 0; i < tests; ++i) {
                QString refusal;
                const std::optional<CompletedTest> test =
                    run.runTest(athlete, cellSeed + std::uint64_t(i), &refusal);
                if (!refusal.isEmpty()) {
                    standardError() << "kez-bench field-calibration: protocol " << protocol.id
                                    << " does not run: " << refusal.simplified() << '\n';
                    return false;
                }
                if (!test) {
                    // The figures would stand on fewer tests than they say.
                    standardError() << "kez-bench field-calibration: a test of protocol " << protocol.id
                                    << " did not end (seed " << cellSeed + std::uint64_t(i) << ")\n";
                    return false;
                }
                counts.add(analyseVisualField(fieldTestOf(*test)), athlete.leftMs);
            }
            return true;
        };
        for (const Athlete& athlete : symmetric) {
            CellCounts c;
            if (!cell(athlete, c))
                return 1;
            symmetricRows << symmetricRow(QString::fromLatin1(protocol.label),
                                          QStringLiteral("sd %1").arg(athlete.sdMs), c, coverage(c));
            allSymmetric.merge(c);
        }
        for (const Athlete& athlete : leftSlower) {
            CellCounts c;
            if (!cell(athlete, c))
                return 1;
            leftRows << QStringLiteral("| %1 | left=%2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |")
                            .arg(QString::fromLatin1(protocol.label))
                            .arg(athlete.leftMs)
                            .arg(c.tests)
                            .arg(percent(c.lrFigure, c.tests))
                            .arg(percent(c.lrClearLeft, c.tests))
                            .arg(percent(c.lrPossibleLeft, c.tests))
                            .arg(percent(c.ulAny, c.tests, 5))
                            .arg(percent(c.missLr, c.tests))
                            .arg(coverage(c));
        }
        standardError() << protocol.label << ": done after " << clock.elapsed() / 1000 << " s\n";
    }
    closeDatabase(connection);

    out << "Symmetric athletes (goals: any verdict <= 5 %, clear <= 1 %; coverage 96-99 %)\n\n";
    out << "| protocol | athlete | tests | L-R fig | L-R any | L-R clear | U-L any | U-L clear | misses L-R "
           "| "
           "misses U-L | ring any | ring clear | L-R coverage |\n";
    out << "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const QString& row : std::as_const(symmetricRows))
        out << row << '\n';
    out << symmetricRow(QStringLiteral("all of the above"), QStringLiteral("sd 30 and 60"), allSymmetric,
                        coverage(allSymmetric, true))
        << '\n';
    out << "\nAthletes slower on the left, sd 60 (goal: U-L any, the leak, <= 5 %; coverage 96-99 %)\n\n";
    out << "| protocol | athlete | tests | L-R fig | clear left | possibly left | U-L any | misses L-R | "
           "L-R coverage |\n";
    out << "|---|---|---|---|---|---|---|---|---|\n";
    for (const QString& row : std::as_const(leftRows))
        out << row << '\n';
    out.flush();
    return 0;
}

} // namespace

KEZ_SUBCOMMAND("field-calibration",
               "how often the visual-field verdicts are right, from simulated tests of built-in protocols",
               fieldCalibration);
