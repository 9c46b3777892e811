#pragma once
// One step of a sequence as text: Q "," L for a go step, "N" Q "," L for a no-go step.

#include <QString>

namespace kez {

struct ParsedStep {
    int q = 0;
    int l = 0;
    bool noGo = false;
};

// Reads a step cell the way the run does: after an optional "N", Q is one character, then a
// separator, then L to the end. Text that is not a number reads as 0.
ParsedStep parseStep(const QString& cell);

QString stepText(int q, int l, bool noGo);

} // namespace kez
