/*
 * Turns a ProgramStanding into the stage, place and next lines the bench shows, each built through
 * tr for translation. describeStanding returns empty texts for Step::None, the reaction texts when
 * stage is 2 and the proaction texts for any other stage. Run counts and block limits come from
 * the TestingProgram and ReactionStaircase constants, so the wording follows any change to them.
 */
#include "program_standing.h"

#include "reaction_staircase.h"
#include "testing_program.h"

#include <QCoreApplication>

namespace kez {

// The texts' context is kez::ProgramStanding.
class StandingDescription {
    // Gives this class a static tr that translates in the kez::ProgramStanding context rather than
    // under its own name.
    Q_DECLARE_TR_FUNCTIONS(kez::ProgramStanding)
public:
    static ProgramStandingText proaction(const ProgramStanding& s);
    static ProgramStandingText reaction(const ProgramStanding& s);

private:
    // Both stages share this so the rest line reads the same; `run` is the run that follows the
    // rest.
    static QString restThenRun(int run, int restSeconds) {
        return tr("Next: run %1 after a %2 s rest").arg(run).arg(restSeconds);
    }
};

ProgramStandingText StandingDescription::proaction(const ProgramStanding& s) {
    ProgramStandingText text;
    text.stage = tr("Stage 1 of 2: Proaction");
    // The result step replaces the run line with the average over the counted runs, from the first
    // run after TestingProgram::TrialRuns to the last proaction run.
    if (s.step == ProgramStanding::Step::Result) {
        text.place = tr("Average of runs %1 to %2: %3 ms")
                         .arg(TestingProgram::TrialRuns + 1)
                         .arg(TestingProgram::ProactionRuns)
                         .arg(s.averageMs);
        text.next = tr("Next: the Proaction result");
        return text;
    }
    // A run counts once its number is above TestingProgram::TrialRuns; the step is not checked
    // here, so resting before a run and running it read the same.
    text.place = (s.run > TestingProgram::TrialRuns ? tr("Run %1 / %2: counts toward the average")
                                                    : tr("Run %1 / %2: practice, not counted"))
                     .arg(s.run)
                     .arg(TestingProgram::ProactionRuns);
    // While resting, `run` is the coming run, so the line names that run itself; the first run
    // follows the batch dialog and has no rest to show. While running, the line names run + 1, or
    // the result after the last run.
    if (s.step == ProgramStanding::Step::Resting)
        text.next =
            s.firstRun ? tr("Next: run %1 starts in a moment").arg(s.run) : restThenRun(s.run, s.restSeconds);
    else if (s.run < TestingProgram::ProactionRuns)
        text.next = restThenRun(s.run + 1, s.restSeconds);
    else
        text.next = tr("Next: the Proaction result");
    return text;
}

ProgramStandingText StandingDescription::reaction(const ProgramStanding& s) {
    ProgramStandingText text;
    text.stage = tr("Stage 2 of 2: Reaction");
    switch (s.step) {
    case ProgramStanding::Step::Countdown:
        text.place = tr("Block %1 at %2 ms").arg(s.block).arg(s.intervalMs);
        text.next = tr("Next: run 1 when the countdown ends");
        break;
    case ProgramStanding::Step::NewInterval:
        // After a decision, intervalMs already holds the next block's interval, so the decided one
        // comes from decidedIntervalMs: block 2 passed at 400 ms reads "Block 2 passed at 400 ms",
        // then "block 3 at 380 ms" with the 20 ms step.
        text.place = (s.decidedPassed ? tr("Block %1 passed at %2 ms") : tr("Block %1 not passed at %2 ms"))
                         .arg(s.block)
                         .arg(s.decidedIntervalMs);
        text.next = tr("Next: a countdown, then block %1 at %2 ms").arg(s.block + 1).arg(s.intervalMs);
        break;
    case ProgramStanding::Step::Result:
        // An empty thresholdMs means no interval was passed; otherwise its value is shown.
        text.place =
            s.thresholdMs ? tr("Threshold: %1 ms").arg(*s.thresholdMs) : tr("No interval was passed");
        text.next = tr("Next: the Reaction result");
        break;
    case ProgramStanding::Step::Resting:
    case ProgramStanding::Step::Running:
        // How far the block is from a pass: the runs passed of the runs a pass needs.
        text.place = tr("Block %1, run %2 of up to %3: %4 of %5 passed at %6 ms")
                         .arg(s.block)
                         .arg(s.run)
                         .arg(ReactionStaircase::LastRunOfBlock)
                         .arg(s.passedRuns)
                         .arg(ReactionStaircase::RunsToDecide)
                         .arg(s.intervalMs);
        // If both flags are set, either outcome ends the block, as on run 5; with one set, only
        // that outcome can. Run 4 with 2 passed: a pass makes 3 and decides, a fail makes only 2
        // failed and does not.
        if (s.step == ProgramStanding::Step::Resting)
            text.next = restThenRun(s.run, s.restSeconds);
        else if (s.passDecides && s.failDecides)
            text.next = tr("Next: this run decides the block");
        else if (s.passDecides || s.failDecides)
            text.next = tr("Next: this run may decide the block");
        else
            text.next = restThenRun(s.run + 1, s.restSeconds);
        break;
    // describeStanding returns before this case is reached; it leaves only the stage line set.
    case ProgramStanding::Step::None:
        break;
    }
    return text;
}

ProgramStandingText describeStanding(const ProgramStanding& standing) {
    if (standing.step == ProgramStanding::Step::None)
        return {};
    return standing.stage == 2 ? StandingDescription::reaction(standing)
                               : StandingDescription::proaction(standing);
}

} // namespace kez
