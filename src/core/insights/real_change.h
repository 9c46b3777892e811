#pragma once
// Is a retest's change real, or did the number only move? One client's series of tests of one
// protocol, its typical error (the test-retest noise of this athlete on this protocol), the
// smallest change that noise does not explain (MDC95), the change of a test against the
// series' baseline, and whether the learning effect at the start of the series has flattened.
//
// A series leaves out tests whose protocol was changed on the bench, tests of a testing
// program and tests without an RT Ave, and is ordered by the time of saving, then the test id.
// The figures at a test use the series up to and including that test. Every figure is kept
// unrounded; only the texts (change_texts.h) round.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace kez {

// One test of a series as the figures see it.
struct SeriesPoint {
    qint64 testId = 0;
    qint64 created = 0; // test_CREATION, stored seconds
    double rtAve = 0;   // test_RT_AVE in ms: lower is better
};

// Why a stored test is not part of its client's series.
enum class SeriesExclusion {
    None,
    ProtocolChanged, // test_PROTOCOL_MOD = 1: the protocol was changed on the bench
    ProgramTest,     // batch_UNID <> 0: a test of a testing program
    NoReactionTime,  // test_RT_AVE = 0 (or missing): nothing was struck in time
};

// The first reason that leaves a stored test out of its series (a missing value counts as 0).
SeriesExclusion seriesExclusionOf(const std::optional<qint64>& protocolModified,
                                  const std::optional<qint64>& batchId, const std::optional<double>& rtAve);

// The same rule as a condition on the `tests` columns (of the table or its alias `prefix`), for
// the statements that read series.
QString seriesCondition(const QString& prefix = QString());

inline constexpr int TypicalErrorMinimumTests = 3; // two differences give a standard deviation
inline constexpr int SettledMinimumTests = 6;      // two blocks of three
inline constexpr int DefaultBaselineTests = 3;

// The figures of a series at one of its tests.
struct ChangeFigures {
    qint64 testId = 0;
    qint64 created = 0;
    double rtAve = 0;
    int seriesTests = 0; // the tests of the series up to and including this one

    // Absent with fewer than TypicalErrorMinimumTests tests, as is everything below.
    std::optional<double> typicalErrorMs; // SD (n - 1) of consecutive differences / sqrt 2
    std::optional<double> mdc95Ms;        // 1.96 x sqrt 2 x typical error
    std::optional<double> baselineMs;     // mean RT Ave of the baseline tests
    std::vector<qint64> baselineTestIds;  // the tests the baseline is the mean of
    std::optional<double> changeMs;       // RT Ave - baseline
    std::optional<double> changePercent;  // 100 x change / baseline
    bool real = false;                    // |change| > MDC95
    bool faster = false;                  // change < 0

    // Mean of the last three tests minus the mean of the three before them (from 6 tests on).
    std::optional<double> recentShiftMs;
    bool settled = false; // at least 6 tests and |recent shift| < MDC95

    bool enoughTests() const { return typicalErrorMs.has_value(); }
};

// The series' points in series order: by time of saving, then test id.
void orderSeries(std::vector<SeriesPoint>& series);

// The figures at each test of `series` (ordered here), in series order. The baseline is the mean
// of the first three tests, or of the tests `baselineTestIds` names (taken from anywhere in the
// series; duplicates count once). When a named test is not in the series, the result is empty
// and *missingBaselineTest names it.
std::vector<ChangeFigures> changeAlongSeries(std::vector<SeriesPoint> series,
                                             const std::vector<qint64>& baselineTestIds = {},
                                             qint64* missingBaselineTest = nullptr);

} // namespace kez
