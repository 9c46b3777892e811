#pragma once
// What a test run on the touch board stores beside its `tests` row (table touch_board_tests):
// the delay taken off its reaction times, the touches that landed on no light, and how long
// its lights took from the start of their step to the frame that showed them.

#include "timing/timing_figures.h"

namespace kez {

struct TouchBoardRecord {
    int displayDelayMs = 0;
    int strayTouches = 0;
    // Frames that showed a newly lit light, and their lag from the step's start, in ms.
    int framesMeasured = 0;
    TimingFigures lightLagMs;

    bool operator==(const TouchBoardRecord& other) const {
        return displayDelayMs == other.displayDelayMs && strayTouches == other.strayTouches &&
               framesMeasured == other.framesMeasured && lightLagMs.median == other.lightLagMs.median &&
               lightLagMs.p99 == other.lightLagMs.p99 && lightLagMs.max == other.lightLagMs.max;
    }
};

} // namespace kez
