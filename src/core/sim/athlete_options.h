#pragma once
// The simulated athlete as one text, read the same by `kezctl run --athlete`, `kezctl program
// --athlete` and the trainer's `--virtual-athlete`: key=value pairs separated by commas
// ("rt=350,sd=40,miss=0.1,left=80,learn=150,seed=7"), a script of delays ("script=600,500,-,800"),
// or a bare number, which is the mean reaction time ("350" is "rt=350").

#include "sim/virtual_athlete.h"

#include <QString>
#include <optional>

namespace kez {

struct AthleteOptions {
    AthleteProfile profile;
    // Set for "script=...": strikes after these delays instead of drawn reaction times.
    std::optional<VirtualAthlete::Script> script;
    // learn=MS: the athlete gets faster with practice (see learnedReactionMeanMs).
    std::optional<double> learnMs;
};

// Empty, with a one-line reason in *error (naming the pair that is wrong), on anything else.
std::optional<AthleteOptions> parseAthleteOptions(const QString& text, QString* error);

// A learning athlete's mean reaction time: rt + learn x 0.7^k, k the tests of the protocol the
// client has stored already (each test adds less practice than the one before).
double learnedReactionMeanMs(double reactionMeanMs, double learnMs, qint64 testsStored);

} // namespace kez
