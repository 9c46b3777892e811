/*
 * Converts a sequence step between its cell text and its parts; stepText writes the form parseStep
 * reads.
 */
#include "step_text.h"

namespace kez {

ParsedStep parseStep(const QString& cell) {
    ParsedStep step;
    step.noGo = cell.startsWith(QLatin1Char('N'));
    const int offset = step.noGo ? 1 : 0;
    // For "N3,12" the offset is 1, so Q reads "3" and L reads from index 3, giving 12.
    step.q = cell.mid(offset, 1).toInt();
    step.l = cell.mid(offset + 2).toInt();
    return step;
}

QString stepText(int q, int l, bool noGo) {
    return (noGo ? QStringLiteral("N") : QString()) + QString::number(q) + QLatin1Char(',') +
           QString::number(l);
}

} // namespace kez
