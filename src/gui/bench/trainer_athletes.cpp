/*
 * Builds one VirtualAthlete for each virtual panel of the station, each with its seed offset by
 * bench number and panel unit byte, and starts each one at once. It then re-tunes all of them
 * whenever the engine reports that an operator run has started. Before each run, the mean reaction
 * time is recomputed from the stored test count when learning is on. The channel slowdown is
 * rebuilt from the current layout, and both are pushed to every athlete through adjust. On
 * destruction the connection is cut before the athletes are stopped, so no run-start signal
 * reaches a half-destroyed object.
 */
#include "bench/trainer_athletes.h"

#include "bench/bench_station.h"
#include "engine/bench_data.h"
#include "engine/bench_model.h"
#include "engine/run_engine.h"
#include "panel/panel_layout.h"
#include "sim/virtual_panel.h"

#include <QObject>
#include <QTextStream>

namespace kez {

TrainerAthletes::TrainerAthletes(BenchStation& station, const AthleteOptions& options)
    : m_station(station), m_options(options) {
    for (VirtualPanel* panel : station.virtualPanels()) {
        AthleteProfile profile = options.profile;
        // Each panel of each bench draws its own reactions; a lone bench's panel ID 1 keeps the
        // seed given (or seed 1).
        profile.seed += virtualAthleteSeed(station.benchNumber(), panel->config().unitByte) - 1;
        if (profile.slowdown.any())
            profile.extraReactionMs = slowdownByChannel(profile.slowdown, station.layout());
        m_athletes.push_back(std::make_unique<VirtualAthlete>(*panel, station.clock(), profile));
        m_athletes.back()->start();
    }
    // The engine is the context object, so the connection also ends if the engine goes first;
    // otherwise the destructor cuts it.
    m_beforeEachTest = QObject::connect(&station.engine(), &RunEngine::operatorRunStarted, &station.engine(),
                                        [this] { prepareForTest(); });
}

TrainerAthletes::~TrainerAthletes() {
    QObject::disconnect(m_beforeEachTest);
    for (const auto& athlete : m_athletes)
        athlete->stop();
}

void TrainerAthletes::prepareForTest() {
    double meanMs = m_options.profile.reactionMeanMs;
    if (m_options.learnMs) {
        const BenchState bench = m_station.model().snapshot();
        QString error;
        const std::optional<qint64> practised =
            bench.clientId.isEmpty() || bench.protocolId.isEmpty()
                ? std::optional<qint64>(0)
                : m_station.data().storedTestCount(bench.clientId, bench.protocolId, &error);
        // A failed count only warns on stderr and leaves the profile's own mean in place; the
        // slowdown below is still refreshed.
        if (practised)
            meanMs = learnedReactionMeanMs(meanMs, *m_options.learnMs, *practised);
        else
            QTextStream(stderr) << "kez: the simulated athlete keeps its mean reaction time: the client's "
                                   "tests could not be counted ("
                                << error.simplified() << ")\n";
    }
    const FieldSlowdown slowdown = m_options.profile.slowdown;
    // This stays empty when no part of the field is slowed, which clears any per-channel delay
    // that an earlier layout set.
    std::function<int(int)> extra;
    if (slowdown.any())
        extra = slowdownByChannel(slowdown, m_station.layout());
    for (const auto& athlete : m_athletes)
        athlete->adjust([meanMs, extra](AthleteProfile& profile) {
            profile.reactionMeanMs = meanMs;
            profile.extraReactionMs = extra;
        });
}

} // namespace kez
