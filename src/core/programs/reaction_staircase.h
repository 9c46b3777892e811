#pragma once
// The reaction stage's rule: blocks of fixed-interval runs at one interval. A block is passed
// with three runs of at least 80 % of the go lights hit and failed with three below; a fifth
// run always decides. A pass lowers the interval by 20 ms, a failure raises it by 20 ms, until
// the direction would reverse: after lowering, the threshold is the last interval passed;
// after raising, the first one passed.
//
// The interval stays within what the bench's fixed-interval control holds (100..9990 ms) and
// what is stored with each test: a step that would leave that range ends the stage there, with
// the threshold so far (the interval just passed, or none after raising).

namespace kez {

class ReactionStaircase {
public:
    static constexpr int StepMs = 20;
    static constexpr float PassPercent = 80.0f;
    static constexpr int RunsToDecide = 3;
    static constexpr int LastRunOfBlock = 5;
    static constexpr int MinimumIntervalMs = 100;
    static constexpr int MaximumIntervalMs = 9990;

    enum class Decision { Repeat, Lower, Raise };
    enum class Outcome {
        Repeat,     // the block goes on at the same interval
        NewBlock,   // the interval moved; a new block follows
        Threshold,  // the direction would reverse: the threshold is settled
        OutOfRange, // the next interval would leave 100..9990 ms: the stage ends here
    };

    static bool inRange(int intervalMs) {
        return intervalMs >= MinimumIntervalMs && intervalMs <= MaximumIntervalMs;
    }

    explicit ReactionStaircase(int startIntervalMs = 0);

    // A new block at the current interval: no good runs yet, run 1 next.
    void startBlock();
    // The run in progress ended with this go-hit percentage.
    Outcome recordRun(float goHitPercent);

    int interval() const { return m_interval; }
    int initialInterval() const { return m_initialInterval; }
    // The run of the current block, 1..5.
    int run() const { return m_run; }
    int goodRuns() const { return m_goodRuns; }
    // Whether the run in progress ends its block if it passes (or, with false, if it fails).
    bool runDecides(bool passes) const;
    // The decision of the last block that ended (Repeat while none has).
    Decision lastDecision() const { return m_lastDecision; }
    bool thresholdFound() const { return m_thresholdFound; }
    // 0 until found (and after an out-of-range end that passed no interval).
    int threshold() const { return m_threshold; }

private:
    Outcome lower();
    Outcome raise();

    int m_interval = 0;
    int m_initialInterval = 0;
    int m_run = 1;
    int m_goodRuns = 0;
    bool m_steppedDown = false;
    bool m_steppedUp = false;
    bool m_thresholdFound = false;
    int m_threshold = 0;
    Decision m_lastDecision = Decision::Repeat;
};

} // namespace kez
