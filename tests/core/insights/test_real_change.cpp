#include "insights/change_reader.h"
#include "test_main.h"

#include "data/database.h"
#include "data/unix_time.h"
#include "insights/change_json.h"
#include "settings/interface_language.h"

#include "backend_databases.h"
#include "stored_tests.h"

#include <QJsonArray>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <random>

using namespace kez;

namespace {

// Figures within a millionth of a ms: the expected ones are exact expressions worked by hand.
#define COMPARE_NEAR(actual, expected)                                                                       \
    do {                                                                                                     \
        const double kezActual = (actual);                                                                   \
        const double kezExpected = (expected);                                                               \
        QVERIFY2(std::abs(kezActual - kezExpected) < 1e-6,                                                   \
                 qPrintable(QStringLiteral("%1 is %2, expected %3")                                          \
                                .arg(QLatin1String(#actual))                                                 \
                                .arg(kezActual, 0, 'g', 17)                                                  \
                                .arg(kezExpected, 0, 'g', 17)));                                             \
    } while (false)

// A series of RT Aves, test ids 1.., one day apart.
std::vector<SeriesPoint> seriesOf(const std::vector<double>& rtAves) {
    std::vector<SeriesPoint> series;
    for (std::size_t i = 0; i < rtAves.size(); ++i)
        series.push_back({qint64(i + 1), 1700000000 + qint64(i) * 86400, rtAves[i], std::nullopt});
    return series;
}

// Other clients' series of the protocol, worked out by hand. Each series' differences with its
// own mean difference taken off: Σ(d - mean d)² = Σ d² - (Σ d)² / (n - 1).
// A: 400 410 395: d +10 -15, Σd² 325, Σd -5: 325 - 25 / 2 = 312.5; df 1, 2 pairs.
// B: 300 310 330 320 340: d 10 20 -10 20, Σd² 1000, Σd 40: 1000 - 1600 / 4 = 600; df 3, 4 pairs.
// C: 500 490 505 495 500 490 500 495: d -10 15 -10 5 -10 10 -5, Σd² 675, Σd -5: 675 - 25 / 7;
//    df 6, 7 pairs.
// D: 350 360: two tests, no series yet.
// Together: Σ = 1583.928571..., df 10, 13 pairs.
const std::vector<std::vector<double>> ClinicABCD{
    {400, 410, 395}, {300, 310, 330, 320, 340}, {500, 490, 505, 495, 500, 490, 500, 495}, {350, 360}};
const std::vector<std::vector<double>> ClinicAB{ClinicABCD[0], ClinicABCD[1]};
const double SpreadABC = 312.5 + 600 + (675 - 25.0 / 7);

// The clinic's tests (clients 101.., one after the other), then `rtAves` as client 1's series;
// each of its tests carries the pooled variation of everything saved up to it, as the database
// statement gives it.
std::vector<SeriesPoint> seriesInClinic(const std::vector<std::vector<double>>& clinic,
                                        const std::vector<double>& rtAves) {
    PooledVariationBuilder pool;
    for (std::size_t c = 0; c < clinic.size(); ++c) {
        for (const double rtAve : clinic[c])
            pool.add(qint64(101 + c), rtAve);
    }
    std::vector<SeriesPoint> series = seriesOf(rtAves);
    for (SeriesPoint& point : series) {
        pool.add(1, point.rtAve);
        point.clinic = pool.variation();
    }
    return series;
}

// What the figures at a series' last test should be. t975 and t95 are the quantiles of
// Student's t at the figures' df, from a printed table.
struct ExpectedChange {
    int seriesTests = 0;
    std::optional<double> typicalError;
    std::optional<TypicalErrorSource> source;
    qint64 df = 0;
    double t975 = 0;
    std::optional<double> baseline;
    int baselineTests = 3;
    bool real = false;
    bool learning = false;
    bool settled = false;
    std::optional<double> recentShift;
};

// The fixtures, worked out by hand. TE = s / √2 with s² the spread of the differences over df;
// the smallest real change t(0.975, df) x TE x √(1 + 1/k); settled when the last three differ
// from the three before by less than t(0.95, df) x TE x √(2/3).
const std::vector<double> NotSettledSix{500, 460, 440, 430, 440, 420};
// Alone: differences -40, -20, -10, +10, -20, mean -16, squares of the deviations 1320, df 4:
// TE = sqrt(1320 / 4 / 2) = sqrt 165 = 12.85; smallest real change 2.776445 x 12.85 x 1.1547 =
// 41.18. Baseline 1400 / 3 = 466.67; 420 - 466.67 = -46.67: real, faster. Last three 430 against
// 466.67: shift -36.67, above 2.131847 x 12.85 x 0.8165 = 22.36: not settled, so still learning.
const ExpectedChange NotSettledSixAtLast{
    6,     std::sqrt(165.0), TypicalErrorSource::Client, 4, 2.776445, 1400.0 / 3, 3, true, true,
    false, 430 - 1400.0 / 3};
const std::vector<double> SettledSix{500, 440, 450, 430, 445, 435};
// Alone: differences -60, +10, -20, +15, -10, mean -13, squares 3580, df 4: TE = sqrt(447.5) =
// 21.15, smallest real change 67.82. Baseline 463.33; 435 - 463.33 = -28.33: within normal
// variation. Shift 436.67 - 463.33 = -26.67, under 2.131847 x 21.15 x 0.8165 = 36.82: settled.
const ExpectedChange SettledSixAtLast{
    6,    std::sqrt(447.5),       TypicalErrorSource::Client, 4, 2.776445, 1390.0 / 3, 3, false, false,
    true, 1310.0 / 3 - 1390.0 / 3};
// Alone: differences -20, +10: squares 450, df 1, TE 15. Baseline 390 = the test itself.
const std::vector<double> Three{400, 380, 390};
const ExpectedChange ThreeAtLast{3, 15.0, TypicalErrorSource::Client, 1, 12.706205, 390.0};
const std::vector<double> Two{400, 380};
const ExpectedChange TwoAtLast{2};
// A and B pool df 1 + 3 with the series' own 4: 8, under 10. The client's own error is used.
// A steady trend, 400 390 380, with A, B and C: its differences have no spread about their mean
// (0 added, df 11): TE = sqrt(1583.93 / 11 / 2) = 8.485, smallest real change 2.200985 x 8.485 x
// 1.1547 = 21.57. 380 against 390 is -10: within normal variation (alone its TE would be 0).
const std::vector<double> Trend{400, 390, 380};
const ExpectedChange TrendInClinicAtLast{
    3, std::sqrt(SpreadABC / 11 / 2), TypicalErrorSource::Clinic, 11, 2.200985, 390.0};
// 400 398 402 300 with A, B and C: d -2 4 -102, Σd² 10424, Σd -100: 10424 - 10000 / 3 added, df
// 12: TE = sqrt((1583.93 + 7090.67) / 12 / 2) = 19.01, smallest real change 2.178813 x 19.01 x
// 1.1547 = 47.83. 300 against 400: -100, real; faster before the series could settle: learning.
const std::vector<double> Drop{400, 398, 402, 300};
const ExpectedChange DropInClinicAtLast{4,
                                        std::sqrt((SpreadABC + 10424 - 10000.0 / 3) / 12 / 2),
                                        TypicalErrorSource::Clinic,
                                        12,
                                        2.178813,
                                        400.0,
                                        3,
                                        true,
                                        true};
// Settling at its border, with A, B and C: 400 400 400 then three at 400 + s. d 0 0 s 0 0: Σd² s²,
// Σd s: 0.8 s² added, df 14. s = 11: TE = sqrt((1583.93 + 96.8) / 14 / 2) = 7.748, limit
// 1.761310 x 7.748 x 0.8165 = 11.14: settled. s = 12: TE = sqrt((1583.93 + 115.2) / 28) = 7.790,
// limit 11.20: not settled. Either change (11 or 12 against 400) is under 2.144787 x TE x 1.1547.
const std::vector<double> Settles{400, 400, 400, 411, 411, 411};
const ExpectedChange SettlesAtLast{6,
                                   std::sqrt((SpreadABC + 96.8) / 28),
                                   TypicalErrorSource::Clinic,
                                   14,
                                   2.144787,
                                   400.0,
                                   3,
                                   false,
                                   false,
                                   true,
                                   11.0};
const std::vector<double> MissesSettling{400, 400, 400, 412, 412, 412};
const ExpectedChange MissesSettlingAtLast{6,
                                          std::sqrt((SpreadABC + 115.2) / 28),
                                          TypicalErrorSource::Clinic,
                                          14,
                                          2.144787,
                                          400.0,
                                          3,
                                          false,
                                          false,
                                          false,
                                          12.0};

void checkFigures(const ChangeFigures& f, const ExpectedChange& e) {
    QCOMPARE(f.seriesTests, e.seriesTests);
    QCOMPARE(f.typicalErrorMs.has_value(), e.typicalError.has_value());
    QCOMPARE(f.changeMs.has_value(), e.baseline.has_value());
    if (e.typicalError) {
        COMPARE_NEAR(*f.typicalErrorMs, *e.typicalError);
        QCOMPARE(f.typicalErrorSource, e.source);
        QCOMPARE(f.degreesOfFreedom, std::optional<qint64>(e.df));
        // The quantile from the table has six decimals.
        const double threshold = e.t975 * *e.typicalError * std::sqrt(1 + 1.0 / e.baselineTests);
        QVERIFY2(std::abs(*f.thresholdMs - threshold) < 1e-5 * threshold,
                 qPrintable(QStringLiteral("threshold %1, expected %2").arg(*f.thresholdMs).arg(threshold)));
        QCOMPARE(f.mdc95Ms, f.thresholdMs);
        COMPARE_NEAR(*f.baselineMs, *e.baseline);
        QCOMPARE(int(f.baselineTestIds.size()), e.baselineTests);
        COMPARE_NEAR(*f.changeMs, f.rtAve - *e.baseline);
        COMPARE_NEAR(*f.changePercent, 100 * (f.rtAve - *e.baseline) / *e.baseline);
        QCOMPARE(f.faster, f.rtAve < *e.baseline);
    } else {
        QVERIFY(!f.thresholdMs && !f.changePercent && !f.faster && !f.typicalErrorSource);
    }
    QCOMPARE(f.real, e.real);
    QCOMPARE(f.learning, e.learning);
    QCOMPARE(f.settled, e.settled);
    QCOMPARE(f.recentShiftMs.has_value(), e.recentShift.has_value());
    if (e.recentShift)
        COMPARE_NEAR(*f.recentShiftMs, *e.recentShift);
}

// Twenty clients' values on one protocol, ascending:
// 300 310 320 320 330 340 350 360 370 380 390 400 410 420 430 440 450 460 470 480.
// The first 320 is the median of a client's two tests 310 and 330 (an even count); 340 the
// median of 300, 350, 340. Type 7 with n = 20: h = 19p; P10 h = 1.9: 310 + 0.9 x 10 = 319;
// P25 h = 4.75: 330 + 0.75 x 10 = 337.5; P50 h = 9.5: (380 + 390) / 2 = 385; P75 h = 14.25:
// 430 + 0.25 x 10 = 432.5; P90 h = 17.1: 460 + 0.1 x 10 = 461.
std::vector<std::vector<double>> twentyClients() {
    std::vector<std::vector<double>> clients{{300}, {310}, {310, 330}, {320}, {330}, {300, 350, 340}};
    for (int value = 350; value <= 480; value += 10)
        clients.push_back({double(value)});
    return clients;
}
const std::vector<double> TwentyPercentiles{319, 337.5, 385, 432.5, 461};

std::vector<NormTest> normTestsOf(const std::vector<std::vector<double>>& clients) {
    std::vector<NormTest> tests;
    for (std::size_t c = 0; c < clients.size(); ++c) {
        for (const double rtAve : clients[c])
            tests.push_back({qint64(c + 10), 1700000000, rtAve, 1, std::nullopt});
    }
    return tests;
}

// Three clients for the filters. The birth dates carry the date picker's time of day; an age is
// whole years between the dates alone.
qint64 at(int year, int month, int day, int hour = 0, int minute = 30) {
    return ToUnixSeconds(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}
struct FilterClient {
    int gender;
    std::optional<qint64> birth;
    std::vector<std::pair<qint64, double>> tests; // (test_CREATION, RT Ave)
};
const std::vector<FilterClient> FilterClients{
    // Female, born 15 June 2000: 19 the day before her birthday (300), 20 on it (400).
    {0, at(2000, 6, 15, 1, 56), {{at(2020, 6, 14), 300}, {at(2020, 6, 15), 400}}},
    // Male, born before 1970 (negative stored seconds): 54 at his test.
    {1, at(1965, 3, 1, 1, 56), {{at(2020, 1, 1), 500}}},
    // Female without a birth date.
    {0, std::nullopt, {{at(2020, 1, 1), 600}}},
};

void addFilterCases() {
    QTest::addColumn<NormFilter>("filter");
    QTest::addColumn<std::vector<double>>("values");
    // No filter: client 1's median (300 + 400) / 2 = 350, 500, 600.
    QTest::newRow("no filter") << NormFilter{} << std::vector<double>{350, 500, 600};
    QTest::newRow("women") << NormFilter{0, {}, {}} << std::vector<double>{350, 600};
    QTest::newRow("men") << NormFilter{1, {}, {}} << std::vector<double>{500};
    // Ages leave out the client without a birth date, and client 1's test at 19.
    QTest::newRow("age 20-60") << NormFilter{{}, 20, 60} << std::vector<double>{400, 500};
    QTest::newRow("age 19-19") << NormFilter{{}, 19, 19} << std::vector<double>{300};
    QTest::newRow("women 20-60") << NormFilter{0, 20, 60} << std::vector<double>{400};
    QTest::newRow("age 55-99") << NormFilter{{}, 55, 99} << std::vector<double>{};
}

} // namespace

Q_DECLARE_METATYPE(NormFilter)
Q_DECLARE_METATYPE(ExpectedChange)
Q_DECLARE_METATYPE(SeriesPoint)

class TestRealChange : public QObject {
    Q_OBJECT

    testing::BackendDatabases m_databases;

private slots:
    // Each series' differences count about its own mean difference; a series counts from its
    // third test; series of two tests add nothing.
    void pooledVariationOfThreeSeries() {
        PooledVariationBuilder pool;
        for (const double rtAve : ClinicABCD[0])
            pool.add(1, rtAve);
        QCOMPARE(pool.variation().df, 1);
        QCOMPARE(pool.variation().pairs, 2);
        COMPARE_NEAR(pool.variation().sumSquares, 312.5);
        for (std::size_t c = 1; c < ClinicABCD.size(); ++c) {
            for (const double rtAve : ClinicABCD[c])
                pool.add(qint64(c + 1), rtAve);
        }
        COMPARE_NEAR(pool.variation().sumSquares, SpreadABC);
        QCOMPARE(pool.variation().df, 10);
        QCOMPARE(pool.variation().pairs, 13);
    }

    void figuresAtTheSeriesLastTest_data() {
        QTest::addColumn<std::vector<SeriesPoint>>("series");
        QTest::addColumn<ExpectedChange>("expected");
        QTest::newRow("own: 2 tests, not enough") << seriesOf(Two) << TwoAtLast;
        QTest::newRow("own: 3 tests, df 1") << seriesOf(Three) << ThreeAtLast;
        QTest::newRow("own: real but still learning") << seriesOf(NotSettledSix) << NotSettledSixAtLast;
        QTest::newRow("own: settled") << seriesOf(SettledSix) << SettledSixAtLast;
        QTest::newRow("clinic under df 10: own")
            << seriesInClinic(ClinicAB, NotSettledSix) << NotSettledSixAtLast;
        QTest::newRow("clinic: a trend is no change")
            << seriesInClinic(ClinicABCD, Trend) << TrendInClinicAtLast;
        QTest::newRow("clinic: a drop of 100 ms is real")
            << seriesInClinic(ClinicABCD, Drop) << DropInClinicAtLast;
        QTest::newRow("clinic: settled at the border")
            << seriesInClinic(ClinicABCD, Settles) << SettlesAtLast;
        QTest::newRow("clinic: just not settled")
            << seriesInClinic(ClinicABCD, MissesSettling) << MissesSettlingAtLast;
    }
    void figuresAtTheSeriesLastTest() {
        QFETCH(std::vector<SeriesPoint>, series);
        QFETCH(ExpectedChange, expected);
        const auto figures = changeAlongSeries(series);
        QCOMPARE(figures.size(), series.size());
        checkFigures(figures.back(), expected);
    }

    // Before the series' third test there is no baseline of three, even with the clinic's error.
    void noBaselineBeforeTheThirdTest() {
        const auto figures = changeAlongSeries(seriesInClinic(ClinicABCD, Drop));
        QVERIFY(!figures[1].enoughTests());
        QVERIFY(figures[2].enoughTests());
        QCOMPARE(figures[2].typicalErrorSource, std::optional(TypicalErrorSource::Clinic));
    }

    // The baseline of k tests: the threshold grows with √(1 + 1/k) under one typical error.
    void thresholdFollowsTheBaselineTests_data() {
        QTest::addColumn<std::vector<qint64>>("baseline");
        QTest::addColumn<double>("mean");
        QTest::newRow("1 test") << std::vector<qint64>{1} << 500.0;
        QTest::newRow("3 tests") << std::vector<qint64>{1, 2, 3} << 1400.0 / 3;
        QTest::newRow("5 tests") << std::vector<qint64>{1, 2, 3, 4, 5} << 2270.0 / 5;
    }
    void thresholdFollowsTheBaselineTests() {
        QFETCH(std::vector<qint64>, baseline);
        QFETCH(double, mean);
        // NotSettledSix with A, B and C: its own spread 1320 added, df 14.
        const auto figures = changeAlongSeries(seriesInClinic(ClinicABCD, NotSettledSix), baseline);
        const ChangeFigures& last = figures.back();
        const double te = std::sqrt((SpreadABC + 1320) / 14 / 2);
        const double k = double(baseline.size());
        COMPARE_NEAR(*last.typicalErrorMs, te);
        QVERIFY(std::abs(*last.thresholdMs - 2.144787 * te * std::sqrt(1 + 1 / k)) <
                1e-5 * *last.thresholdMs);
        COMPARE_NEAR(*last.baselineMs, mean);
    }

    // Each test's figures use the series up to it; the series is ordered by time, then id.
    void eachTestSeesOnlyTheSeriesUpToIt() {
        std::vector<SeriesPoint> series = seriesOf(NotSettledSix);
        // Saved in another order: the first test last, the second at the same second as the
        // third but with the higher id, which puts it after the third.
        std::swap(series[0], series[5]);
        series[1].created = series[2].created;
        series[1].testId = 9;
        const auto figures = changeAlongSeries(series);
        QList<qint64> order;
        for (const ChangeFigures& f : figures)
            order << f.testId;
        QCOMPARE(order, (QList<qint64>{1, 3, 9, 4, 5, 6}));
        // At the third test (500, 440, 460): differences -60, +20, mean -20, deviations -40, 40,
        // variance 3200, TE = 40, df 1; baseline 466.67; 460 - 466.67 = -6.67, not real.
        checkFigures(figures[2], {3, 40.0, TypicalErrorSource::Client, 1, 12.706205, 1400.0 / 3});
        QVERIFY(!figures[1].enoughTests());
    }

    // A baseline of chosen tests: their mean, wherever they stand in the series.
    void chosenBaseline() {
        const auto figures = changeAlongSeries(seriesOf(NotSettledSix), {5, 4, 5});
        QCOMPARE(figures.back().baselineTestIds, (std::vector<qint64>{4, 5}));
        // (430 + 440) / 2 = 435; 420 - 435 = -15 ms, under 2.776445 x √165 x √1.5 = 43.7.
        checkFigures(figures.back(), {6, std::sqrt(165.0), TypicalErrorSource::Client, 4, 2.776445, 435.0, 2,
                                      false, false, false, 430 - 1400.0 / 3});
        // With a chosen baseline the first tests have figures too.
        QVERIFY(figures.front().enoughTests() == false); // one test: no error of its own
        QVERIFY(changeAlongSeries(seriesInClinic(ClinicABCD, NotSettledSix), {4}).front().enoughTests());

        qint64 missing = 0;
        QVERIFY(changeAlongSeries(seriesOf(NotSettledSix), {4, 77}, &missing).empty());
        QCOMPARE(missing, 77);
    }

    void seriesLeavesOutChangedProgramAndEmptyTests_data() {
        QTest::addColumn<std::optional<qint64>>("modified");
        QTest::addColumn<std::optional<qint64>>("batch");
        QTest::addColumn<std::optional<double>>("rtAve");
        QTest::addColumn<SeriesExclusion>("expected");
        using N = std::optional<qint64>;
        QTest::newRow("counted") << N(0) << N(0) << std::optional<double>(350) << SeriesExclusion::None;
        QTest::newRow("never-set columns")
            << N() << N() << std::optional<double>(350) << SeriesExclusion::None;
        QTest::newRow("changed on the bench")
            << N(1) << N(0) << std::optional<double>(350) << SeriesExclusion::ProtocolChanged;
        QTest::newRow("testing program")
            << N(0) << N(4) << std::optional<double>(350) << SeriesExclusion::ProgramTest;
        QTest::newRow("RT Ave 0") << N(0) << N(0) << std::optional<double>(0)
                                  << SeriesExclusion::NoReactionTime;
        QTest::newRow("no RT Ave") << N(0) << N(0) << std::optional<double>()
                                   << SeriesExclusion::NoReactionTime;
    }
    void seriesLeavesOutChangedProgramAndEmptyTests() {
        QFETCH(std::optional<qint64>, modified);
        QFETCH(std::optional<qint64>, batch);
        QFETCH(std::optional<double>, rtAve);
        QFETCH(SeriesExclusion, expected);
        QCOMPARE(seriesExclusionOf(modified, batch, rtAve), expected);
    }

    void normsOfTwentyAndNineteenClients() {
        const auto twenty = twentyClients();
        const ClinicNorms norms = clinicNorms(normTestsOf(twenty));
        QCOMPARE(norms.clients(), 20);
        QCOMPARE(norms.clientValues[2], 320.0); // the client of two tests
        QCOMPARE(norms.clientValues[5], 340.0); // the client of three
        for (std::size_t i = 0; i < TwentyPercentiles.size(); ++i)
            COMPARE_NEAR(*norms.percentile(NormPercentiles[i]), TwentyPercentiles[i]);
        // Faster than: (values greater + half those equal) / 20. 320 ties two clients:
        // (16 + 1) / 20 = 85 %; 480 is the slowest value: (0 + 0.5) / 20 = 2.5 %; 335 lies between
        // values: 15 greater, 75 %; 299 is faster than all.
        COMPARE_NEAR(*norms.fasterThanPercent(320), 85);
        COMPARE_NEAR(*norms.fasterThanPercent(480), 2.5);
        COMPARE_NEAR(*norms.fasterThanPercent(335), 75);
        COMPARE_NEAR(*norms.fasterThanPercent(299), 100);

        auto nineteen = twenty;
        nineteen.pop_back();
        const ClinicNorms tooFew = clinicNorms(normTestsOf(nineteen));
        QCOMPARE(tooFew.clients(), 19);
        QVERIFY(!tooFew.percentile(0.5));
        QVERIFY(!tooFew.fasterThanPercent(320));
    }

    void normFilters_data() { addFilterCases(); }
    void normFilters() {
        QFETCH(NormFilter, filter);
        QFETCH(std::vector<double>, values);
        std::vector<NormTest> tests;
        for (std::size_t c = 0; c < FilterClients.size(); ++c) {
            for (const auto& [created, rtAve] : FilterClients[c].tests)
                tests.push_back(
                    {qint64(c + 1), created, rtAve, FilterClients[c].gender, FilterClients[c].birth});
        }
        QCOMPARE(clinicNorms(tests, filter).clientValues, values);
    }

    void ageInWholeYears_data() {
        QTest::addColumn<qint64>("birth");
        QTest::addColumn<qint64>("test");
        QTest::addColumn<int>("age");
        QTest::newRow("the day before the birthday") << at(2000, 6, 15, 23) << at(2020, 6, 14, 23) << 19;
        QTest::newRow("on the birthday, earlier in the day")
            << at(2000, 6, 15, 23) << at(2020, 6, 15, 0) << 20;
        QTest::newRow("29 February, on 28 February") << at(2004, 2, 29) << at(2021, 2, 28) << 16;
        QTest::newRow("29 February, on 1 March") << at(2004, 2, 29) << at(2021, 3, 1) << 17;
        QTest::newRow("born before 1970") << at(1950, 12, 31) << at(2020, 12, 30) << 69;
    }
    void ageInWholeYears() {
        QFETCH(qint64, birth);
        QFETCH(qint64, test);
        QFETCH(int, age);
        QCOMPARE(ageAtTest(birth, test), age);
    }

    // A client's standing: its own median over the series (the mean of the two middle values for
    // an even count) among the other clients' medians, its own value left out of them.
    void standingAmongTheOtherClients() {
        // The twenty clients and client 99, whose tests 380 385 395 420 have the median 390, the
        // value of one other client. Greater: 400 .. 480, nine; equal: one. (9 + 0.5) / 20.
        std::vector<NormTest> tests = normTestsOf(twentyClients());
        const std::vector<double> own{380, 420, 385, 395};
        for (const double rtAve : own)
            tests.push_back({99, 1700000000, rtAve, 1, std::nullopt});
        const ClinicNorms norms = clinicNorms(tests);
        QCOMPARE(norms.clients(), 21);
        const ClientStanding standing = clientStanding(norms, 99, own);
        QCOMPARE(standing.medianMs, 390.0);
        QCOMPARE(standing.tests, 4);
        QCOMPARE(standing.otherClients, 20);
        COMPARE_NEAR(*standing.fasterThanPercent, 47.5);
        // A tie of a value that is itself a tie: 320 is two clients' value, (16 + 1) / 20.
        COMPARE_NEAR(*clientStanding(norms, 99, {320}).fasterThanPercent, 85);

        // Twenty clients with this one are nineteen others: too few.
        auto nineteen = twentyClients();
        nineteen.pop_back();
        std::vector<NormTest> fewer = normTestsOf(nineteen);
        fewer.push_back({99, 1700000000, 390, 1, std::nullopt});
        const ClinicNorms twenty = clinicNorms(fewer);
        QVERIFY(twenty.enoughClients());
        const ClientStanding tooFew = clientStanding(twenty, 99, {390});
        QCOMPARE(tooFew.otherClients, 19);
        QVERIFY(!tooFew.fasterThanPercent);
    }

    // What the windows show, in English; every comparison with the unrounded figures.
    void textsForRealAndNotRealChange() {
        InterfaceTranslation english;
        QVERIFY(english.install(InterfaceLanguage::English));
        const ChangeTexts drop = changeTexts(changeAlongSeries(seriesInClinic(ClinicABCD, Drop)).back());
        QCOMPARE(drop.change, QStringLiteral("Change against the baseline: faster by 100 ms (-25.0 %)"));
        QCOMPARE(drop.verdict, QStringLiteral("faster, possibly still learning"));
        QCOMPARE(drop.baseline, QStringLiteral("Baseline: 400 ms (mean of tests 1, 2, 3)"));
        // 400 -/+ 47.83; 13 pairs of A, B, C and the series' own 3.
        QCOMPARE(drop.band, QStringLiteral("Normal variation: 352 to 448 ms"));
        QCOMPARE(drop.noise,
                 QStringLiteral("Typical error: 19 ms from 16 pairs of this clinic's tests (df 12); "
                                "smallest real change: 48 ms"));
        QCOMPARE(drop.settling, QStringLiteral("The baseline is still moving"));

        // Once settled, a faster change beyond the threshold is real: 380 after a settled 400s.
        const ChangeTexts real = changeTexts(
            changeAlongSeries(seriesInClinic(ClinicABCD, {400, 400, 400, 400, 400, 400, 370})).back());
        QCOMPARE(real.summary,
                 QStringLiteral("Change against the baseline: faster by 30 ms (-7.5 %): real change"));

        const ChangeTexts within = changeTexts(changeAlongSeries(seriesOf(SettledSix)).back());
        QCOMPARE(
            within.summary,
            QStringLiteral("Change against the baseline: faster by 28 ms (-6.1 %): within normal variation"));
        QCOMPARE(within.noise,
                 QStringLiteral(
                     "Typical error: 21 ms from this client's 6 tests (df 4); smallest real change: 68 ms"));
        QCOMPARE(within.settling, QStringLiteral("The baseline has settled"));

        // A slower change in words, with its percent; a change under half a ms is none.
        const ChangeTexts slower = changeTexts(changeAlongSeries(seriesOf({400, 380, 390, 450})).back());
        QCOMPARE(slower.change, QStringLiteral("Change against the baseline: slower by 60 ms (+15.4 %)"));
        QCOMPARE(changeInWords(-0.4, -0.1), QStringLiteral("no change (0 ms)"));
        QCOMPARE(changeInWords(12.4), QStringLiteral("slower by 12 ms"));

        const ChangeTexts two = changeTexts(changeAlongSeries(seriesOf(Two)).back());
        QCOMPARE(two.summary, QStringLiteral("not enough tests (2)"));
        QVERIFY(two.change.isEmpty() && two.noise.isEmpty());

        // The client's standing, and the test alone beside it: 320 among all 21: (17 + 1) / 21.
        std::vector<NormTest> tests = normTestsOf(twentyClients());
        tests.push_back({99, 1700000000, 390, 1, std::nullopt});
        tests.push_back({99, 1700000000, 390, 1, std::nullopt});
        const ClinicNorms norms = clinicNorms(tests);
        const NormTexts texts = normTexts(norms, 320.0, clientStanding(norms, 99, {390, 390}));
        QCOMPARE(texts.fasterThan, QStringLiteral("Faster than 47.5 % of the clinic's 20 other clients (this "
                                                  "client's median 390 ms over 2 tests)"));
        QCOMPARE(texts.testAlone,
                 QStringLiteral("This test alone: faster than 85.7 % of the clinic's clients (n = 21)"));
        auto nineteen = twentyClients();
        nineteen.pop_back();
        const NormTexts tooFew = normTexts(clinicNorms(normTestsOf(nineteen)), 320.0);
        QCOMPARE(tooFew.testAlone, QStringLiteral("too few clients for norms (19)"));
        QCOMPARE(tooFew.percentiles, QStringLiteral("too few clients for norms (19)"));
        QVERIFY(tooFew.fasterThan.isEmpty());
    }

    // The database statement's pooled variation is the builder's at every test, tests saved in
    // the same second counting together; checked on random series below.
    void pooledStatementMatchesTheRule_data() { testing::addBackendRows(); }
    void pooledStatementMatchesTheRule();

    void storedFiguresOnBothBackends_data() { testing::addBackendRows(); }
    void storedFiguresOnBothBackends();
};

namespace {

qint64 addClientWith(const QSqlDatabase& db, int gender, const std::optional<qint64>& birth) {
    const QString none = QStringLiteral("");
    return testing::insertRow(db, QStringLiteral("clients"), QStringLiteral("client_UNID"),
                              {0, gender, QStringLiteral("Test"), QStringLiteral("Client"),
                               birth ? QVariant(*birth) : QVariant(QMetaType::fromType<qint64>()), 2, 0, 0, 0,
                               none, none, none, none, none, none, none, 0});
}

qint64 store(const QSqlDatabase& db, qint64 client, qint64 protocol, qint64 created, int rtAve,
             bool modified = false, int batch = 0) {
    testing::StoredTestRow row;
    row.clientId = client;
    row.protocolId = protocol;
    row.creation = created;
    row.rtAve = rtAve;
    row.protocolModified = modified;
    row.batchId = batch;
    return testing::addStoredTest(db, row);
}

} // namespace

// The same fixtures stored in a database: the reader gives the figures worked out above.
void TestRealChange::storedFiguresOnBothBackends() {
    QFETCH(testing::Backend, backend);
    KEZ_REQUIRE_BACKEND(m_databases, backend);
    const auto installed = m_databases.make(backend);
    QVERIFY2(installed->isValid(), qPrintable(installed->error()));
    const QString connection = QStringLiteral("real-change-test");
    QString error;
    QVERIFY2(openDatabase(connection, installed->databaseFile(), &error).isOpen(), qPrintable(error));
    InterfaceTranslation english;
    QVERIFY(english.install(InterfaceLanguage::English));
    {
        const QSqlDatabase db = QSqlDatabase::database(connection, false);
        const ChangeReader reader(db);
        // Protocol 8, client A: the six tests that have not settled, saved last-first, among
        // tests the series leaves out and tests of another protocol and another client.
        const qint64 a = addClientWith(db, 1, at(1990, 1, 1));
        const qint64 day = 86400;
        std::vector<qint64> ids(6);
        for (int i = 5; i >= 0; --i)
            ids[i] = store(db, a, 8, 1700000000 + i * day, int(NotSettledSix[i]));
        const qint64 modified = store(db, a, 8, 1700000000 + 2 * day + 1, 100, true);
        const qint64 program = store(db, a, 8, 1700000000 + 3 * day + 1, 100, false, 4);
        const qint64 empty = store(db, a, 8, 1700000000 + 4 * day + 1, 0);
        store(db, a, 9, 1700000000 + 4 * day + 2, 100);
        const qint64 other = store(db, addClientWith(db, 0, std::nullopt), 8, 1700000000, 900);
        QVERIFY(ids[0] && modified && program && empty && other);

        const auto series = reader.series(a, 8, {}, &error);
        QVERIFY2(series, qPrintable(error));
        QCOMPARE(series->tests.size(), std::size_t(6));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(series->tests[i].testId, ids[i]);
        checkFigures(*series->last(), NotSettledSixAtLast);
        QVERIFY(!reader.series(a, 8, {modified}, &error));
        QVERIFY2(error.contains(QStringLiteral("Test %1 is not in the series").arg(modified)),
                 qPrintable(error));

        // One call for a test: its change, its clinic (two clients: too few) and the texts.
        const auto standing = reader.standing(ids[5], {}, &error);
        QVERIFY2(standing && standing->found, qPrintable(error));
        QCOMPARE(standing->clientId, a);
        checkFigures(*standing->change, NotSettledSixAtLast);
        QCOMPARE(standing->norms.clientValues, (std::vector<double>{440, 900})); // 420 430 [440 440] 460 500
        QVERIFY(!standing->fasterThanPercent);
        QCOMPARE(standing->client->medianMs, 440.0);
        QCOMPARE(standing->client->otherClients, 1);
        QCOMPARE(standing->changeTexts.verdict, QStringLiteral("faster, possibly still learning"));
        QCOMPARE(standing->normTexts.fasterThan, QStringLiteral("too few other clients to compare with (1)"));
        QCOMPARE(standing->normTexts.testAlone, QStringLiteral("too few clients for norms (2)"));
        const QJsonObject json = standingJson(*standing);
        QCOMPARE(json.value("series_tests").toInt(), 6);
        QCOMPARE(json.value("baseline_tests").toArray().size(), 3);
        QCOMPARE(json.value("real").toBool(), true);
        QCOMPARE(json.value("learning").toBool(), true);
        QCOMPARE(json.value("te_source").toString(), QStringLiteral("client"));
        QCOMPARE(json.value("df").toInt(), 4);
        COMPARE_NEAR(json.value("threshold_ms").toDouble(), *standing->change->thresholdMs);
        COMPARE_NEAR(json.value("mdc95_ms").toDouble(), *standing->change->thresholdMs);
        QCOMPARE(json.value("clinic").toObject().value("clients").toInt(), 2);
        QVERIFY(json.value("clinic").toObject().value("faster_than_percent").isNull());
        QCOMPARE(json.value("clinic").toObject().value("client_median_ms").toDouble(), 440.0);
        QVERIFY(json.value("clinic").toObject().value("client_faster_than_percent").isNull());

        // Protocol 20: the clinic's series A, B, C and D, then the drop of 100 ms, then the trend.
        // The drop is judged with A, B and C and its own series (df 12), the trend with the drop
        // too: its own spread 0 added, df 13, TE = sqrt((1583.93 + 7090.67) / 13 / 2).
        qint64 saved = 1710000000;
        for (const auto& values : ClinicABCD) {
            const qint64 client = addClientWith(db, 1, std::nullopt);
            for (const double value : values)
                QVERIFY(store(db, client, 20, saved += 3600, int(value)));
        }
        const qint64 drop = addClientWith(db, 1, std::nullopt);
        for (const double value : Drop)
            QVERIFY(store(db, drop, 20, saved += 3600, int(value)));
        const qint64 trend = addClientWith(db, 1, std::nullopt);
        for (const double value : Trend)
            QVERIFY(store(db, trend, 20, saved += 3600, int(value)));
        const auto dropSeries = reader.series(drop, 20, {}, &error);
        QVERIFY2(dropSeries, qPrintable(error));
        checkFigures(*dropSeries->last(), DropInClinicAtLast);
        QCOMPARE(dropSeries->last()->typicalErrorPairs, 16);
        const auto trendSeries = reader.series(trend, 20, {}, &error);
        QVERIFY2(trendSeries, qPrintable(error));
        checkFigures(*trendSeries->last(), {3, std::sqrt((SpreadABC + 10424 - 10000.0 / 3) / 13 / 2),
                                            TypicalErrorSource::Clinic, 13, 2.160369, 390.0});
        // Before its third test the trend has no baseline of three.
        QCOMPARE(trendSeries->tests.front().enoughTests(), false);
        // A and the six tests of protocol 8 alone pool df 4: the client's own error was used.
        QCOMPARE(series->last()->typicalErrorSource, std::optional(TypicalErrorSource::Client));

        const auto chosen = reader.standing(ids[5], {{}, {ids[3], ids[4]}}, &error);
        QVERIFY2(chosen, qPrintable(error));
        COMPARE_NEAR(*chosen->change->baselineMs, 435);

        for (const auto& [id, exclusion] : {std::pair{modified, SeriesExclusion::ProtocolChanged},
                                            std::pair{program, SeriesExclusion::ProgramTest},
                                            std::pair{empty, SeriesExclusion::NoReactionTime}}) {
            const auto left = reader.standing(id, {}, &error);
            QVERIFY2(left && left->found, qPrintable(error));
            QCOMPARE(left->exclusion, exclusion);
            QVERIFY(!left->change && !left->exclusionText.isEmpty());
            QCOMPARE(standingJson(*left).value("left_out").toString().isEmpty(), false);
        }
        QVERIFY(reader.standing(999999, {}, &error).has_value());
        QVERIFY(!reader.standing(999999, {}, &error)->found);

        // Protocol 10: the twenty clients, protocol 11: nineteen of them. Each client's tests
        // also carry a changed test, a program test and an RT Ave of 0, which must not count.
        for (const qint64 protocol : {qint64(10), qint64(11)}) {
            auto clients = twentyClients();
            if (protocol == 11)
                clients.pop_back();
            for (const auto& values : clients) {
                const qint64 client = addClientWith(db, 1, at(1990, 1, 1));
                for (const double value : values)
                    QVERIFY(store(db, client, protocol, 1700000000, int(value)));
                QVERIFY(store(db, client, protocol, 1700000000, 1, true));
                QVERIFY(store(db, client, protocol, 1700000000, 1, false, 3));
                QVERIFY(store(db, client, protocol, 1700000000, 0));
            }
        }
        const auto twenty = reader.norms(10, {}, &error);
        QVERIFY2(twenty, qPrintable(error));
        QCOMPARE(twenty->clients(), 20);
        for (std::size_t i = 0; i < TwentyPercentiles.size(); ++i)
            COMPARE_NEAR(*twenty->percentile(NormPercentiles[i]), TwentyPercentiles[i]);
        const auto nineteen = reader.norms(11, {}, &error);
        QVERIFY2(nineteen, qPrintable(error));
        QCOMPARE(nineteen->clients(), 19);
        QVERIFY(!nineteen->percentile(0.5));

        // Protocol 12: the filter clients, read back through every filter.
        for (const FilterClient& c : FilterClients) {
            const qint64 client = addClientWith(db, c.gender, c.birth);
            for (const auto& [created, rtAve] : c.tests)
                QVERIFY(store(db, client, 12, created, int(rtAve)));
        }
        const auto tests = reader.normTests(12, &error);
        QVERIFY2(tests, qPrintable(error));
        const std::vector<std::pair<NormFilter, std::vector<double>>> filters{
            {NormFilter{}, {350, 500, 600}},
            {NormFilter{0, {}, {}}, {350, 600}},
            {NormFilter{{}, 20, 60}, {400, 500}},
            {NormFilter{{}, 19, 19}, {300}}};
        for (const auto& [filter, values] : filters)
            QCOMPARE(clinicNorms(*tests, filter).clientValues, values);
    }
    closeDatabase(connection);
}

void TestRealChange::pooledStatementMatchesTheRule() {
    QFETCH(testing::Backend, backend);
    KEZ_REQUIRE_BACKEND(m_databases, backend);
    const auto installed = m_databases.make(backend);
    QVERIFY2(installed->isValid(), qPrintable(installed->error()));
    const QString connection = QStringLiteral("pooled-statement-test");
    QString error;
    QVERIFY2(openDatabase(connection, installed->databaseFile(), &error).isOpen(), qPrintable(error));
    {
        const QSqlDatabase db = QSqlDatabase::database(connection, false);
        // Seven clients of 2 to 9 tests, stored in a shuffled order (ids do not follow the
        // time) at a few seconds only, so tests of one client and of different clients share
        // a second; a left-out test among them.
        std::mt19937 random(7);
        struct Stored {
            qint64 client, created, id;
            double rtAve;
        };
        std::vector<Stored> stored;
        std::vector<qint64> clients;
        for (int c = 0; c < 7; ++c) {
            clients.push_back(addClientWith(db, 1, std::nullopt));
            const int tests = 2 + int(random() % 8);
            for (int t = 0; t < tests; ++t)
                stored.push_back(
                    {clients.back(), 1720000000 + qint64(random() % 12), 0, 300.0 + random() % 200});
        }
        std::shuffle(stored.begin(), stored.end(), random);
        for (Stored& test : stored) {
            test.id = store(db, test.client, 30, test.created, int(test.rtAve));
            QVERIFY(test.id);
        }
        QVERIFY(store(db, clients[0], 30, 1720000005, 999, true)); // changed on the bench: no part
        std::sort(stored.begin(), stored.end(), [](const Stored& a, const Stored& b) {
            return std::tie(a.created, a.id) < std::tie(b.created, b.id);
        });
        const ChangeReader reader(db);
        int compared = 0;
        for (const qint64 client : clients) {
            const auto points = reader.pooledSeriesPoints(client, 30, &error);
            QVERIFY2(points, qPrintable(error));
            for (const SeriesPoint& point : *points) {
                PooledVariationBuilder expected;
                for (const Stored& test : stored) {
                    if (test.created <= point.created)
                        expected.add(test.client, test.rtAve);
                }
                QVERIFY(point.clinic);
                QCOMPARE(point.clinic->df, expected.variation().df);
                QCOMPARE(point.clinic->pairs, expected.variation().pairs);
                QVERIFY2(std::abs(point.clinic->sumSquares - expected.variation().sumSquares) < 1e-6,
                         qPrintable(QStringLiteral("test %1: %2, expected %3")
                                        .arg(point.testId)
                                        .arg(point.clinic->sumSquares)
                                        .arg(expected.variation().sumSquares)));
                ++compared;
            }
        }
        QCOMPARE(compared, int(stored.size()));
    }
    closeDatabase(connection);
}

KEZ_TEST_GUILESS_MAIN(TestRealChange)
#include "test_real_change.moc"
