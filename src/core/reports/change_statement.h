#pragma once
// What the analysis windows and their printed pages state about a test's standing: for the
// progress report, the last ticked test's change against its series' baseline, whether it is
// real and whether the baseline has settled, with the band the chart draws; for the visual
// analysis, the change and the clinic's "faster than" figure. Windows and pages show the same
// lines.

#include "reports/progress_charts.h"

#include <QSqlDatabase>
#include <QStringList>
#include <optional>
#include <vector>

namespace kez {

struct TestStanding;

struct ProgressChange {
    std::optional<ProgressBand> band; // with enough tests in the series
    QStringList lines;                // the statement, one line each; empty: nothing to state
    std::vector<qint64> baselineTestIds; // the tests the baseline is the mean of
};

// The statement of a test's standing: its change and verdict, baseline, band and settling;
// "not enough tests (n)"; or why the test is in no series.
ProgressChange progressChangeOf(const TestStanding& standing);

// The visual analysis' two lines: the change and verdict (or "not enough tests (n)", or why
// the test is in no series), then "Faster than ..% of the clinic's clients (n = ..)" or "too
// few clients for norms (n)" when the test is compared with the clinic.
QStringList standingLines(const TestStanding& standing);

// Reads the test's standing and states it; empty on a database failure, with the reason in *error.
// `baselineTests`: the tests the user marked as the baseline (empty: the series' first three).
std::optional<ProgressChange> readProgressChange(QSqlDatabase db, qint64 testId,
                                                 const std::vector<qint64>& baselineTests = {},
                                                 QString* error = nullptr);

} // namespace kez
