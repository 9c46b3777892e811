#pragma once
// Where a running testing program stands, for the operator watching the bench: the stage, the
// run and whether it counts, the reaction block and its interval, and what comes next. The
// program fills a ProgramStanding whenever it moves on; describeStanding turns it into the
// three lines the bench shows, in the interface's language.

#include <QString>
#include <optional>

namespace kez {

struct ProgramStanding {
    enum class Step {
        None,        // no program runs
        Resting,     // waiting before `run` (the rest between runs, or the first run's second)
        Running,     // `run` is on the bench
        Countdown,   // the countdown before block `block` at `intervalMs`
        NewInterval, // block `block` is decided; the countdown for `intervalMs` follows
        Result,      // the stage's result comes next
    };

    Step step = Step::None;
    int stage = 0; // 1 proaction, 2 reaction
    // Stage 1: the run in progress or coming, 1..6. Stage 2: the run of the block, 1..5.
    int run = 0;
    int restSeconds = 0;   // between runs
    bool firstRun = false; // stage 1's first run follows the batch dialog after a second, not a rest

    // Stage 1.
    int averageMs = 0; // of the counted runs, once they are done

    // Stage 2.
    int block = 0;              // 1.. the block in progress, coming or just decided
    int intervalMs = 0;         // of that block; after a decision, of the block that follows
    int decidedIntervalMs = 0;  // NewInterval: the interval the decided block ran at
    bool decidedPassed = false; // NewInterval: the decided block was passed
    int passedRuns = 0;         // Resting, Running: the block's runs passed so far
    // Running: whether the run in progress ends the block if it passes / if it fails.
    bool passDecides = false;
    bool failDecides = false;
    std::optional<int> thresholdMs; // Result of stage 2 (none when no interval was passed)

    bool operator==(const ProgramStanding&) const = default;
};

struct ProgramStandingText {
    QString stage; // "Stage 1 of 2: Proaction"
    // "Run 3 / 6: counts toward the average", "Block 2, run 3 of up to 5: 2 of 3 passed at 380 ms"
    QString place;
    QString next; // "Next: run 4 after a 5 s rest"

    bool operator==(const ProgramStandingText&) const = default;
};

// Empty texts when no program runs.
ProgramStandingText describeStanding(const ProgramStanding& standing);

} // namespace kez
