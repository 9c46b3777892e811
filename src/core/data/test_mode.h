#pragma once
// The eight test modes: the item index of the mode selector is the mode code stored with
// every test and protocol; each mode is a light kind and a timing kind.

#include <QString>

namespace kez {

enum class LightKind { Single = 0, Simultaneous = 1, GoNoGo = 2 };
enum class TimingKind { SelfPaced = 0, FixedInterval = 1, RandomInterval = 2 };

struct TestMode {
    int code;
    QString itemCaption; // the selector's item text, also the stored mode name
    LightKind lightKind;
    TimingKind timingKind;
    QString labelCaption; // caption of the summary's mode label
};

inline constexpr int TestModeCount = 8;

// The mode of a code 0..7; codes outside the range give mode 0.
const TestMode& testMode(int code);
bool isValidModeCode(int code);

// Which of a step's two stored times (result_TIME1, result_TIME2) is its reaction time, by
// the mode's timing kind. The two columns mean different things per family: self-paced tests
// store the running total first and the step's own time second; fixed-interval tests store
// the reaction time first and nothing second; random-interval tests store the interval the
// light stayed lit first and the reaction time second. Every summary, analysis, chart and
// report takes a step's time from here, so that no one of them ever reads the lit interval
// as a reaction.
enum class StepTimeColumn { Time1 = 1, Time2 = 2 };
StepTimeColumn reactionTimeColumn(int modeCode);
// The reaction time of a step of mode `modeCode` from its two stored times; 0 for a miss.
int reactionTimeOf(int modeCode, int time1, int time2);

} // namespace kez
