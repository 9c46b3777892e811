#pragma once
// The simulated athletes of `kez --virtual-athlete`: one at each virtual panel of the bench, each
// drawing reactions of its own (the two benches are separate processes). Before each test the
// operator runs, an athlete that learns takes its mean from the client's tests of the protocol
// stored so far, and a slowed part of the field follows the layout now on the bench, as
// `kezctl run --athlete` does for its one test.

#include "sim/athlete_options.h"

#include <QMetaObject>
#include <memory>
#include <vector>

namespace kez {

class BenchStation;

class TrainerAthletes {
public:
    // Starts the athletes in real time; the station's bench must have chosen its layout.
    TrainerAthletes(BenchStation& station, const AthleteOptions& options);
    ~TrainerAthletes();
    TrainerAthletes(const TrainerAthletes&) = delete;
    TrainerAthletes& operator=(const TrainerAthletes&) = delete;

    // Fits the athletes to the test about to run (client, protocol, layout on the bench).
    void prepareForTest();

    // One athlete per virtual panel of the station, in its order.
    const std::vector<std::unique_ptr<VirtualAthlete>>& athletes() const { return m_athletes; }

private:
    BenchStation& m_station;
    AthleteOptions m_options;
    std::vector<std::unique_ptr<VirtualAthlete>> m_athletes;
    QMetaObject::Connection m_beforeEachTest;
};

} // namespace kez
