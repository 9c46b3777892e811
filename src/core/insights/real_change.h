#pragma once
// Is a retest's change real, or did the number only move? One client's series of tests of one
// protocol, the typical error of the protocol (the test-retest noise, pooled over every client's
// series, or the client's own when the clinic has too few), the smallest change that noise does
// not explain, the change of a test against the series' baseline, and whether the learning
// effect at the start of the series has flattened.
//
// A series leaves out tests whose protocol was changed on the bench, tests of a testing
// program and tests without an RT Ave, and is ordered by the time of saving, then the test id.
// The figures at a test use the series up to and including that test, and the clinic's series
// as they stood at that test's time of saving. Every figure is kept unrounded; only the texts
// (change_texts.h) round.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kez {

// The spread of consecutive differences pooled over series: every series' differences with
// the series' own mean difference taken off, so a steady learning trend is no noise.
// s² = sumSquares / df, TE = s / √2.
struct PooledVariation {
    double sumSquares = 0; // Σ over the series of Σ (d - mean d of the series)²
    qint64 df = 0;         // Σ (n - 2): the degrees of freedom
    qint64 pairs = 0;      // Σ (n - 1): the consecutive differences behind it

    bool operator==(const PooledVariation&) const = default;
};

// One test of a series as the figures see it.
struct SeriesPoint {
    qint64 testId = 0;
    qint64 created = 0; // test_CREATION, stored seconds
    double rtAve = 0;   // test_RT_AVE in ms: lower is better
    // The protocol's variation over every client's series of at least 3 tests saved up to this
    // test's time of saving (this test included); absent when it was not read.
    std::optional<PooledVariation> clinic;
};

// Builds a protocol's pooled variation test by test in the order of saving, as the database
// statement (change_reader.h) does: a series counts from its third test on. Simulations use it
// in place of a database.
class PooledVariationBuilder {
public:
    // The client's next test of the protocol.
    void add(qint64 clientId, double rtAve);
    const PooledVariation& variation() const { return m_variation; }

private:
    struct Series {
        qint64 tests = 0;
        double first = 0;
        double last = 0;
        double squares = 0; // Σ d²
        // Σ (d - mean d)² = Σ d² - (Σ d)² / (n - 1), where Σ d = last - first; 0 before the
        // third test.
        double spread() const;
    };
    std::unordered_map<qint64, Series> m_series;
    PooledVariation m_variation;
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

inline constexpr int TypicalErrorMinimumTests = 3; // a series' own error needs two differences
inline constexpr qint64 PooledMinimumDf = 10;      // the clinic's error needs this many df
inline constexpr int SettledMinimumTests = 6;      // two blocks of three
inline constexpr int DefaultBaselineTests = 3;

// Where the typical error of a figure comes from.
enum class TypicalErrorSource {
    Clinic, // pooled over the protocol's series (df >= PooledMinimumDf)
    Client, // the client's own series (df = n - 2)
};

// The figures of a series at one of its tests.
struct ChangeFigures {
    qint64 testId = 0;
    qint64 created = 0;
    double rtAve = 0;
    int seriesTests = 0; // the tests of the series up to and including this one

    // Absent without a typical error (neither the clinic's nor the client's own) or, for the
    // series' first three tests, a baseline; so is everything below but the settling.
    std::optional<double> typicalErrorMs; // s / √2 of the source's differences
    std::optional<TypicalErrorSource> typicalErrorSource;
    std::optional<qint64> degreesOfFreedom; // of the typical error
    qint64 typicalErrorPairs = 0;           // Clinic: the differences pooled; Client: 0
    // The smallest real change of this comparison: t(0.975, df) x TE x √(1 + 1/k), k the
    // baseline's tests. mdc95Ms holds the same value (its former name).
    std::optional<double> thresholdMs;
    std::optional<double> mdc95Ms;
    std::optional<double> baselineMs;    // mean RT Ave of the baseline tests
    std::vector<qint64> baselineTestIds; // the tests the baseline is the mean of
    std::optional<double> changeMs;      // RT Ave - baseline
    std::optional<double> changePercent; // 100 x change / baseline
    bool real = false;                   // |change| > threshold
    bool faster = false;                 // change < 0
    // A real change that is faster while the series has not settled: the athlete may still be
    // learning the task, so it reads "faster, possibly still learning", not "real change".
    bool learning = false;

    // Mean of the last three tests minus the mean of the three before them (from 6 tests on).
    std::optional<double> recentShiftMs;
    // At least 6 tests and |recent shift| < t(0.95, df) x TE x √(2/3).
    bool settled = false;

    bool enoughTests() const { return changeMs.has_value(); }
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
