#pragma once
// Tests built in memory for the drawing tests: the summary cells that matter and the steps.

#include "reports/stored_test.h"
#include "settings/constants.h"

namespace kez::testing {

// `modeCode` 1 is "Reactive", a fixed-interval mode: the first stored time is the reaction.
inline StoredTest makeTest(const QString& panel, int rtMin, int rtAve, int rtMax, std::vector<TestStep> steps,
                           int modeCode = 1) {
    StoredTest test;
    test.testId = 1;
    test.found = true;
    test.modeCode = modeCode;
    test.cells.insert(QStringLiteral("Panel"), panel);
    test.cells.insert(QStringLiteral("Test Mode"), TestModeNames.value(modeCode));
    test.cells.insert(QStringLiteral("RT Min"), QString::number(rtMin));
    test.cells.insert(QStringLiteral("RT Ave"), QString::number(rtAve));
    test.cells.insert(QStringLiteral("RT Max"), QString::number(rtMax));
    test.steps = std::move(steps);
    return test;
}

// A reactive test over every light of the panel with times spread from 250 to 640 ms, one
// miss and one No-Go step, so that colours, blur and labels all show.
inline StoredTest spreadTest(const QString& panel) {
    const bool is32 = panel != QLatin1String("KEZ80");
    const int sections = is32 ? 2 : 4;
    const int lights = is32 ? 16 : 20;
    std::vector<TestStep> steps;
    int k = 0;
    for (int q = 1; q <= sections; ++q) {
        for (int l = 1; l <= lights; ++l, ++k)
            steps.push_back({0, q, l, 250 + (k * 37) % 391, 0});
    }
    steps[3].time1 = 0; // a miss: no colour for its light
    steps[5].aux = 1;   // a No-Go step with a time: it still feeds its light
    return makeTest(panel, 250, 445, 640, steps);
}

} // namespace kez::testing
