#pragma once
// A bench in virtual time for engine tests: a virtual 80-light panel on the real panel link,
// protocols and clients held in memory, cues and messages recorded, finished tests collected.

#include "audio/cue.h"
#include "engine/headless_bench.h"
#include "engine/step_text.h"
#include "panel/panel_layout.h"
#include "sim/virtual_athlete.h"
#include "sim/virtual_panel.h"
#include "timing/virtual_clock.h"

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace kez::testing {

class MemoryBenchData final : public BenchData {
public:
    std::map<QString, ProtocolRecord> protocols;
    std::map<QString, QString> clientNames;
    // When set, reading a client fails with this database text.
    QString clientReadError;

    std::optional<ProtocolRecord> readProtocol(const QString& id, QString*) override {
        const auto found = protocols.find(id);
        return found == protocols.end() ? std::nullopt : std::optional<ProtocolRecord>(found->second);
    }
    std::optional<QString> readClientName(const QString& id, QString* error) override {
        if (!clientReadError.isEmpty()) {
            if (error)
                *error = clientReadError;
            return std::nullopt;
        }
        const auto found = clientNames.find(id);
        return found == clientNames.end() ? std::nullopt : std::optional<QString>(found->second);
    }
};

class RecordingCues final : public CuePlayer {
public:
    std::vector<Cue> played;
    void playCue(Cue cue) override { played.push_back(cue); }
    int count(Cue cue) const { return static_cast<int>(std::count(played.begin(), played.end(), cue)); }
};

// Steps written as in the grid: "3,14", "N2,7".
inline std::vector<ProtocolLight> stepsOf(const QStringList& cells) {
    std::vector<ProtocolLight> steps;
    for (const QString& cell : cells) {
        const ParsedStep parsed = parseStep(cell);
        steps.push_back(ProtocolLight{parsed.noGo, parsed.q, parsed.l});
    }
    return steps;
}

inline ProtocolRecord protocolOf(int mode, const QStringList& cells, int interval = 450, int randomMin = 400,
                                 int randomMax = 500) {
    ProtocolRecord record;
    record.name = QStringLiteral("Test protocol");
    record.mode = mode;
    record.interval = interval;
    record.randomMin = randomMin;
    record.randomMax = randomMax;
    record.intensity = 10;
    record.goColour = ChoiceRed;
    record.noGoColour = ChoiceGreen;
    record.goCustom1 = record.goCustom2 = record.noGoCustom1 = record.noGoCustom2 = WhiteColourValue;
    record.adjacencyX = 1;
    record.adjacencyY = 0;
    record.steps = stepsOf(cells);
    return record;
}

inline constexpr std::int64_t CountInMs = 3000;

// One column of the bench's grid, row by row (0: step number, 1: light, 2 and 3: the times).
inline QStringList column(const BenchState& state, int index) {
    QStringList cells;
    for (const GridRow& row : state.rows)
        cells << row[index];
    return cells;
}

class EngineFixture {
public:
    explicit EngineFixture(HeadlessBenchOptions options = {}) : bench(options, data, &cues) {
        QObject::connect(&bench.engine(), &RunEngine::testCompleted,
                         [this](const CompletedTest& test) { completed.push_back(test); });
        QObject::connect(&bench.model(), &BenchModel::messageRequested,
                         [this](const BenchMessage& message) { messages.push_back(message); });
        data.clientNames[QStringLiteral("7")] = QStringLiteral("Ada Runner");
    }

    VirtualClock& clock() { return *bench.virtualClock(); }
    RunEngine& engine() { return bench.engine(); }
    BenchState state() const { return const_cast<HeadlessBench&>(bench).model().snapshot(); }
    void advance(std::int64_t ms) { clock().advance(ms); }

    // Stores the protocol as id 1, loads it and chooses client 7.
    void load(const ProtocolRecord& protocol) {
        data.protocols[QStringLiteral("1")] = protocol;
        engine().loadProtocol(QStringLiteral("1"));
        engine().loadClient(QStringLiteral("7"));
    }

    // An athlete that follows a script ("600,500,-,800": ms from each lighting to its strike).
    VirtualAthlete& athlete(const QString& script) {
        m_athlete =
            std::make_unique<VirtualAthlete>(bench.panel(), clock(), *VirtualAthlete::parseScript(script));
        m_athlete->attach(clock());
        return *m_athlete;
    }

    // Run, then the count-in: afterwards the test has just started.
    void runAndCountIn() {
        engine().run();
        advance(CountInMs);
    }

    // Light commands for real lights (channels below 80, not off), in order.
    std::vector<LightCommandRecord> lightsLit() const {
        std::vector<LightCommandRecord> lit;
        for (const LightCommandRecord& record : const_cast<HeadlessBench&>(bench).panel().lightLog())
            if (record.channel < 80 && !record.colour.isOff())
                lit.push_back(record);
        return lit;
    }

    MemoryBenchData data;
    RecordingCues cues;
    HeadlessBench bench;
    std::vector<CompletedTest> completed;
    std::vector<BenchMessage> messages;

private:
    std::unique_ptr<VirtualAthlete> m_athlete;
};

} // namespace kez::testing
