#pragma once
// The texts the windows, their printed pages and kezctl show for the change figures and the
// clinic norms, built from the unrounded figures: whole ms and one decimal of a percent. Each
// goes through QCoreApplication::translate (English source), so a window shows it in the
// interface's language and kezctl, which installs no translator, prints English.

#include "insights/clinic_norms.h"
#include "insights/real_change.h"

#include <QString>

namespace kez {

struct ChangeTexts {
    // "Change against the baseline: faster by 45 ms (-10.9 %)"; empty without enough tests.
    QString change;
    // "real change", "faster, possibly still learning", "within normal variation", or "not
    // enough tests (2)".
    QString verdict;
    // The two above in one line: "Change against the baseline: faster by 45 ms (-10.9 %): real
    // change", or "not enough tests (2)".
    QString summary;
    // "Baseline: 412 ms (mean of tests 3, 5, 8)"; empty without enough tests.
    QString baseline;
    // "Normal variation: 379 to 445 ms" (baseline -/+ the smallest real change), the band of a
    // chart's legend.
    QString band;
    // "Typical error: 12 ms from 412 pairs of this clinic's tests (df 380); smallest real change:
    // 33 ms" (or "from this client's 5 tests (df 3)"); empty without enough tests.
    QString noise;
    // "The baseline has settled" or "The baseline is still moving".
    QString settling;
};

ChangeTexts changeTexts(const ChangeFigures& figures);

// A change in the words a coach uses: "faster by 96 ms (-16.3 %)", "slower by 12 ms (+2.9 %)",
// "no change (0 ms)"; the percent is left out when it is not given.
QString changeInWords(double changeMs, const std::optional<double>& changePercent = std::nullopt);

// Why a test has no change figures: "Not in a series: the protocol was changed on the bench", ...
// Empty for SeriesExclusion::None.
QString seriesExclusionText(SeriesExclusion exclusion);

struct NormTexts {
    // "Faster than 62.5 % of the clinic's 40 other clients (this client's median 385 ms over 6
    // tests)" or "too few other clients to compare with (12)"; empty when no test was compared.
    QString fasterThan;
    // The compared test alone: "This test alone: faster than 55.0 % of the clinic's clients (n =
    // 41)" or "too few clients for norms (12)"; empty when no test was compared.
    QString testAlone;
    // "Clinic norms (n = 24): P10 310 ms, P25 ..." or "too few clients for norms (12)".
    QString percentiles;
};

// `rtAve` and `client`: the compared test's RT Ave and its client's standing, when a test is
// compared.
NormTexts normTexts(const ClinicNorms& norms, const std::optional<double>& rtAve = std::nullopt,
                    const std::optional<ClientStanding>& client = std::nullopt);

// Whole ms with its sign when asked ("+12", "-45", "0"), and a percent with one decimal.
QString roundedMs(double ms, bool withSign = false);
QString roundedPercent(double percent, bool withSign = false);

} // namespace kez
