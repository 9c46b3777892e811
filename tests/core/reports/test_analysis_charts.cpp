#include "analysis_fixture.h"
#include "test_main.h"
#include "expected_picture.h"
#include "reports/analysis_charts.h"
#include "reports/chart_axes.h"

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

// Whether any pixel of the rectangle is darker than light grey (a drawn line or letter).
bool inked(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

int pixelsOf(const QImage& image, const QRect& area, QRgb colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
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

    // Round ticks of 1, 2 or 5 times a power of ten, at most five intervals, inside the range.
    void axisTicksAreRound_data() {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<QList<int>>("ticks");
        QTest::newRow("200..600") << 200 << 600 << QList<int>{200, 300, 400, 500, 600};
        QTest::newRow("0..412") << 0 << 412 << QList<int>{0, 100, 200, 300, 400};
        QTest::newRow("283..355") << 283 << 355 << QList<int>{300, 320, 340};
        QTest::newRow("0..12345") << 0 << 12345 << QList<int>{0, 5000, 10000};
        QTest::newRow("250..251") << 250 << 251 << QList<int>{250, 251};
        QTest::newRow("empty") << 400 << 400 << QList<int>{};
    }
    void axisTicksAreRound() {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(QList<int>, ticks);
        const std::vector<int> got = axisTicks(low, high);
        QCOMPARE(QList<int>(got.begin(), got.end()), ticks);
    }

    // The time chart's figure: the chart unchanged but for the dashed RT Min / RT Max levels on its
    // white background, a tick with its number at each round ms of the axis, and the levels named
    // at the right. Down to RT Min the levels are the chart's edges; down to zero RT Min lies inside.
    void timeFigureCarriesItsValues_data() {
        QTest::addColumn<int>("floor");
        QTest::addColumn<QList<int>>("ticks");
        QTest::newRow("down to RT Min") << int(ChartFloor::RtMin) << QList<int>{200, 300, 400, 500, 600};
        QTest::newRow("down to zero") << int(ChartFloor::Zero) << QList<int>{0, 200, 400, 600};
    }
    void timeFigureCarriesItsValues() {
        QFETCH(int, floor);
        QFETCH(QList<int>, ticks);
        ChartOptions options;
        options.floor = ChartFloor(floor);
        const std::vector<int> series{200, 600, 350, 420, 300, 250};
        const QImage chart = renderTimeChart(series, 200, 600, 360, options);
        const QImage figure = timeChartFigure(chart, 200, 600, options.floor, true);
        QCOMPARE(figure.size(), QSize(ChartAxisLeft + ChartWidth + ChartAxisRight,
                                      ChartAxisTop + ChartHeight + ChartAxisBottom));
        const int base = options.floor == ChartFloor::RtMin ? 200 : 0;
        const auto row = [&](int v) { return std::min(int(109 - (v - base) * 109.0 / (600 - base)), 108); };

        for (int y = 0; y < ChartHeight; ++y)
            for (int x = 0; x < ChartWidth; ++x) {
                const QRgb drawn = figure.pixel(ChartAxisLeft + x, ChartAxisTop + y);
                if (drawn != chart.pixel(x, y)) {
                    QVERIFY2(chart.pixel(x, y) == qRgb(255, 255, 255) && drawn == ChartLevelColour.rgb(),
                             qPrintable(QStringLiteral("chart changed at %1, %2").arg(x).arg(y)));
                    QVERIFY2(y == row(200) || y == row(600), qPrintable(QStringLiteral("a level at row %1").arg(y)));
                }
            }
        const QRect chartArea(ChartAxisLeft, ChartAxisTop, ChartWidth, ChartHeight);
        if (options.floor == ChartFloor::Zero) // inside the chart: the RT Min level is drawn across it
            QVERIFY(pixelsOf(figure, QRect(ChartAxisLeft, ChartAxisTop + row(200), ChartWidth, 1),
                             ChartLevelColour.rgb()) > 100);

        // Ticks: on their rows and nowhere else in the tick column; each with its number.
        const int tickX = ChartAxisLeft - 3;
        QList<int> tickRows;
        for (int y = 0; y < figure.height(); ++y)
            if (qGray(figure.pixel(tickX, y)) < 100)
                tickRows << y - ChartAxisTop;
        QList<int> expected;
        for (int v : ticks)
            expected.prepend(row(v)); // the largest value on top
        QCOMPARE(tickRows, expected);
        for (int v : ticks)
            QVERIFY2(inked(figure, QRect(0, ChartAxisTop + row(v) - 5, ChartAxisLeft - 8, 11)),
                     qPrintable(QStringLiteral("no number at %1 ms").arg(v)));
        QVERIFY(!inked(figure, QRect(0, ChartAxisTop + (row(ticks[0]) + row(ticks[1])) / 2 - 1, ChartAxisLeft - 8, 3)));

        // The levels' names at the right, in their colour, beside their rows.
        const int right = ChartAxisLeft + ChartWidth + 2;
        const auto named = [&](int r) {
            const int y = std::clamp(ChartAxisTop + r, 7, figure.height() - 7);
            return pixelsOf(figure, QRect(right, y - 6, ChartAxisRight - 2, 13), ChartLevelColour.rgb());
        };
        QVERIFY(named(row(600)) > 20);
        QVERIFY(named(row(200)) > 20);
    }

    // Without a scale (no step, or RT Min 0) the figure holds the plain chart and nothing else.
    void timeFigureWithoutScaleIsThePlainChart() {
        const QImage chart = renderTimeChart({}, 0, 0, 0, ChartOptions{});
        const QImage figure = timeChartFigure(chart, 0, 0, ChartFloor::RtMin, false);
        QCOMPARE(figure.copy(ChartAxisLeft, ChartAxisTop, ChartWidth, ChartHeight), chart);
        const QRect chartArea(ChartAxisLeft, ChartAxisTop, ChartWidth, ChartHeight);
        for (int y = 0; y < figure.height(); ++y)
            for (int x = 0; x < figure.width(); ++x)
                if (!chartArea.contains(x, y))
                    QCOMPARE(figure.pixel(x, y), qRgb(255, 255, 255));
    }

    // The distribution's time axis: a tick every 200 ms at its pixel (4 ms a pixel) with its number,
    // 0ms and 1200ms at the ends; the chart above stays as drawn.
    void distributionFigureHasItsTimeAxis() {
        const std::vector<int> series{300, 310, 320, 450, 800};
        const QImage chart = renderDistributionChart(series, 300, ChartOptions{});
        const QImage figure = distributionChartFigure(chart);
        QCOMPARE(figure.copy(ChartAxisLeft, ChartAxisTop, ChartWidth, ChartHeight), chart);
        const int tickY = ChartAxisTop + ChartHeight + 2;
        QList<int> tickColumns;
        for (int x = 0; x < figure.width(); ++x)
            if (qGray(figure.pixel(x, tickY)) < 100)
                tickColumns << x - ChartAxisLeft;
        QCOMPARE(tickColumns, (QList<int>{0, 50, 100, 150, 200, 250, 300}));
        for (int x : tickColumns)
            QVERIFY(inked(figure, QRect(ChartAxisLeft + x - 8, tickY + 4, 17, 10)));
    }
};

KEZ_TEST_MAIN(TestAnalysisCharts)
#include "test_analysis_charts.moc"
