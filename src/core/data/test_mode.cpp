/*
 * Looks up a mode code in a fixed table of eight rows, built on first use, that pairs each code
 * with its stored name, light kind, timing kind and summary label; codes outside 0..7 read row 0.
 * The reaction-time helpers take the row's timing kind to choose a stored time: fixed-interval
 * modes use the first, self-paced and random-interval modes the second.
 */
#include "test_mode.h"

#include "settings/constants.h"

#include <array>

namespace kez {

namespace {

const std::array<TestMode, TestModeCount>& modeTable() {
    // The row index equals the code. Go/no-go is paired only with the two interval timings, so no
    // self-paced go/no-go mode exists.
    static const std::array<TestMode, TestModeCount> table = {{
        {0, TestModeNames[0], LightKind::Single, TimingKind::SelfPaced, ProactiveLabel},
        {1, TestModeNames[1], LightKind::Single, TimingKind::FixedInterval, ReactiveLabel},
        {2, TestModeNames[2], LightKind::Single, TimingKind::RandomInterval, ReactiveRandomLabel},
        {3, TestModeNames[3], LightKind::Simultaneous, TimingKind::SelfPaced, ProactiveSimultaneousLabel},
        {4, TestModeNames[4], LightKind::Simultaneous, TimingKind::FixedInterval, ReactiveSimultaneousLabel},
        {5, TestModeNames[5], LightKind::Simultaneous, TimingKind::RandomInterval, ReactiveRandSimulLabel},
        {6, TestModeNames[6], LightKind::GoNoGo, TimingKind::FixedInterval, ReactiveGoNoGoLabel},
        {7, TestModeNames[7], LightKind::GoNoGo, TimingKind::RandomInterval, ReactiveRandGoNoGoLabel},
    }};
    return table;
}

} // namespace

bool isValidModeCode(int code) {
    return code >= 0 && code < TestModeCount;
}

const TestMode& testMode(int code) {
    // A code of -1 or 8 quietly yields mode 0, single-light self-paced, so callers that must
    // reject a code check isValidModeCode themselves.
    return modeTable()[isValidModeCode(code) ? code : 0];
}

StepTimeColumn reactionTimeColumn(int modeCode) {
    return testMode(modeCode).timingKind == TimingKind::FixedInterval ? StepTimeColumn::Time1
                                                                      : StepTimeColumn::Time2;
}

int reactionTimeOf(int modeCode, int time1, int time2) {
    return reactionTimeColumn(modeCode) == StepTimeColumn::Time1 ? time1 : time2;
}

} // namespace kez
