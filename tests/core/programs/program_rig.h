/*
 * ProgramRig ties an EngineFixture to a TestingProgram, with virtual timers on the fixture's
 * clock, paced one-shot timers built from them, ScriptedDialogs, and a batch creator that counts
 * its calls and always returns 41. The constructor stores six generated protocols under the
 * layout's program protocol IDs and loads client "7". A test sets the dialog choices, builds the
 * athlete's input with ProgramScript, calls start and then runToEnd, and finally inspects what the
 * dialogs recorded and the counters.
 */
#pragma once
// A testing program in virtual time: the engine fixture's bench (strikes read every ms, so a
// scripted run's times are exact), the layout's six program protocols held in memory, scripted
// dialogs that record what they were shown, and a scripted athlete for the whole program.

#include "../engine/engine_fixture.h"

#include "programs/one_shot_timer.h"
#include "programs/testing_program.h"
#include "timing/virtual_timer.h"

#include <QtTest>
#include <functional>

namespace kez::testing {

// Each override records what it was shown and returns the choice set in its field, so a test fixes
// answers before starting and reads the vectors afterwards.
class ScriptedDialogs final : public ProgramDialogs {
public:
    // askBatch hands this back as is, so a test can set it empty.
    std::optional<BatchChoice> batch = BatchChoice{false, 1, 20};
    StageOneChoice stageOne = StageOneChoice::NextStage;
    StageTwoChoice stageTwo = StageTwoChoice::ViewReport;
    std::function<void()> duringCountdown;
    std::function<void()> duringResult; // while either stage result is open

    int batchAsked = 0;
    std::vector<int> proactionShown;
    std::vector<std::pair<int, int>> reactionShown; // average, threshold
    std::vector<QString> countdowns;
    std::vector<std::pair<int, QString>> reports;
    std::vector<BenchMessage> informed;

    std::optional<BatchChoice> askBatch() override {
        ++batchAsked;
        return batch;
    }
    StageOneChoice showProactionResult(int averageMs) override {
        proactionShown.push_back(averageMs);
        if (duringResult)
            duringResult();
        return stageOne;
    }
    void countdown(const QString& message, int seconds) override {
        countdowns.push_back(message);
        // Each countdown must last 30 seconds. On a mismatch QCOMPARE records the failure and
        // returns from countdown, so duringCountdown does not run.
        QCOMPARE(seconds, 30);
        if (duringCountdown)
            duringCountdown();
    }
    StageTwoChoice showReactionResult(int average, int threshold) override {
        reactionShown.emplace_back(average, threshold);
        if (duringResult)
            duringResult();
        return stageTwo;
    }
    void showReport(int batchId, const QString& clientName) override {
        reports.emplace_back(batchId, clientName);
    }
    void inform(const BenchMessage& message) override { informed.push_back(message); }
};

// Cells cycle through the panel's lights section by section and wrap after the last one. With 4
// sections of 20, i = 25 gives "2,6" and i = 85 wraps to "1,6".
inline ProtocolRecord programProtocol(int mode, int lights, int sections, int perSection) {
    QStringList cells;
    for (int i = 0; i < lights; ++i)
        cells << QStringLiteral("%1,%2").arg(i / perSection % sections + 1).arg(i % perSection + 1);
    ProtocolRecord record = protocolOf(mode, cells, 500);
    record.name = QStringLiteral("Program %1 %2").arg(mode).arg(lights);
    return record;
}

// A script for the athlete, one run after another.
class ProgramScript {
public:
    explicit ProgramScript(int lights) : m_lights(lights) {}
    // A self-paced run taking `totalMs` from the first light to the last strike.
    ProgramScript& proaction(int totalMs) {
        // Every light but the last gets totalMs / lights and the last takes the rest, so the run
        // adds up exactly. For example, 1000 ms over 30 lights gives 29 × 33 and a last 43.
        const int each = totalMs / m_lights;
        for (int i = 0; i < m_lights - 1; ++i)
            m_items << QString::number(each);
        m_items << QString::number(totalMs - each * (m_lights - 1));
        return *this;
    }
    // A fixed-interval run at `intervalMs` hitting `percent` % of the lights.
    ProgramScript& reaction(int percent, int intervalMs) {
        // The first `hits` lights are struck at half the interval and the rest are missed ("-").
        // The division rounds down: 33 % of 10 lights gives 3 hits.
        const int hits = percent * m_lights / 100;
        for (int i = 0; i < m_lights; ++i)
            m_items << (i < hits ? QString::number(intervalMs / 2) : QStringLiteral("-"));
        return *this;
    }
    ProgramScript& proactionRuns(const std::vector<int>& totals) {
        for (int total : totals)
            proaction(total);
        return *this;
    }
    ProgramScript& block(const std::vector<int>& percents, int intervalMs) {
        for (int percent : percents)
            reaction(percent, intervalMs);
        return *this;
    }
    QString text() const { return m_items.join(QLatin1Char(',')); }

private:
    int m_lights;
    QStringList m_items;
};

// A scan resolution of 1 ms makes each strike read in the same millisecond the script gives.
inline HeadlessBenchOptions exactStrikes(int panelLights = 80) {
    HeadlessBenchOptions options;
    options.settings.scanResolutionMs = 1;
    options.panelLights = panelLights;
    return options;
}

class ProgramRig {
public:
    // The members are declared in this order: f, dialogs, timers, oneShots and then program. That
    // order makes the clock, dialogs and one-shot factory exist before the timers and the program
    // take them.
    explicit ProgramRig(int panelLights = 80)
        : f(exactStrikes(panelLights)), timers(f.clock()), oneShots(timers),
          program(TestingProgramDependencies{f.engine(), dialogs, oneShots,
                                             [this](QString*) -> std::optional<int> {
                                                 ++batchesCreated;
                                                 return 41;
                                             },
                                             [this] { return f.bench.layout().programProtocolIds(); }}) {
        const auto ids = f.bench.layout().programProtocolIds();
        const int sections = f.bench.layout().sections();
        const int perSection = f.bench.layout().lightsPerSection();
        // The first three IDs get mode 0 and the last three mode 1, each with 10, 20 and 30
        // lights, keyed by the ID as text.
        for (int i = 0; i < 6; ++i)
            f.data.protocols[QString::number(ids[i])] =
                programProtocol(i < 3 ? 0 : 1, 10 * (i % 3 + 1), sections, perSection);
        f.engine().loadClient(QStringLiteral("7"));
        // finishedCount lets a test check that the program finished exactly once.
        QObject::connect(&program, &TestingProgram::finished, [this] { ++finishedCount; });
    }

    void start(const QString& script) {
        f.athlete(script);
        program.start();
    }
    // Runs until the program ends (or the limit passes); true when it ended.
    bool runToEnd(std::int64_t limitMs = 2'000'000) {
        return f.clock().advanceUntil([this] { return !program.active(); }, limitMs);
    }
    bool advanceUntil(const std::function<bool()>& done, std::int64_t limitMs = 2'000'000) {
        return f.clock().advanceUntil(done, limitMs);
    }

    EngineFixture f;
    ScriptedDialogs dialogs;
    VirtualTimerFactory timers;
    PacedOneShotTimerFactory oneShots;
    TestingProgram program;
    int batchesCreated = 0;
    int finishedCount = 0;
};

} // namespace kez::testing
