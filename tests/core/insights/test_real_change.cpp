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
#include <cmath>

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
        series.push_back({qint64(i + 1), 1700000000 + qint64(i) * 86400, rtAves[i]});
    return series;
}

// What the figures at a series' last test should be.
struct ExpectedChange {
    int seriesTests = 0;
    std::optional<double> typicalError;
    std::optional<double> baseline;
    bool real = false;
    bool settled = false;
    std::optional<double> recentShift;
};

// The fixtures, worked out by hand. TE is the sample SD (n - 1) of the consecutive differences
// divided by sqrt 2; MDC95 = 1.96 x sqrt 2 x TE; the baseline the mean of the first three.
const std::vector<double> NotSettledSix{500, 460, 440, 430, 440, 420};
// Differences -40, -20, -10, +10, -20: mean -16, deviations -24, -4, 6, 26, -4, squares 1320,
// variance 1320 / 4 = 330, TE = sqrt(330 / 2) = sqrt 165, MDC95 = 1.96 x sqrt 330 = 35.61.
// Baseline (500 + 460 + 440) / 3 = 466.67; 420 - 466.67 = -46.67 ms (-10.0 %): real, faster.
// Last three 430, 440, 420 (mean 430) against 466.67: shift -36.67, not under 35.61: not settled.
const ExpectedChange NotSettledSixAtLast{6, std::sqrt(165.0), 1400.0 / 3, true, false, 430 - 1400.0 / 3};
const std::vector<double> SettledSix{500, 440, 450, 430, 445, 435};
// Differences -60, +10, -20, +15, -10: mean -13, deviations -47, 23, -7, 28, 3, squares 3580,
// variance 895, TE = sqrt(895 / 2), MDC95 = 1.96 x sqrt 895 = 58.64. Baseline 1390 / 3 = 463.33;
// 435 - 463.33 = -28.33 ms: within normal variation. Last three mean 436.67: shift -26.67,
// under 58.64: settled.
const ExpectedChange SettledSixAtLast{6, std::sqrt(447.5), 1390.0 / 3, false, true, 1310.0 / 3 - 1390.0 / 3};
// Differences -20, +10: mean -5, deviations -15, 15, variance 450, TE = sqrt(450 / 2) = 15.
// Baseline 390 = the test itself: change 0, not real, not faster; too short to settle.
const std::vector<double> Three{400, 380, 390};
const ExpectedChange ThreeAtLast{3, 15.0, 390.0, false, false, std::nullopt};
const std::vector<double> Two{400, 380};
const ExpectedChange TwoAtLast{2, std::nullopt, std::nullopt, false, false, std::nullopt};

void checkFigures(const ChangeFigures& f, const ExpectedChange& e) {
    QCOMPARE(f.seriesTests, e.seriesTests);
    QCOMPARE(f.typicalErrorMs.has_value(), e.typicalError.has_value());
    QCOMPARE(f.baselineMs.has_value(), e.baseline.has_value());
    QCOMPARE(f.changeMs.has_value(), e.baseline.has_value());
    if (e.typicalError) {
        COMPARE_NEAR(*f.typicalErrorMs, *e.typicalError);
        COMPARE_NEAR(*f.mdc95Ms, 1.96 * std::sqrt(2.0) * *e.typicalError);
        COMPARE_NEAR(*f.baselineMs, *e.baseline);
        COMPARE_NEAR(*f.changeMs, f.rtAve - *e.baseline);
        COMPARE_NEAR(*f.changePercent, 100 * (f.rtAve - *e.baseline) / *e.baseline);
        QCOMPARE(f.faster, f.rtAve < *e.baseline);
    } else {
        QVERIFY(!f.mdc95Ms && !f.changePercent && !f.faster);
    }
    QCOMPARE(f.real, e.real);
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

class TestRealChange : public QObject {
    Q_OBJECT

    testing::BackendDatabases m_databases;

private slots:
    void figuresAtTheSeriesLastTest_data() {
        QTest::addColumn<std::vector<double>>("rtAves");
        QTest::addColumn<ExpectedChange>("expected");
        QTest::newRow("2 tests: not enough") << Two << TwoAtLast;
        QTest::newRow("3 tests: no change") << Three << ThreeAtLast;
        QTest::newRow("6 tests, real change, not settled") << NotSettledSix << NotSettledSixAtLast;
        QTest::newRow("6 tests, settled") << SettledSix << SettledSixAtLast;
    }
    void figuresAtTheSeriesLastTest() {
        QFETCH(std::vector<double>, rtAves);
        QFETCH(ExpectedChange, expected);
        const auto figures = changeAlongSeries(seriesOf(rtAves));
        QCOMPARE(figures.size(), rtAves.size());
        checkFigures(figures.back(), expected);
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
        // variance 3200, TE = 40; baseline (500 + 440 + 460) / 3; 460 - 466.67 = -6.67, not real.
        checkFigures(figures[2], {3, 40.0, 1400.0 / 3, false, false, std::nullopt});
        QVERIFY(!figures[1].enoughTests());
    }

    // A baseline of chosen tests: their mean, wherever they stand in the series.
    void chosenBaseline() {
        const auto figures = changeAlongSeries(seriesOf(NotSettledSix), {5, 4, 5});
        QCOMPARE(figures.back().baselineTestIds, (std::vector<qint64>{4, 5}));
        // (430 + 440) / 2 = 435; 420 - 435 = -15 ms, under MDC95 35.61: not real.
        COMPARE_NEAR(*figures.back().baselineMs, 435);
        COMPARE_NEAR(*figures.back().changeMs, -15);
        QVERIFY(!figures.back().real);
        QVERIFY(figures.back().faster);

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

    // What the windows show, in English; every comparison with the unrounded figures.
    void textsForRealAndNotRealChange() {
        InterfaceTranslation english;
        QVERIFY(english.install(InterfaceLanguage::English));
        const ChangeTexts real = changeTexts(changeAlongSeries(seriesOf(NotSettledSix)).back());
        QCOMPARE(real.change, QStringLiteral("Change against the baseline: -47 ms (-10.0%)"));
        QCOMPARE(real.verdict, QStringLiteral("real change"));
        QCOMPARE(real.summary, QStringLiteral("Change against the baseline: -47 ms (-10.0%): real change"));
        QCOMPARE(real.baseline, QStringLiteral("Baseline: 467 ms (mean of tests 1, 2, 3)"));
        // 466.67 -/+ 35.61
        QCOMPARE(real.band, QStringLiteral("Normal variation: 431 to 502 ms"));
        QCOMPARE(real.noise, QStringLiteral("Typical error: 13 ms; smallest real change: 36 ms"));
        QCOMPARE(real.settling, QStringLiteral("The baseline is still moving"));

        const ChangeTexts within = changeTexts(changeAlongSeries(seriesOf(SettledSix)).back());
        QCOMPARE(within.summary,
                 QStringLiteral("Change against the baseline: -28 ms (-6.1%): within normal variation"));
        QCOMPARE(within.settling, QStringLiteral("The baseline has settled"));

        // A slower retest carries its sign: 390 + 60 against 390.
        const ChangeTexts slower = changeTexts(changeAlongSeries(seriesOf({400, 380, 390, 450})).back());
        QVERIFY2(slower.change.startsWith(QStringLiteral("Change against the baseline: +60 ms (+15.4%)")),
                 qPrintable(slower.change));

        const ChangeTexts two = changeTexts(changeAlongSeries(seriesOf(Two)).back());
        QCOMPARE(two.summary, QStringLiteral("not enough tests (2)"));
        QVERIFY(two.change.isEmpty() && two.noise.isEmpty());

        const ClinicNorms norms = clinicNorms(normTestsOf(twentyClients()));
        const NormTexts normTexts20 = normTexts(norms, 320.0);
        QCOMPARE(normTexts20.fasterThan,
                 QStringLiteral("Faster than 85.0% of the clinic's clients (n = 20)"));
        QCOMPARE(normTexts20.percentiles,
                 QStringLiteral(
                     "Clinic norms (n = 20): P10 319 ms, P25 338 ms, P50 385 ms, P75 433 ms, P90 461 ms"));
        auto nineteen = twentyClients();
        nineteen.pop_back();
        const NormTexts tooFew = normTexts(clinicNorms(normTestsOf(nineteen)), 320.0);
        QCOMPARE(tooFew.fasterThan, QStringLiteral("too few clients for norms (19)"));
        QCOMPARE(tooFew.percentiles, QStringLiteral("too few clients for norms (19)"));
    }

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
        QCOMPARE(standing->changeTexts.verdict, QStringLiteral("real change"));
        QCOMPARE(standing->normTexts.fasterThan, QStringLiteral("too few clients for norms (2)"));
        const QJsonObject json = standingJson(*standing);
        QCOMPARE(json.value("series_tests").toInt(), 6);
        QCOMPARE(json.value("baseline_tests").toArray().size(), 3);
        QCOMPARE(json.value("real").toBool(), true);
        QCOMPARE(json.value("clinic").toObject().value("clients").toInt(), 2);
        QVERIFY(json.value("clinic").toObject().value("faster_than_percent").isNull());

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

KEZ_TEST_GUILESS_MAIN(TestRealChange)
#include "test_real_change.moc"
