/*
 * Works out the change figures of a client's series of tests. orderSeries sorts the points, and
 * changeAlongSeries then walks them once, keeping a running mean and sum of squared deviations of
 * the consecutive differences. At each test it picks a typical error with typicalErrorAt and
 * derives the threshold, change and settling from it. PooledVariationBuilder keeps a protocol's
 * pooled variation up to date, one Series per client. seriesExclusionOf and seriesCondition state
 * one exclusion rule twice: once for values already read, once as SQL.
 */
#include "insights/real_change.h"

#include "insights/student_t.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kez {

// The differences telescope, so their sum is last - first without storing them. Tests 300, 310,
// 305 give differences 10 and -5, squares 125 and sum 5, so the spread is 125 - 25 / 2 = 112.5:
// the squared deviations from the mean difference 2.5.
double PooledVariationBuilder::Series::spread() const {
    if (tests < TypicalErrorMinimumTests)
        return 0;
    const double sum = last - first;
    return squares - sum * sum / double(tests - 1);
}

// The pooled sum takes only this series' change in spread, so it stays the sum of every series'
// current spread without revisiting the others.
void PooledVariationBuilder::add(qint64 clientId, double rtAve) {
    Series& series = m_series[clientId];
    const double before = series.spread();
    if (series.tests == 0) {
        series.first = rtAve;
    } else {
        const double difference = rtAve - series.last;
        series.squares += difference * difference;
    }
    series.last = rtAve;
    ++series.tests;
    m_variation.sumSquares += series.spread() - before;
    // df and pairs start at the third test, when the first two differences count at once (pairs +=
    // 2); each later test adds one of each.
    if (series.tests == TypicalErrorMinimumTests) {
        m_variation.df += 1;
        m_variation.pairs += 2;
    } else if (series.tests > TypicalErrorMinimumTests) {
        m_variation.df += 1;
        m_variation.pairs += 1;
    }
}

// Checked in this order, so a test with several reasons reports the first.
SeriesExclusion seriesExclusionOf(const std::optional<qint64>& protocolModified,
                                  const std::optional<qint64>& batchId, const std::optional<double>& rtAve) {
    if (protocolModified.value_or(0) == 1)
        return SeriesExclusion::ProtocolChanged;
    if (batchId.value_or(0) != 0)
        return SeriesExclusion::ProgramTest;
    if (rtAve.value_or(0.0) == 0.0)
        return SeriesExclusion::NoReactionTime;
    return SeriesExclusion::None;
}

// A prefix "t" gives columns such as t.test_PROTOCOL_MOD; an empty prefix leaves them bare.
QString seriesCondition(const QString& prefix) {
    const QString p = prefix.isEmpty() ? QString() : prefix + QLatin1Char('.');
    // coalesce: a value the row never got counts as 0, as seriesExclusionOf reads it.
    return QStringLiteral("coalesce(%1test_PROTOCOL_MOD, 0) <> 1 and coalesce(%1batch_UNID, 0) = 0 and "
                          "coalesce(%1test_RT_AVE, 0) <> 0")
        .arg(p);
}

void orderSeries(std::vector<SeriesPoint>& series) {
    // Equal times of saving are broken by the test id, so the order does not depend on the input
    // order.
    std::sort(series.begin(), series.end(), [](const SeriesPoint& a, const SeriesPoint& b) {
        return std::tie(a.created, a.testId) < std::tie(b.created, b.testId);
    });
}

namespace {

// Mean of series[first, first + count); count must be positive and the range inside the series.
double meanOf(const std::vector<SeriesPoint>& series, std::size_t first, std::size_t count) {
    double sum = 0;
    for (std::size_t i = first; i < first + count; ++i)
        sum += series[i].rtAve;
    return sum / double(count);
}

// The typical error a test is judged with: the clinic's when it rests on enough differences,
// else the client's own series up to the test.
struct TypicalError {
    double ms = 0;
    TypicalErrorSource source = TypicalErrorSource::Client;
    qint64 df = 0;
    qint64 pairs = 0;
};

// The clinic's pooled error comes first once its df reaches PooledMinimumDf; below that the
// client's own differences are used, which need three tests. A negative sum of squares left by
// rounding is clamped to 0. Own example: squares 112.5 at three tests give df 1 and TE √(112.5 / 1
// / 2) = 7.5 ms.
std::optional<TypicalError> typicalErrorAt(const SeriesPoint& point, int seriesTests, double ownSquares) {
    if (point.clinic && point.clinic->df >= PooledMinimumDf) {
        const double variance = std::max(0.0, point.clinic->sumSquares) / double(point.clinic->df);
        return TypicalError{std::sqrt(variance / 2), TypicalErrorSource::Clinic, point.clinic->df,
                            point.clinic->pairs};
    }
    if (seriesTests < TypicalErrorMinimumTests)
        return std::nullopt;
    const qint64 df = seriesTests - 2;
    return TypicalError{std::sqrt(std::max(0.0, ownSquares) / double(df) / 2), TypicalErrorSource::Client, df,
                        0};
}

} // namespace

std::vector<ChangeFigures> changeAlongSeries(std::vector<SeriesPoint> series,
                                             const std::vector<qint64>& baselineTestIds,
                                             qint64* missingBaselineTest) {
    orderSeries(series);
    // The baseline's tests, in series order, each once.
    std::vector<qint64> baselineIds;
    std::optional<double> chosenBaseline;
    // Scanning the series rather than the list keeps baselineIds in series order and takes a
    // duplicated id once.
    if (!baselineTestIds.empty()) {
        double sum = 0;
        for (const SeriesPoint& point : series) {
            if (std::find(baselineTestIds.begin(), baselineTestIds.end(), point.testId) !=
                baselineTestIds.end()) {
                baselineIds.push_back(point.testId);
                sum += point.rtAve;
            }
        }
        // Every named id must be in the series; the first one missing empties the whole result.
        for (const qint64 id : baselineTestIds) {
            if (std::find(baselineIds.begin(), baselineIds.end(), id) == baselineIds.end()) {
                if (missingBaselineTest)
                    *missingBaselineTest = id;
                return {};
            }
        }
        chosenBaseline = sum / double(baselineIds.size());
    } else {
        // Default baseline: the first tests up to DefaultBaselineTests; their mean is taken only
        // once three exist.
        for (std::size_t i = 0; i < series.size() && i < std::size_t(DefaultBaselineTests); ++i)
            baselineIds.push_back(series[i].testId);
    }

    std::vector<ChangeFigures> figures;
    figures.reserve(series.size());
    // Welford's running mean and sum of squared deviations of the consecutive differences:
    // every prefix of the series in one pass, without the cancellation of summed squares.
    double differenceMean = 0, differenceSquares = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
        ChangeFigures f;
        f.testId = series[i].testId;
        f.created = series[i].created;
        f.rtAve = series[i].rtAve;
        f.seriesTests = int(i + 1);
        if (i > 0) {
            const double difference = series[i].rtAve - series[i - 1].rtAve;
            // With i tests past the first there are i differences, so the running mean divides by
            // i.
            const double count = double(i); // differences so far
            const double delta = difference - differenceMean;
            differenceMean += delta / count;
            differenceSquares += delta * (difference - differenceMean);
        }
        const std::optional<TypicalError> error = typicalErrorAt(series[i], f.seriesTests, differenceSquares);
        // A named baseline holds from the first test on, even when its tests come later in the
        // series.
        const bool hasBaseline = chosenBaseline || f.seriesTests >= DefaultBaselineTests;
        if (f.seriesTests >= SettledMinimumTests)
            f.recentShiftMs = meanOf(series, i - 2, 3) - meanOf(series, i - 5, 3);
        if (error && f.recentShiftMs) {
            // √(2/3) is the standard error factor of the difference of two means of three tests
            // each, √(1/3 + 1/3).
            const double limit = studentTQuantile(0.95, error->df) * error->ms * std::sqrt(2.0 / 3.0);
            f.settled = std::abs(*f.recentShiftMs) < limit;
        }
        if (error && hasBaseline) {
            f.typicalErrorMs = error->ms;
            f.typicalErrorSource = error->source;
            f.degreesOfFreedom = error->df;
            f.typicalErrorPairs = error->pairs;
            f.baselineMs = chosenBaseline ? *chosenBaseline : meanOf(series, 0, DefaultBaselineTests);
            f.baselineTestIds = baselineIds;
            const double k = double(baselineIds.size());
            // Example: TE 10 ms, df 10 and k 3 give 2.228 × 10 × √(4/3) ≈ 25.7 ms, so a test 30 ms
            // under the baseline is real and faster.
            f.thresholdMs = studentTQuantile(0.975, error->df) * error->ms * std::sqrt(1 + 1 / k);
            f.mdc95Ms = f.thresholdMs;
            f.changeMs = f.rtAve - *f.baselineMs;
            f.changePercent = 100.0 * *f.changeMs / *f.baselineMs;
            f.faster = *f.changeMs < 0;
            f.real = std::abs(*f.changeMs) > *f.thresholdMs;
            f.learning = f.real && f.faster && !f.settled;
        }
        figures.push_back(std::move(f));
    }
    return figures;
}

} // namespace kez
