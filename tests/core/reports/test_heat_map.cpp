/*
 * Tests how heat maps are built from stored tests and drawn. buildHeatMap turns a StoredTest and
 * HeatMapOptions into per-light cells, each with a colour, a label, a square position and
 * visibility flags. renderHeatMap draws such a map into an image, and heatColour, legendColours
 * and blurPass are called directly. The cases cover choosing the statistic, which stored time
 * counts in each mode, the three panel layouts, labels that stay on their squares, turning the
 * overlay off, colour edge cases, the in-place blur, and pixel comparison with expected pictures.
 */
#include "analysis_fixture.h"
#include "test_main.h"
#include "expected_picture.h"
#include "reports/heat_map.h"

#include <QtTest>

using namespace kez;
using namespace kez::testing;

// Lets TestStep serve as a data column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(kez::TestStep)

class TestHeatMap : public QObject {
    Q_OBJECT

private slots:
    // One light hit at 420 and 380 ms: the statistic decides what it shows.
    void statisticOfOneLight_data() {
        // The statistic travels as an int because HeatStatistic is not declared as a metatype; it
        // is cast back when read.
        QTest::addColumn<int>("statistic");
        QTest::addColumn<QString>("label");
        QTest::newRow("average") << int(HeatStatistic::Average) << "400";
        QTest::newRow("lowest") << int(HeatStatistic::Lowest) << "380";
        QTest::newRow("highest") << int(HeatStatistic::Highest) << "420";
    }
    void statisticOfOneLight() {
        QFETCH(int, statistic);
        QFETCH(QString, label);
        // Two hits on the same light (2, 7) with 420 and 380, so the average is 400, the lowest
        // 380 and the highest 420.
        const StoredTest test = makeTest("KEZ80", 380, 400, 420, {{0, 2, 7, 420, 0}, {0, 2, 7, 380, 0}});
        HeatMapOptions options;
        options.statistic = HeatStatistic(statistic);
        const HeatMap map = buildHeatMap(test, options);
        QVERIFY(map.cell(2, 7).labelShown);
        QCOMPARE(map.cell(2, 7).label, label);
        // The square of (2, 7) is at (189, 39). Its label sits 5 pixels right and 8 down, at (194,
        // 47).
        QCOMPARE(map.cell(2, 7).square, QPoint(9 + 30 + 150, 9 + 30));
        QCOMPARE(map.cell(2, 7).labelPosition(), QPoint(194, 47));
    }

    // Each light is coloured and labelled by the reaction time of the test's mode family, and
    // a miss colours nothing: a random-interval test stores the interval the light stayed lit
    // first and the reaction second, a self-paced test its running total first.
    void reactionTimeOfTheModeAndMisses_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<TestStep>("hit");  // on light (1, 1), reaction 100 ms
        QTest::addColumn<TestStep>("miss"); // on light (1, 2)
        // The reaction of 100 ms sits in the fourth field for modes 1 and 6 and in the fifth for
        // modes 2, 5, 7 and 3. The random-interval miss has 1700 in the fourth field but 0 as its
        // reaction, so it must still colour nothing.
        QTest::newRow("fixed interval") << 1 << TestStep{0, 1, 1, 100, 0} << TestStep{0, 1, 2, 0, 0};
        QTest::newRow("fixed go/no-go") << 6 << TestStep{0, 1, 1, 100, 0} << TestStep{0, 1, 2, 0, 0};
        for (const int mode : {2, 5, 7})
            QTest::addRow("random interval %d", mode)
                << mode << TestStep{0, 1, 1, 1400, 100} << TestStep{0, 1, 2, 1700, 0};
        QTest::newRow("self-paced simultaneous") << 3 << TestStep{0, 1, 1, 900, 100} << TestStep{0, 1, 2, 0, 0};
    }
    void reactionTimeOfTheModeAndMisses() {
        QFETCH(int, mode);
        QFETCH(TestStep, hit);
        QFETCH(TestStep, miss);
        const StoredTest test = makeTest("KEZ80", 100, 150, 200, {hit, miss}, mode);
        const HeatMap map = buildHeatMap(test, {});
        QCOMPARE(map.cell(1, 1).label, QStringLiteral("100"));
        QCOMPARE(map.cell(1, 1).colour, QColor(0, 255, 0)); // RT Min
        QCOMPARE(map.cell(1, 2).colour, QColor(Qt::white));
        QVERIFY(!map.cell(1, 2).labelShown);
    }

    // The 32-light layouts show 32 squares where they stand and never write on sections 3 and 4.
    void layoutsShowTheirLights_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QPoint>("lastSquare"); // of (2, 16) or (4, 20)
        // The last square is (4, 20) on the 80 layout at (279, 219), and (2, 16) on the 32
        // layouts. An empty panel name falls back to the 80 layout.
        QTest::newRow("80") << "KEZ80" << 80 << QPoint(9 + 120 + 150, 9 + 90 + 120);
        QTest::newRow("32 landscape") << "KEZ32L" << 32 << QPoint(160 + 90, 70 + 90);
        QTest::newRow("32 portrait") << "KEZ32P" << 32 << QPoint(98 + 90, 129 + 90);
        QTest::newRow("unknown panel is the 80") << "" << 80 << QPoint(9 + 120 + 150, 9 + 90 + 120);
    }
    void layoutsShowTheirLights() {
        QFETCH(QString, panel);
        QFETCH(int, shown);
        QFETCH(QPoint, lastSquare);
        const StoredTest test =
            makeTest(panel, 300, 350, 400, {{0, 3, 2, 300, 0}, {0, 4, 20, 400, 0}, {0, 2, 16, 350, 0}});
        const HeatMap map = buildHeatMap(test, {});
        int count = 0;
        for (const HeatCell& cell : map.cells)
            count += cell.shown ? 1 : 0;
        QCOMPARE(count, shown);
        QCOMPARE(shown == 80 ? map.cell(4, 20).square : map.cell(2, 16).square, lastSquare);
        QCOMPARE(map.cell(3, 2).labelShown, shown == 80);
        QCOMPARE(map.cell(4, 20).labelShown, shown == 80);
    }

    // A light's value stays on its own square, however many digits it has: nothing of it
    // reaches the next square to the right, and a short value keeps its place.
    void valuesStayOnTheirSquares_data() {
        QTest::addColumn<int>("time");
        // A minimum offset of 5 for three digits checks that a short value is not pushed towards
        // the left edge.
        QTest::addColumn<int>("firstColumn"); // of the text, from the square's left edge, at least
        QTest::newRow("3 digits") << 420 << 5;
        QTest::newRow("4 digits") << 8888 << 1;
        QTest::newRow("5 digits") << 12345 << 1;
        QTest::newRow("5 wide digits") << 88888 << 1;
    }
    void valuesStayOnTheirSquares() {
        QFETCH(int, time);
        QFETCH(int, firstColumn);
        // The scan runs from the square's left edge to the image's right edge along the square's
        // rows. Any black ink spilling into the empty neighbour would raise right past the square.
        const StoredTest test = makeTest("KEZ80", 300, 300, time, {{0, 2, 7, time, 0}}); // (2, 8) stays empty
        const HeatMap map = buildHeatMap(test, {});
        QCOMPARE(map.cell(2, 7).label, QString::number(time));
        const QImage image = renderHeatMap(map, {}).convertToFormat(QImage::Format_RGB32);
        const QPoint square = map.cell(2, 7).square;
        // left starts past any real offset, and right at -1 marks that no ink was found.
        int left = HeatMap::Width, right = -1;
        for (int y = square.y(); y < square.y() + HeatMap::SquareSize; ++y)
            for (int x = square.x(); x < HeatMap::Width; ++x)
                if (image.pixel(x, y) == qRgb(0, 0, 0)) {
                    left = std::min(left, x - square.x());
                    right = std::max(right, x - square.x());
                }
        QVERIFY2(right >= 0, "the value is written");
        // The text must end before the square's last column, so one column of the square stays
        // free.
        QVERIFY2(right < HeatMap::SquareSize - 1, qPrintable(QStringLiteral("reaches column %1").arg(right)));
        QVERIFY(left >= firstColumn);
    }

    void overlayOffWritesNothing() {
        HeatMapOptions options;
        options.overlay = false;
        for (const char* panel : {"KEZ80", "KEZ32L", "KEZ32P"}) {
            const HeatMap map = buildHeatMap(spreadTest(panel), options);
            for (const HeatCell& cell : map.cells)
                QVERIFY2(!cell.labelShown, panel);
        }
    }

    // The open points of the colour formula: empty range, values outside it, no hit at all.
    void colourOpenPoints() {
        const QColor lime(0, 255, 0), red(255, 0, 0);
        // An empty range gives the low colour. A value below the range clamps to low and a value
        // above clamps to high. The midpoint 400 of 300..500 gives 255 × 0.5 = 127.5 per channel,
        // which comes out as 127.
        QCOMPARE(heatColour(300, 300, 300, lime, red), lime);
        QCOMPARE(heatColour(100, 300, 500, lime, red), lime);
        QCOMPARE(heatColour(900, 300, 500, lime, red), red);
        QCOMPARE(heatColour(400, 300, 500, lime, red), QColor(127, 127, 0));

        // With no hit at all, every cell is white and unlabelled, not only the cell of the step.
        const HeatMap noHit = buildHeatMap(makeTest("KEZ80", 0, 0, 0, {{0, 1, 1, 0, 0}}), {});
        for (const HeatCell& cell : noHit.cells) {
            QCOMPARE(cell.colour, QColor(Qt::white));
            QVERIFY(!cell.labelShown);
        }
        const HeatMap flat = buildHeatMap(makeTest("KEZ80", 300, 300, 300, {{0, 1, 1, 300, 0}}), {});
        QCOMPARE(flat.cell(1, 1).colour, lime);
    }

    void legendIsHalvedPerChannel() {
        const auto legend = legendColours(QColor(0, 255, 0), QColor(255, 0, 0));
        // legend[2] is the midpoint, legend[1] and legend[3] mirror each other between it and the
        // ends, and legend[4] is the high colour.
        QCOMPARE(legend[2], QColor(127, 127, 0));
        QCOMPARE(legend[1], QColor(63, 190, 0));
        QCOMPARE(legend[3], QColor(190, 63, 0));
        QCOMPARE(legend[4], QColor(255, 0, 0));
    }

    // The pass writes in place: the second window already sees the first one's result.
    void blurPassWritesInPlace() {
        // A 6 × 5 black image with a bright left column. After one pass, the border column keeps
        // its 250, and the values at (2, 2) and (3, 2) depend on pixels already rewritten in the
        // same pass.
        QImage image(6, 5, QImage::Format_RGB32);
        image.fill(Qt::black);
        for (int y = 0; y < 5; ++y)
            image.setPixel(0, y, qRgb(250, 250, 250));
        blurPass(image);
        QCOMPARE(qRed(image.pixel(2, 2)), 50);
        QCOMPARE(qRed(image.pixel(3, 2)), 2);
        QCOMPARE(qRed(image.pixel(0, 2)), 250); // the border stays
        QCOMPARE(qRed(image.pixel(4, 2)), 0);
    }

    void pictures_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("blur");
        QTest::addColumn<bool>("overlay");
        // The data tags also name the expected picture files, through currentDataTag below.
        QTest::newRow("heat80_plain") << "KEZ80" << false << false;
        QTest::newRow("heat80_blur_overlay") << "KEZ80" << true << true;
        QTest::newRow("heat32L_overlay") << "KEZ32L" << false << true;
        QTest::newRow("heat32L_blur") << "KEZ32L" << true << false;
        QTest::newRow("heat32P_overlay") << "KEZ32P" << false << true;
        QTest::newRow("heat32P_blur") << "KEZ32P" << true << false;
    }
    void pictures() {
        QFETCH(QString, panel);
        QFETCH(bool, blur);
        QFETCH(bool, overlay);
        HeatMapOptions options;
        options.blur = blur;
        options.overlay = overlay;
        const QImage image = renderHeatMap(buildHeatMap(spreadTest(panel), options), options);
        // The image is 320 × 260 whatever the panel.
        QCOMPARE(image.size(), QSize(320, 260));
        const QString problem =
            compareWithExpected(image, "tests/core/reports/expected", QTest::currentDataTag());
        // compareWithExpected returns an empty string on a match and a description of the
        // difference otherwise.
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

KEZ_TEST_MAIN(TestHeatMap)
#include "test_heat_map.moc"
