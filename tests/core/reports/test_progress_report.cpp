#include "backend_databases.h"
#include "data/database.h"
#include "data/test_mode_filter.h"
#include "expected_picture.h"
#include "insights/visual_field.h"
#include "reports/progress_charts.h"
#include "reports/report_page.h"
#include "stored_test_rows.h"

#include <QGuiApplication>
#include <QPainter>
#include <QtTest>
#include <numeric>

using namespace kez;
using namespace kez::testing;

namespace {

ProgressEntry entry(int rtAve, bool show = true) {
    ProgressEntry e;
    e.rtAve = rtAve;
    e.rtMax = rtAve;
    e.show = show;
    return e;
}

int pixelsOfColour(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
}

const QRgb DropLine = qRgb(207, 207, 207);

// The first light of the 80-light panel in the left (or right) half of the bench's grid.
ResultRow lightIn(bool left, bool upper, int time1, int time2, int aux = 0) {
    for (int q = 1; q <= 4; ++q)
        for (int l = 1; l <= 20; ++l) {
            int x = 0, y = 0;
            if (fieldCellOf(0, q, l, &x, &y) && (2 * x < 10) == left && (2 * y < 8) == upper)
                return {aux, q, l, time1, time2};
        }
    return {};
}

// Four hits in each quadrant, mean - 10 and mean + 10 alternately: the left's mean `left`,
// the right's `right`. `reactionInTime2`: the times stand in TIME2 (a self-paced test).
std::vector<ResultRow> hitsBySide(int left, int right, bool reactionInTime2) {
    std::vector<ResultRow> rows;
    for (const bool isLeft : {true, false})
        for (const bool isUpper : {true, false})
            for (int i = 0; i < 4; ++i) {
                const int time = (isLeft ? left : right) + (i % 2 == 0 ? -10 : 10);
                rows.push_back(reactionInTime2 ? lightIn(isLeft, isUpper, 5, time)
                                               : lightIn(isLeft, isUpper, time, 9));
            }
    return rows;
}

// Whether any pixel of the column x within rows y - 1 .. y + 1 has the colour.
bool columnHas(const QImage& image, int x, int y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
        if (y + dy >= 0 && y + dy < image.height() && image.pixel(x, y + dy) == colour)
            return true;
    return false;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<kez::ProgressBand>)

// Every case runs on SQLite and on a database server (see the main below).
class TestProgressReport : public QObject {
    Q_OBJECT

    Backend m_backend;
    BackendDatabases& m_databases;
    std::unique_ptr<InstalledDatabase> m_installed;
    QSqlDatabase m_db;
    qint64 m_client = 0;
    qint64 m_reactive = 0;

public:
    TestProgressReport(Backend backend, BackendDatabases& databases)
        : m_backend(backend), m_databases(databases) {}

private slots:
    void initTestCase() {
        KEZ_REQUIRE_BACKEND(m_databases, m_backend);
        m_installed = m_databases.make(m_backend);
        QVERIFY2(m_installed->isValid(), qPrintable(m_installed->error()));
        QString error;
        m_db = openDatabase("progress", m_installed->databaseFile(), &error);
        QVERIFY2(m_db.isOpen(), qPrintable(error));
        m_client = addClient(m_db, "Mia", "Lund");
        const qint64 other = addClient(m_db, "Ola", "Berg");
        // Proactive: counts time 2; the miss, the No-Go step and 1200 ms stay out.
        QVERIFY(addStoredTest(
            m_db, {m_client,
                   0,
                   0,
                   1700000000,
                   0,
                   "",
                   200,
                   300,
                   400,
                   1,
                   0,
                   255,
                   {{0, 1, 1, 999, 200}, {0, 1, 2, 0, 0}, {1, 1, 3, 0, 300}, {0, 1, 4, 0, 1200}}}));
        QVERIFY(addStoredTest(
            m_db, {other, 0, 0, 1700000100, 1, "", 100, 100, 100, 1, 0, 255, {{0, 1, 1, 100, 0}}}));
        m_reactive = addStoredTest(m_db, {m_client,
                                          3,
                                          0,
                                          1700000200,
                                          1,
                                          "",
                                          300,
                                          350,
                                          400,
                                          1,
                                          0,
                                          255,
                                          {{0, 1, 1, 300, 0}, {0, 1, 2, 400, 0}}});
        QVERIFY(m_reactive);
        // Without a hit: listed, unticked.
        QVERIFY(
            addStoredTest(m_db, {m_client, 0, 0, 1700000300, 6, "", 0, 0, 0, 1, 0, 255, {{0, 1, 1, 0, 0}}}));
    }

    void listsTheClientsTestsWithTicksAndHistograms() {
        QString error;
        const auto entries = readProgressEntries(m_db, m_client, 0, &error);
        QVERIFY2(entries, qPrintable(error));
        QCOMPARE(int(entries->size()), 3);
        const ProgressEntry& proactive = (*entries)[0];
        QVERIFY(proactive.show);
        QCOMPARE(proactive.dateTime, QStringLiteral("2023-11-14 22:13:20"));
        QCOMPARE(std::accumulate(proactive.histogram.begin(), proactive.histogram.end(), 0), 1);
        QCOMPARE(proactive.histogram[50], 1);
        const ProgressEntry& reactive = (*entries)[1];
        QCOMPARE(reactive.testId, m_reactive);
        QCOMPARE(reactive.batchId, qint64(3));
        QCOMPARE(reactive.histogram[75], 1);
        QCOMPARE(reactive.histogram[100], 1);
        QVERIFY(!(*entries)[2].show);
        QCOMPARE(modalityName((*entries)[2].mode), QStringLiteral("Reactive Go No-Go"));
    }

    // A random-interval test stores the interval a light stayed lit first and the reaction
    // second: its curve counts the reactions, and a miss (no reaction) not at all.
    void randomIntervalTestsCountTheReactions() {
        const qint64 client = addClient(m_db, "Ada", "Rand");
        for (const int mode : {2, 5, 7}) {
            TestRow row;
            row.clientId = client;
            row.mode = mode;
            row.rtMin = 300;
            row.rtAve = 410;
            row.rtMax = 520;
            row.results = {{0, 1, 1, 1500, 300}, {0, 1, 2, 1400, 0}, {0, 1, 3, 900, 520}};
            QVERIFY(addStoredTest(m_db, row));
        }
        const auto entries = readProgressEntries(m_db, client, 0);
        QVERIFY(entries);
        QCOMPARE(int(entries->size()), 3);
        for (const ProgressEntry& random : *entries) {
            QCOMPARE(std::accumulate(random.histogram.begin(), random.histogram.end(), 0), 2);
            QCOMPARE(random.histogram[75], 1);
            QCOMPARE(random.histogram[130], 1);
        }
    }

    void modeFilterNarrowsTheList_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("count");
        QTest::newRow("all") << 0 << 3;
        QTest::newRow("proactive") << 1 << 1;
        QTest::newRow("reactive") << 2 << 1;
        QTest::newRow("go no-go") << 7 << 1;
        QTest::newRow("batch reactive") << 10 << 1;
        QTest::newRow("batch proactive") << 9 << 0;
        QTest::newRow("batch all") << 11 << 1;
    }
    void modeFilterNarrowsTheList() {
        QFETCH(int, filter);
        QFETCH(int, count);
        QCOMPARE(testModeFilterEntries().size(), 12);
        const auto entries = readProgressEntries(m_db, m_client, filter);
        QVERIFY(entries);
        QCOMPARE(int(entries->size()), count);
    }

    void improvement_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("progress");
        QTest::newRow("25") << 500 << 400 << QStringLiteral("速度 +25 %（自首次勾选的测试起：500 → 400 ms）");
        QTest::newRow("12.5") << 450 << 400
                              << QStringLiteral("速度 +12.5 %（自首次勾选的测试起：450 → 400 ms）");
        QTest::newRow("12.34") << 11234 << 10000
                               << QStringLiteral("速度 +12.34 %（自首次勾选的测试起：11234 → 10000 ms）");
        QTest::newRow("25.44") << 355 << 283
                               << QStringLiteral("速度 +25.44 %（自首次勾选的测试起：355 → 283 ms）");
        // Slower: the same formula, first / last - 1, said as a loss and never as a bare figure.
        QTest::newRow("slower") << 400 << 500
                                << QStringLiteral("变慢 20 %（自首次勾选的测试起：400 → 500 ms）");
        QTest::newRow("slower 0.25") << 399 << 400
                                     << QStringLiteral("变慢 0.25 %（自首次勾选的测试起：399 → 400 ms）");
        QTest::newRow("equal") << 400 << 400 << QStringLiteral("无变化（自首次勾选的测试起：400 → 400 ms）");
        QTest::newRow("zero last") << 400 << 0 << QString();
    }
    void improvement() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, progress);
        const ProgressSummary summary = summarizeProgress({entry(first), entry(999, false), entry(last)});
        QCOMPARE(summary.progress, progress);
        QCOMPARE(summary.first, QStringLiteral("首次平均响应时间 %1mS").arg(first));
        QCOMPARE(summary.last, QStringLiteral("最后的平均响应时间 %1mS").arg(last));
    }

    void nothingTickedLeavesTheLabelsBare() {
        const ProgressSummary summary = summarizeProgress({entry(400, false)});
        QCOMPARE(summary.first, QStringLiteral("首次平均响应时间"));
        QCOMPARE(summary.last, QStringLiteral("最后的平均响应时间"));
        QVERIFY(summary.progress.isEmpty());
    }

    // The scale runs from just below the lowest to just above the highest value shown, the band
    // included, with round ticks inside it: 8 % of the range beyond each end, at least 4 ms.
    void axisHoldsTheValuesAndTheBand_data() {
        QTest::addColumn<QList<int>>("averages");
        QTest::addColumn<std::optional<ProgressBand>>("band");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QList<double>>("ticks");
        // 368..402: range 34, 8 % of it under 4 ms: 4 beyond each end; steps of 10.
        QTest::newRow("values") << QList<int>{402, 390, 368} << std::optional<ProgressBand>() << 364.0
                                << 406.0 << QList<double>{370, 380, 390, 400};
        // 300..500: 16 beyond each end; steps of 50.
        QTest::newRow("wide values") << QList<int>{300, 500} << std::optional<ProgressBand>() << 284.0
                                     << 516.0 << QList<double>{300, 350, 400, 450, 500};
        // The band 400 -/+ 30 reaches past the values: 370..430, range 60, 4.8 beyond.
        QTest::newRow("band wider than the values")
            << QList<int>{402, 390, 380} << std::optional<ProgressBand>(ProgressBand{400, 30}) << 365.2
            << 434.8 << QList<double>{380, 400, 420};
        // One value: 4 ms either side; 2 ms is the first step that gives at most five ticks.
        QTest::newRow("one value") << QList<int>{400} << std::optional<ProgressBand>() << 396.0 << 404.0
                                   << QList<double>{396, 398, 400, 402, 404};
        // An unticked test is not shown, so it does not stretch the scale (entry 999 below).
    }
    void axisHoldsTheValuesAndTheBand() {
        QFETCH(QList<int>, averages);
        QFETCH(std::optional<ProgressBand>, band);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QList<double>, ticks);
        std::vector<ProgressEntry> entries{entry(999, false)};
        for (const int average : averages)
            entries.push_back(entry(average));
        const auto axis = progressionAxis(entries, band);
        QVERIFY(axis);
        QVERIFY(std::abs(axis->lowMs - low) < 1e-9 && std::abs(axis->highMs - high) < 1e-9);
        QCOMPARE(QList<double>(axis->ticks.begin(), axis->ticks.end()), ticks);
        QCOMPARE(axis->row(axis->highMs), axis->top);
        QCOMPARE(axis->row(axis->lowMs), axis->bottom);
        QVERIFY(axis->top > 1 && axis->bottom < ProgressHeight - 1);
        QVERIFY(!progressionAxis({entry(0), entry(0)}));
        QVERIFY(!progressionAxis({entry(400, false)}));
    }

    // A series of 368-402 ms with its band 385 -/+ 25, as a coach sees it: the band fills the
    // middle of the chart, each test's value stands at its point, the scale is written in ms.
    void progressionOfAShortSeries() {
        std::vector<ProgressEntry> entries;
        for (const int average : {402, 396, 399, 390, 385, 378, 368})
            entries.push_back(entry(average));
        const ProgressBand band{399, 25};
        const QImage image = renderProgression(entries, QColor(0, 0, 255), band);
        const auto axis = progressionAxis(entries, band);
        // The band spans rows of 424 and 374, far from the frame, and is filled at both.
        const int top = axis->row(424), bottom = axis->row(374);
        QVERIFY2(bottom - top > ProgressHeight / 2,
                 qPrintable(QStringLiteral("%1..%2").arg(top).arg(bottom)));
        QCOMPARE(image.pixel(ProgressWidth - 4, top), ProgressBandColour.rgb());
        QCOMPARE(image.pixel(ProgressWidth - 4, bottom), ProgressBandColour.rgb());
        // The fastest test lies below the band, the slowest inside it.
        QVERIFY(axis->row(368) > bottom && axis->row(402) < bottom && axis->row(402) > top);
        const QString problem =
            compareWithExpected(image, "tests/core/reports/expected", "progress_axis_band");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Past 30 ticked tests the values are not written: the chart carries the line alone.
    void valuesOnlyUpToThirtyTicked() {
        const auto ink = [](int ticked) {
            std::vector<ProgressEntry> entries;
            for (int i = 0; i < ticked; ++i)
                entries.push_back(entry(400 + (i % 2) * 40));
            return pixelsOfColour(renderProgression(entries, Qt::blue), qRgb(64, 64, 64));
        };
        QVERIFY(ink(30) > 0);
        QCOMPARE(ink(31), 0);
    }

    // One ticked test: a 3 x 3 point at the plot's left edge; no improvement.
    void oneTickedTestIsAPoint() {
        const std::vector<ProgressEntry> entries{entry(500, false), entry(400)};
        const QImage image = renderProgression(entries, QColor(255, 0, 0));
        QCOMPARE(pixelsOfColour(image, qRgb(255, 0, 0)), 9);
        const int row = progressionAxis(entries)->row(400);
        QCOMPARE(image.pixel(ProgressionPlotLeft, row), qRgb(255, 0, 0));
        QVERIFY(summarizeProgress(entries).progress.isEmpty());
    }

    // The band baseline -/+ smallest real change lies under the line between its rows; the
    // baseline is dashed across it; nothing of it without a band.
    void bandLiesBetweenItsRows() {
        const std::vector<ProgressEntry> entries{entry(400), entry(500)};
        const QImage plain = renderProgression(entries, Qt::red);
        const ProgressBand band{450, 20};
        const QImage image = renderProgression(entries, Qt::red, band);
        QCOMPARE(pixelsOfColour(plain, ProgressBandColour.rgb()), 0);
        const auto axis = progressionAxis(entries, band);
        const int top = axis->row(470), bottom = axis->row(430);
        const int x = ProgressWidth - 4;
        QVERIFY(image.pixel(x, top - 1) != ProgressBandColour.rgb());
        QCOMPARE(image.pixel(x, top), ProgressBandColour.rgb());
        QCOMPARE(image.pixel(x, bottom), ProgressBandColour.rgb());
        QVERIFY(image.pixel(x, bottom + 1) != ProgressBandColour.rgb());
        int dashes = 0;
        for (int column = ProgressionPlotLeft; column < ProgressWidth - 1; ++column)
            dashes += image.pixel(column, axis->row(450)) == ProgressBaselineColour.rgb() ? 1 : 0;
        QVERIFY2(dashes > ProgressWidth / 4 && dashes < ProgressWidth - 10,
                 qPrintable(QString::number(dashes)));
        // The line stays over the band: half way it crosses the baseline.
        QVERIFY(columnHas(image, (ProgressionPlotLeft + ProgressionPlotRight) / 2, axis->row(450),
                          qRgb(255, 0, 0)));

        // The page states the change under the comment, and draws nothing there without one.
        ProgressChange change{band, {QStringLiteral("Change against the baseline: faster by 50 ms")}, {}};
        const QImage stated =
            renderProgressPage(buildProgressReport("Lea Side", entries, Qt::red, Qt::black, change));
        const QImage silent =
            renderProgressPage(buildProgressReport("Lea Side", entries, Qt::red, Qt::black));
        const QRect statement(10, ChangeTitleY, 481, ProgressPageHeight - ChangeTitleY);
        QVERIFY(pixelsOfColour(stated.copy(statement), qRgb(255, 255, 255)) <
                statement.width() * statement.height());
        QCOMPARE(pixelsOfColour(silent.copy(statement), qRgb(255, 255, 255)),
                 statement.width() * statement.height());
        QCOMPARE(stated.pixel(520 + x, 40 + top), ProgressBandColour.rgb()); // the chart at (520, 40)
    }

    // Averages all 0, or nothing ticked: the frame and nothing else.
    void zeroAveragesDrawOnlyTheFrame() {
        const QImage frameOnly = renderProgression({}, Qt::black);
        QCOMPARE(renderProgression({entry(0), entry(0)}, Qt::black), frameOnly);
        QCOMPARE(pixelsOfColour(frameOnly, qRgb(0, 0, 0)), 0);
        QCOMPARE(renderWaterfall({entry(0, false)}, Qt::black), renderWaterfall({}, Qt::black));
    }

    // Unticking a test takes away its point, drop line and curve; the rest spread anew.
    void pictures_data() {
        QTest::addColumn<bool>("middleTicked");
        QTest::newRow("progress_three_ticked") << true;
        QTest::newRow("progress_middle_unticked") << false;
    }
    void pictures() {
        QFETCH(bool, middleTicked);
        std::vector<ProgressEntry> entries{entry(500), entry(450, middleTicked), entry(420), entry(400)};
        for (size_t i = 0; i < entries.size(); ++i) {
            for (int b = 60; b < 140; ++b)
                entries[i].histogram[b] = (b % (7 + int(i))) == 0 ? 2 + int(i) : (b % 3 == 0 ? 1 : 0);
        }
        const QImage progression = renderProgression(entries, QColor(0, 0, 255));
        QCOMPARE(pixelsOfColour(progression, DropLine) > 0, true);
        const QImage waterfall = renderWaterfall(entries, QColor(255, 0, 0));
        QImage both(ProgressWidth, ProgressHeight + WaterfallHeight + 4, QImage::Format_RGB32);
        both.fill(Qt::darkGray);
        {
            QPainter painter(&both);
            painter.drawImage(0, 0, progression);
            painter.drawImage(0, ProgressHeight + 4, waterfall);
        }
        const QString problem =
            compareWithExpected(both, "tests/core/reports/expected", QTest::currentDataTag());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Past 30 ticked tests the older curves are laid on at 40 %: red over white mixes once to
    // (255, 153, 153) even where a curve's segments meet, and the latest five stay solid red.
    void manyTickedTestsStayReadable_data() {
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QRgb>("firstCurve");
        QTest::newRow("30: all solid") << 30 << qRgb(255, 0, 0);
        QTest::newRow("31: older at 40 %") << 31 << qRgb(255, 153, 153);
        QTest::newRow("60: older at 40 %") << 60 << qRgb(255, 153, 153);
    }
    void manyTickedTestsStayReadable() {
        QFETCH(int, ticked);
        QFETCH(QRgb, firstCurve);
        std::vector<ProgressEntry> entries(std::size_t(ticked), entry(400));
        entries.insert(entries.begin() + 3, entry(400, false)); // unticked tests do not count
        const QImage waterfall = renderWaterfall(entries, QColor(255, 0, 0));
        const float step = 180.0f / float(ticked);
        const auto start = [&](int m) { // where curve m starts: its empty histogram keeps it flat
            const int offset = int(std::trunc(float(m) * step));
            return QPoint(5 + offset, 90 + offset);
        };
        QCOMPARE(waterfall.pixel(start(0)), firstCurve); // the start is plotted twice: mixed once
        QCOMPARE(waterfall.pixel(start(ticked - 6)), firstCurve);
        for (int m = ticked - 5; m < ticked; ++m)
            QCOMPARE(waterfall.pixel(start(m)), qRgb(255, 0, 0));
    }

    // A left slowdown that shrinks over two tests of one protocol: each test's effect reads the
    // mode's own time column and leaves out misses and No-Go steps. With 8 hits a side, residuals
    // of -/+10 and t(0.9875, 13) = 2.532638, each interval is the effect -/+ 14.05 ms. The chart
    // runs from the first effect near the top of its scale to the smaller last one above the zero
    // line, each with its interval. A third protocol among the ticked tests takes the chart away.
    void leftRightOverTimeOfOneProtocol() {
        const qint64 client = addClient(m_db, "Lea", "Side");
        TestRow early; // Reactive: time 1 is the reaction
        early.clientId = client;
        early.rtAve = 350;
        early.rtMax = 420;
        early.results = hitsBySide(400, 300, false);
        early.results.push_back(lightIn(true, true, 0, 0));      // a miss
        early.results.push_back(lightIn(true, true, 900, 0, 1)); // a No-Go step
        TestRow later = early;                                   // Proactive: time 2 is the reaction
        later.mode = 0;
        later.created += 100;
        later.results = hitsBySide(340, 300, true);
        TestRow rightOnly = early; // no left hit: no figure
        rightOnly.created += 200;
        rightOnly.results = {lightIn(false, true, 300, 0), lightIn(true, true, 0, 0)};
        TestRow otherProtocol = early;
        otherProtocol.created += 300;
        otherProtocol.protocolId = 2;
        for (const TestRow& row : {early, later, rightOnly, otherProtocol})
            QVERIFY(addStoredTest(m_db, row));

        QString error;
        auto entries = readProgressEntries(m_db, client, 0, &error);
        QVERIFY2(entries, qPrintable(error));
        QCOMPARE(int(entries->size()), 4);
        QCOMPARE((*entries)[0].leftRight->ms, 100.0);
        QVERIFY(std::abs((*entries)[0].leftRight->interval.high - 114.05) < 0.01);
        QCOMPARE((*entries)[1].leftRight->ms, 40.0);
        QVERIFY(!(*entries)[2].leftRight);
        QCOMPARE((*entries)[3].protocolId, qint64(2));

        // Two protocols ticked: no chart, a note, and the page says so where the chart would be.
        QVERIFY(!tickedShareOneProtocol(*entries));
        QVERIFY(renderSideDifference(*entries, Qt::blue).isNull());
        QVERIFY(sideDifferenceNote(*entries).contains(QStringLiteral("同一训练计划")));
        const QImage mixedPage =
            renderProgressPage(buildProgressReport("Lea Side", *entries, Qt::blue, Qt::black));

        (*entries)[3].show = false;
        QVERIFY(sideDifferenceNote(*entries).isEmpty());
        const QImage chart = renderSideDifference(*entries, Qt::blue);
        QCOMPARE(chart.size(), QSize(SideDifferenceWidth, SideDifferenceHeight));
        const QRgb blue = qRgb(0, 0, 255);
        const QRgb paleBlue = qRgb(128, 128, 255);
        // Scale +-120 ms (the largest interval end, 114 ms) between rows 16 and 93, zero at row 54;
        // the tests from column 4 to column w - 5. The first: 100 ms at row 22 with its interval
        // from row 18 to 27; the second, midway: 40 ms at row 41.
        QVERIFY(columnHas(chart, 4, 22, blue));
        QCOMPARE(chart.pixel(4, 18), paleBlue);
        QCOMPARE(chart.pixel(4, 27), paleBlue);
        QCOMPARE(chart.pixel(4, 29), qRgb(255, 255, 255)); // below the bar
        QVERIFY(columnHas(chart, SideDifferenceWidth / 2 - 1, 41, blue));
        QVERIFY(!columnHas(chart, SideDifferenceWidth / 2 - 1, 22, blue));
        QVERIFY(!columnHas(chart, SideDifferenceWidth - 5, 54, blue)); // the test without a figure
        QCOMPARE(pixelsOfColour(chart.copy(SideDifferenceWidth - 8, 0, 8, SideDifferenceHeight), paleBlue),
                 0);
        QCOMPARE(chart.pixel(SideDifferenceWidth - 20, 54), qRgb(96, 96, 96)); // the zero line

        // A right slowdown is drawn below the zero line: -20 ms (-30 to -10) on a scale of +-30.
        std::vector<ProgressEntry> rightSlower{entry(300), entry(300)};
        rightSlower[0].leftRight = FieldEstimate{-20.0, 4.0, {-30.0, -10.0}};
        rightSlower[1].leftRight = rightSlower[0].leftRight;
        const QImage below = renderSideDifference(rightSlower, Qt::blue);
        QVERIFY(columnHas(below, SideDifferenceWidth / 2, 79, blue));

        // The page carries the chart under the summary; with two protocols the note instead.
        const QImage page =
            renderProgressPage(buildProgressReport("Lea Side", *entries, Qt::blue, Qt::black));
        const QRect chartOnPage(520, SideDifferenceTitleY + 20, SideDifferenceWidth, SideDifferenceHeight);
        QCOMPARE(page.copy(chartOnPage), chart);
        QVERIFY(mixedPage.copy(chartOnPage) != chart);
        QCOMPARE(pixelsOfColour(mixedPage.copy(chartOnPage), blue), 0);
    }

    // A client of more than 9999 tests is drawn whole: the last average is the last test's.
    void moreThan9999Tests() {
        std::vector<ProgressEntry> entries(10050, entry(500));
        entries.back().rtAve = 400;
        QCOMPARE(summarizeProgress(entries).progress,
                 QStringLiteral("速度 +25 %（自首次勾选的测试起：500 → 400 ms）"));
        QVERIFY(!renderProgression(entries, Qt::black).isNull());
        QVERIFY(!renderWaterfall(entries, Qt::black).isNull());
    }
};

KEZ_TEST_MAIN_ON_BOTH_BACKENDS(TestProgressReport, QGuiApplication)
#include "test_progress_report.moc"
