#include "insights/visual_field.h"
#include "test_main.h"
#include "insights/visual_field_json.h"

#include <QJsonArray>
#include <QtTest>
#include <functional>

using namespace kez;

namespace {

// Every light of the panel struck twice, at the time `timeOf` gives its cell (0 for a miss),
// with a small spread so that the bootstrap has something to draw from.
FieldTest everyLightTwice(int panelType, const std::function<int(int x, int y)>& timeOf, int modeCode = 1) {
    FieldTest test;
    test.modeCode = modeCode;
    test.panelType = panelType;
    test.created = 1797167398;
    const FieldGrid grid = fieldGridOfPanel(panelType);
    for (int round = 0; round < 2; ++round) {
        for (int q = 1; q <= grid.sections; ++q) {
            for (int l = 1; l <= grid.lightsPerSection; ++l) {
                int x = 0, y = 0;
                fieldCellOf(panelType, q, l, &x, &y);
                const int base = timeOf(x, y);
                const int time = base > 0 ? base + ((q * 7 + l * 13 + round * 5) % 21) - 10 : 0;
                test.steps.push_back({q, l, false, time, 0});
            }
        }
    }
    return test;
}

} // namespace

class TestVisualField : public QObject {
    Q_OBJECT

private slots:
    // Lights on each border of each layout fall in the right half and ring.
    void regionsOfEachLayout_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("q");
        QTest::addColumn<int>("l");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<int>("ring");
        QTest::newRow("80 last left column") << 0 << 1 << 5 << QPoint(4, 0) << true << true << 3;
        QTest::newRow("80 first right column") << 0 << 2 << 1 << QPoint(5, 0) << false << true << 3;
        QTest::newRow("80 last upper row, corner") << 0 << 1 << 16 << QPoint(0, 3) << true << true << 4;
        QTest::newRow("80 first lower row, centre") << 0 << 4 << 1 << QPoint(5, 4) << false << false << 0;
        QTest::newRow("32 upright left column") << 1 << 2 << 2 << QPoint(1, 4) << true << false << 0;
        QTest::newRow("32 upright right column") << 1 << 1 << 3 << QPoint(2, 0) << false << true << 3;
        QTest::newRow("32 on its side, last left") << 2 << 1 << 16 << QPoint(3, 3) << true << false << 1;
        QTest::newRow("32 on its side, first right") << 2 << 2 << 5 << QPoint(4, 1) << false << true << 0;
    }
    void regionsOfEachLayout() {
        QFETCH(int, panel);
        QFETCH(int, q);
        QFETCH(int, l);
        QFETCH(QPoint, cell);
        QFETCH(bool, left);
        QFETCH(bool, upper);
        QFETCH(int, ring);
        int x = -1, y = -1;
        QVERIFY(fieldCellOf(panel, q, l, &x, &y));
        QCOMPARE(QPoint(x, y), cell);
        const FieldGrid grid = fieldGridOfPanel(panel);
        QCOMPARE(fieldRingOf(grid, x, y), ring);

        FieldTest test;
        test.panelType = panel;
        test.modeCode = 1;
        test.steps = {{q, l, false, 400, 0}};
        const VisualField field = analyseVisualField(test);
        QCOMPARE((left ? field.left : field.right).hits, 1);
        QCOMPARE((upper ? field.upper : field.lower).hits, 1);
        QCOMPARE(field.quadrants[(upper ? 0 : 2) + (left ? 0 : 1)].hits, 1);
        QCOMPARE(field.rings[ring].hits, 1);
    }

    // The rings hold 4, 12, 20, 28 and 16 of the 80 lights, and 4, 12, 8, 8 of 32.
    void ringSizes_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("80") << 0 << QList<int>{4, 12, 20, 28, 16};
        QTest::newRow("32 upright") << 1 << QList<int>{4, 12, 8, 8};
        QTest::newRow("32 on its side") << 2 << QList<int>{4, 12, 8, 8};
    }
    void ringSizes() {
        QFETCH(int, panel);
        QFETCH(QList<int>, sizes);
        const VisualField field = analyseVisualField(everyLightTwice(panel, [](int, int) { return 400; }));
        QList<int> steps;
        for (const FieldRegion& ring : field.rings)
            steps << ring.steps / 2;
        QCOMPARE(steps, sizes);
    }

    // A left half 80 ms slower is marked, with its interval around 80; a symmetric test is
    // not; the same on a 32-light panel on its side.
    void asymmetry_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("leftExtra");
        QTest::addColumn<bool>("marked");
        QTest::newRow("80, left slower") << 0 << 80 << true;
        QTest::newRow("80, symmetric") << 0 << 0 << false;
        QTest::newRow("80, 20 ms is not enough") << 0 << 20 << false;
        QTest::newRow("32 on its side, left slower") << 2 << 80 << true;
        QTest::newRow("32 upright, symmetric") << 1 << 0 << false;
    }
    void asymmetry() {
        QFETCH(int, panel);
        QFETCH(int, leftExtra);
        QFETCH(bool, marked);
        const int width = fieldGridOfPanel(panel).width;
        const VisualField field = analyseVisualField(
            everyLightTwice(panel, [&](int x, int) { return 350 + (2 * x < width ? leftExtra : 0); }));
        QVERIFY(field.leftRight.differenceMs);
        QVERIFY(std::abs(*field.leftRight.differenceMs - leftExtra) < 5);
        QVERIFY(field.leftRight.interval);
        QVERIFY(field.leftRight.interval->low <= *field.leftRight.differenceMs);
        QVERIFY(field.leftRight.interval->high >= *field.leftRight.differenceMs);
        QVERIFY(field.leftRight.interval->high - field.leftRight.interval->low < 20);
        QCOMPARE(field.leftRight.marked, marked);
        QVERIFY(!field.upperLower.marked);
        const QStringList lines = markedAsymmetryLines(field);
        QCOMPARE(lines.size(), marked ? 1 : 0);
        if (marked) {
            const QRegularExpressionMatch line =
                QRegularExpression("^left slower by (\\d+) ms \\(95% (\\d+) to (\\d+)\\)$").match(lines[0]);
            QVERIFY2(line.hasMatch(), qPrintable(lines[0]));
            QVERIFY(std::abs(line.captured(1).toInt() - leftExtra) <= 5);
            QVERIFY(line.captured(2).toInt() <= line.captured(1).toInt());
            QVERIFY(line.captured(3).toInt() >= line.captured(1).toInt());
        }
    }

    // When the second half is the slower one, the line names it, with its interval the
    // right way round.
    void slowerSideIsNamed() {
        const VisualField field =
            analyseVisualField(everyLightTwice(0, [](int, int y) { return y >= 4 ? 460 : 350; }));
        QVERIFY(field.upperLower.marked);
        QVERIFY(*field.upperLower.differenceMs < 0);
        const QStringList lines = markedAsymmetryLines(field);
        QCOMPARE(lines.size(), 1);
        const QRegularExpressionMatch line =
            QRegularExpression("^lower slower by (\\d+) ms \\(95% (\\d+) to (\\d+)\\)$").match(lines[0]);
        QVERIFY2(line.hasMatch(), qPrintable(lines[0]));
        QVERIFY(std::abs(line.captured(1).toInt() - 110) <= 5);
        QVERIFY(line.captured(2).toInt() <= line.captured(1).toInt());
        QVERIFY(line.captured(3).toInt() >= line.captured(1).toInt());
    }

    // A half without hits has no mean and no interval and is never marked; its miss rate
    // still counts. A half with one hit has a difference but no interval.
    void missedAndThinHalves() {
        const VisualField allMissed =
            analyseVisualField(everyLightTwice(0, [](int x, int) { return x < 5 ? 0 : 350; }));
        QCOMPARE(allMissed.left.hits, 0);
        QCOMPARE(allMissed.left.misses, 80);
        QVERIFY(!allMissed.left.meanMs);
        QVERIFY(!allMissed.leftRight.differenceMs);
        QVERIFY(!allMissed.leftRight.interval);
        QVERIFY(!allMissed.leftRight.marked);
        QCOMPARE(*allMissed.leftRight.missRateDifference, 1.0);

        FieldTest thin = everyLightTwice(0, [](int x, int) { return x < 5 ? 0 : 350; });
        thin.steps[0].time1 = 900; // (1, 1) is on the left
        const VisualField oneHit = analyseVisualField(thin);
        QCOMPARE(oneHit.left.hits, 1);
        QVERIFY(oneHit.leftRight.differenceMs);
        QVERIFY(!oneHit.leftRight.interval);
        QVERIFY(!oneHit.leftRight.marked);
    }

    // No-Go steps stay out; a random-interval test is read by its second time, the reaction.
    void goStepsByTheModesReactionTime() {
        FieldTest test;
        test.modeCode = 2;
        test.steps = {{1, 1, false, 1500, 300}, {1, 2, false, 1400, 0}, {1, 3, true, 900, 250}};
        const VisualField field = analyseVisualField(test);
        QCOMPARE(field.left.steps, 2);
        QCOMPARE(field.left.hits, 1);
        QCOMPARE(*field.left.meanMs, 300.0);
        QVERIFY(!field.includesReach);
        test.modeCode = 0;
        QVERIFY(analyseVisualField(test).includesReach);
    }

    // Times that grow 20 ms per ring give a slope of 20 with an interval of exactly 20.
    void ringTrend() {
        const FieldGrid grid = fieldGridOfPanel(0);
        FieldTest test;
        test.modeCode = 1;
        for (int q = 1; q <= 4; ++q) {
            for (int l = 1; l <= 20; ++l) {
                int x = 0, y = 0;
                fieldCellOf(0, q, l, &x, &y);
                test.steps.push_back({q, l, false, 300 + 20 * fieldRingOf(grid, x, y), 0});
            }
        }
        const VisualField field = analyseVisualField(test);
        QCOMPARE(*field.ringTrend.slopeMsPerRing, 20.0);
        QCOMPARE(field.ringTrend.interval->low, 20.0);
        QCOMPARE(field.ringTrend.interval->high, 20.0);
        QCOMPARE(*field.rings[4].medianMs, 380.0);
    }

    // The same test gives the same figures on every run; a different time changes the seed.
    void repeatableIntervals() {
        const FieldTest test = everyLightTwice(0, [](int x, int) { return 350 + (x < 5 ? 60 : 0); });
        const QJsonObject first = visualFieldJson(analyseVisualField(test));
        QCOMPARE(visualFieldJson(analyseVisualField(test)), first);
        FieldTest changed = test;
        changed.steps.back().time1 += 1;
        QVERIFY(fieldSeed(changed) != fieldSeed(test));
        QVERIFY(first["left_minus_right"].toObject()["marked"].toBool());
        QCOMPARE(first["rings"].toArray().size(), 5);
    }

    void quantiles() {
        QCOMPARE(quantileType7({1, 2, 3, 4}, 0.25), 1.75);
        QCOMPARE(quantileType7({1, 2, 3, 4}, 1.0), 4.0);
        QCOMPARE(quantileType7({5}, 0.975), 5.0);
    }
};

KEZ_TEST_GUILESS_MAIN(TestVisualField)
#include "test_visual_field.moc"
