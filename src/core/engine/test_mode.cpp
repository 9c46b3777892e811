/*
 * Holds the fixed table of the eight test modes and looks a mode up by its code; any code out of
 * range falls back to mode 0.
 */
#include "test_mode.h"

#include "settings/constants.h"

#include <array>

namespace kez {

namespace {

const std::array<TestMode, TestModeCount>& modeTable() {
    // Built once, on first use. Each row's code equals its index, and testMode relies on that when
    // it indexes the table by code.
    static const std::array<TestMode, TestModeCount> table = {{
        {0, QStringLiteral("Proactive"), LightKind::Single, TimingKind::SelfPaced, ProactiveLabel},
        {1, QStringLiteral("Reactive"), LightKind::Single, TimingKind::FixedInterval, ReactiveLabel},
        {2, QStringLiteral("Reactive Random Time Interval"), LightKind::Single, TimingKind::RandomInterval,
         ReactiveRandomLabel},
        {3, QStringLiteral("Proactive Simultaneous Lights"), LightKind::Simultaneous, TimingKind::SelfPaced,
         ProactiveSimultaneousLabel},
        {4, QStringLiteral("Reactive Simultaneous Lights"), LightKind::Simultaneous,
         TimingKind::FixedInterval, ReactiveSimultaneousLabel},
        {5, QStringLiteral("Reactive Random Simultaneous"), LightKind::Simultaneous,
         TimingKind::RandomInterval, ReactiveRandSimulLabel},
        {6, QStringLiteral("Reactive Go No-Go"), LightKind::GoNoGo, TimingKind::FixedInterval,
         ReactiveGoNoGoLabel},
        {7, QStringLiteral("Reactive Random Go No-Go"), LightKind::GoNoGo, TimingKind::RandomInterval,
         ReactiveRandGoNoGoLabel},
    }};
    return table;
}

} // namespace

bool isValidModeCode(int code) {
    return code >= 0 && code < TestModeCount;
}

const TestMode& testMode(int code) {
    // An out-of-range code such as -1 or 8 gives the Proactive mode instead of reading past the
    // table.
    return modeTable()[isValidModeCode(code) ? code : 0];
}

} // namespace kez
