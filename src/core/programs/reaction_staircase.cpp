/*
 * Runs the reaction staircase. recordRun counts good runs within a block, and once the block is
 * decided, lower or raise either moves the interval by StepMs or settles the threshold. The
 * stepped-down and stepped-up flags are never cleared, so the first reversal of direction ends the
 * search. recordRun does not reset the block, so startBlock must come before each new block.
 */
#include "reaction_staircase.h"

namespace kez {

ReactionStaircase::ReactionStaircase(int startIntervalMs)
    : m_interval(startIntervalMs), m_initialInterval(startIntervalMs) {}

void ReactionStaircase::startBlock() {
    m_run = 1;
    m_goodRuns = 0;
}

ReactionStaircase::Outcome ReactionStaircase::recordRun(float goHitPercent) {
    if (goHitPercent >= PassPercent)
        ++m_goodRuns;
    // m_run counts the run just recorded, so the poor runs are the runs so far minus the good
    // ones.
    const int poorRuns = m_run - m_goodRuns;
    // Reaching run 5 means runs 1 to 4 split 2 and 2, so the fifth run gives 3 of one kind.
    if (m_run >= LastRunOfBlock)
        return m_goodRuns >= RunsToDecide ? lower() : raise();
    if (m_goodRuns >= RunsToDecide)
        return lower();
    if (poorRuns >= RunsToDecide)
        return raise();
    ++m_run;
    return Outcome::Repeat;
}

bool ReactionStaircase::runDecides(bool passes) const {
    if (m_run >= LastRunOfBlock)
        return true;
    return passes ? m_goodRuns + 1 >= RunsToDecide : m_run - m_goodRuns >= RunsToDecide;
}

ReactionStaircase::Outcome ReactionStaircase::lower() {
    m_lastDecision = Decision::Lower;
    if (m_steppedUp) {
        m_thresholdFound = true;
        // After a step up, the first pass makes this interval the threshold: 400 fails, 420
        // passes, threshold 420.
        m_threshold = m_interval;
        return Outcome::Threshold;
    }
    if (!inRange(m_interval - StepMs)) {
        m_thresholdFound = true;
        m_threshold = m_interval;
        return Outcome::OutOfRange;
    }
    m_interval -= StepMs;
    m_steppedDown = true;
    return Outcome::NewBlock;
}

ReactionStaircase::Outcome ReactionStaircase::raise() {
    m_lastDecision = Decision::Raise;
    if (m_steppedDown) {
        m_thresholdFound = true;
        // After stepping down, a failure here puts the threshold one step up, at the last interval
        // passed: 400 passes, 380 fails, threshold 400.
        m_threshold = m_interval + StepMs;
        return Outcome::Threshold;
    }
    if (!inRange(m_interval + StepMs)) {
        m_thresholdFound = true;
        // Raising beyond 9990 ms without any pass leaves no threshold, given as 0.
        m_threshold = 0;
        return Outcome::OutOfRange;
    }
    m_interval += StepMs;
    m_steppedUp = true;
    return Outcome::NewBlock;
}

} // namespace kez
