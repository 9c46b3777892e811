#include "analysis_fixture.h"
#include "test_main.h"
#include "expected_picture.h"
#include "reports/analysis_charts.h"

#include <QPainter>
#include <QtTest>
#include <numeric>

using namespace kez;
using namespace kez::testing;

namespace {

// Rows (from top) of the chart that hold a pixel of `colour` in column x.
QList<int> rowsOfColour(const QImage& image, int x, QRgb colour) {
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) == colour)
            rows << y;
    }
    return rows;
}

// Hits at 300 and 500, a miss, a No-Go step with a time, and a hit at 400.
StoredTest chartTest() {
    return makeTest(
        "KEZ80", 300, 400, 500,
        {{0, 1, 1, 300, 0}, {0, 1, 2, 500, 0}, {0, 1, 3, 0, 0}, {1, 1, 4, 350, 0}, {0, 1, 5, 400, 0}});
}

} // namespace

class TestAnalysisCharts : public QObject {
    Q_OBJECT

private slots:
    // A miss counts as RT Max or RT Ave, a No-Go step as RT Ave. Each row stores the five steps
    // as its mode does: a fixed-interval test the reaction first; a random-interval test the
    // interval the light stayed lit first and the reaction second (0 for the miss); a
    // self-paced test the running total first and the step's own time second.
    void seriesOfSteps_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("time1");
        QTest::addColumn<QList<int>>("time2");
        QTest::addColumn<int>("miss");
        QTest::addColumn<QList<int>>("series");
        const QList<int> reactions{300, 500, 0, 350, 400};
        const QList<int> none{0, 0, 0, 0, 0};
        const QList<int> litIntervals{1500, 1100, 1300, 900, 1700};
        QTest::newRow("fixed, miss as RT Max")
            << 1 << reactions << none << int(MissValue::RtMax) << QList<int>{300, 500, 500, 400, 400};
        QTest::newRow("fixed, miss as RT Ave")
            << 1 << reactions << none << int(MissValue::RtAve) << QList<int>{300, 500, 400, 400, 400};
        QTest::newRow("fixed go/no-go")
            << 6 << reactions << none << int(MissValue::RtMax) << QList<int>{300, 500, 500, 400, 400};
        for (const int mode : {2, 5, 7})
            QTest::addRow("random interval %d reads the reaction", mode)
                << mode << litIntervals << reactions << int(MissValue::RtMax)
                << QList<int>{300, 500, 500, 400, 400};
        QTest::newRow("self-paced reads the step's own time")
            << 3 << QList<int>{300, 800, 1100, 1450, 1850} << QList<int>{300, 500, 300, 350, 400}
            << int(MissValue::RtMax) << QList<int>{300, 500, 300, 400, 400};
    }
    void seriesOfSteps() {
        QFETCH(int, mode);
        QFETCH(QList<int>, time1);
        QFETCH(QList<int>, time2);
        QFETCH(int, miss);
        QFETCH(QList<int>, series);
        StoredTest test = chartTest();
        test.modeCode = mode;
        test.cells.insert("Test Mode", TestModeNames[mode]);
        for (int k = 0; k < 5; ++k) {
            test.steps[k].time1 = time1[k];
            test.steps[k].time2 = time2[k];
        }
        const std::vector<int> built = buildRtSeries(test, MissValue(miss));
        QCOMPARE(QList<int>(built.begin(), built.end()), series);
    }

    void distributionLeavesOutBelow4AndFrom1200() {
        const auto bins = buildHistogram({0, 3, 4, 7, 8, 1199, 1200, 5000, -8});
        QCOMPARE(bins[0], 0);
        QCOMPARE(bins[1], 2);
        QCOMPARE(bins[2], 1);
        QCOMPARE(bins[299], 1);
        QCOMPARE(std::accumulate(bins.begin(), bins.end(), 0), 4);
    }

    void slewMovesAtMostTheLimit() {
        QCOMPARE(slewToward(50, 60, 5), 55);
        QCOMPARE(slewToward(50, 52, 5), 52);
        QCOMPARE(slewToward(50, 40, 2), 48);
        QCOMPARE(slewToward(50, 50, 5), 50);
    }

    void pictures_data() {
        QTest::addColumn<int>("floor");
        QTest::addColumn<int>("slew");
        QTest::newRow("charts_min_normal") << int(ChartFloor::RtMin) << 5;
        QTest::newRow("charts_zero_aggressive") << int(ChartFloor::Zero) << 2;
    }
    void pictures() {
        QFETCH(int, floor);
        QFETCH(int, slew);
        ChartOptions options;
        options.floor = ChartFloor(floor);
        options.slewLimit = slew;
        const std::vector<int> series = buildRtSeries(chartTest(), options.miss);
        const QImage time = renderTimeChart(series, 300, 500, 400, options);
        const QImage distribution = renderDistributionChart(series, 300, options);
        QImage both(ChartWidth, ChartHeight * 2 + 4, QImage::Format_RGB32);
        both.fill(Qt::darkGray);
        {
            QPainter painter(&both);
            painter.drawImage(0, 0, time);
            painter.drawImage(0, ChartHeight + 4, distribution);
        }
        const QString problem =
            compareWithExpected(both, "tests/core/reports/expected", QTest::currentDataTag());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The raw time curve starts at its first value: 300 ms on a 300..500 scale is the bottom,
    // 500 from zero is the top.
    void timeCurveScale() {
        ChartOptions options;
        const QImage fromMin = renderTimeChart({500, 500}, 300, 500, 400, options);
        QVERIFY(rowsOfColour(fromMin, 1, qRgb(0, 0, 0)).contains(0));
        options.floor = ChartFloor::Zero;
        const QImage fromZero = renderTimeChart({250, 250}, 300, 500, 400, options);
        QVERIFY(rowsOfColour(fromZero, 1, qRgb(0, 0, 0)).contains(54)); // 109 - 250 * 109 / 500
    }

    // No step or no RT Min: a white framed picture. RT Max equal to the floor: along the bottom.
    // No value in the distribution's range: flat on the axis. A test of more than 1000 steps
    // is drawn whole.
    void openPoints() {
        const QImage empty = emptyChart(ChartWidth, ChartHeight);
        QCOMPARE(renderTimeChart({}, 300, 500, 400, {}), empty);
        QCOMPARE(renderTimeChart({400}, 0, 500, 400, {}), empty);
        QCOMPARE(renderDistributionChart({400}, 0, {}), empty);

        const QImage flat = renderTimeChart({300, 300, 300}, 300, 300, 300, {});
        QCOMPARE(flat.pixel(150, ChartHeight - 1), qRgb(0, 0, 255));
        QCOMPARE(flat.pixel(150, ChartHeight - 3), qRgb(255, 255, 255));

        const QImage outOfRange = renderDistributionChart({1200, 2000, 2}, 300, {});
        for (int x = 1; x < ChartWidth - 1; ++x) {
            const QList<int> blue = rowsOfColour(outOfRange, x, qRgb(0, 0, 255));
            QVERIFY(!blue.isEmpty());
            QVERIFY(blue.first() >= ChartHeight - 2);
        }

        std::vector<int> many(1500, 400);
        many[1499] = 800;
        const QImage long1 = renderTimeChart(many, 300, 800, 400, {});
        QVERIFY(rowsOfColour(long1, 299, qRgb(0, 0, 0)).contains(0)); // the last step reaches the right edge
        QCOMPARE(buildHistogram(many)[100], 1499);
    }
};

KEZ_TEST_MAIN(TestAnalysisCharts)
#include "test_analysis_charts.moc"
