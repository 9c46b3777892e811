/*
 * Computes a test's summary figures from its grid rows: the minimum, maximum, total and average
 * reaction times and the go and no-go hit percentages, plus the text form of a percentage.
 */
#include "test_summary.h"

#include "step_text.h"
#include "data/test_mode.h"

namespace kez {

namespace {

// Set above any expected time. If no step was hit it stays unchanged, and the summary's minimum
// then reads as 0.
constexpr int NoMinimumYet = 9999;

int cellTime(const QString& text) {
    return text.trimmed().toInt();
}

} // namespace

float percentOf(int part, int whole) {
    if (whole <= 0)
        return 0.0f;
    // Computed wide and rounded once to single precision, so a third of 100 reads back as
    // 33.3333320617676 like any other single-precision value of it.
    return static_cast<float>(static_cast<double>(part) / static_cast<double>(whole) * 100.0);
}

QString percentText(float percent) {
    return QString::number(static_cast<double>(percent), 'f', 2) + QStringLiteral(" %");
}

TestSummary computeTestSummary(int modeCode, const std::vector<GridRow>& rows) {
    const TestMode& mode = testMode(modeCode);
    int minimum = NoMinimumYet;
    int maximum = 0;
    int total = 0;
    int hitGoSteps = 0;
    int goSteps = 0;
    int struckNoGoSteps = 0;
    int noGoSteps = 0;
    for (const GridRow& row : rows) {
        const int t = reactionTimeOf(modeCode, cellTime(row[2]), cellTime(row[3]));
        // Self-paced rows are all go steps, and each one counts as a hit, zero times included.
        if (mode.timingKind == TimingKind::SelfPaced) {
            minimum = std::min(minimum, t);
            maximum = std::max(maximum, t);
            total += t;
            ++hitGoSteps;
            ++goSteps;
            continue;
        }
        // A go step with time 0 was missed. It still counts toward the maximum, the total and the
        // go-step count, but not toward the minimum or the hits.
        if (!parseStep(row[1]).noGo) {
            if (t > 0) {
                minimum = std::min(minimum, t);
                ++hitGoSteps;
            }
            maximum = std::max(maximum, t);
            total += t;
            ++goSteps;
        } else {
            if (t > 0)
                ++struckNoGoSteps;
            ++noGoSteps;
        }
    }
    TestSummary summary;
    summary.minimum = minimum == NoMinimumYet ? 0 : minimum;
    summary.maximum = maximum;
    summary.total = total;
    // Integer division over hit steps only: a total of 1000 over 3 hit steps gives 333.
    summary.average = hitGoSteps > 0 ? total / hitGoSteps : 0;
    summary.goHits = percentOf(hitGoSteps, goSteps);
    summary.noGoHits = percentOf(struckNoGoSteps, noGoSteps);
    return summary;
}

} // namespace kez
