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

} // namespace kez
