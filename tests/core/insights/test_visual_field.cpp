#include "insights/visual_field.h"
#include "test_main.h"
#include "insights/field_lines.h"
#include "insights/visual_field_json.h"

#include <QJsonArray>
#include <QtTest>
#include <map>

using namespace kez;

namespace {

// Every light of the panel struck twice at 400 ms.
FieldTest everyLightTwice(int panelType) {
    FieldTest test;
    test.modeCode = 1;
    test.panelType = panelType;
    const FieldGrid grid = fieldGridOfPanel(panelType);
    for (int round = 0; round < 2; ++round)
        for (int q = 1; q <= grid.sections; ++q)
            for (int l = 1; l <= grid.lightsPerSection; ++l)
                test.steps.push_back({q, l, false, 400, 0});
    return test;
}

// On the 80-light panel section 1 is the upper left, 2 the upper right, 3 the lower left and
// 4 the lower right quadrant (light 1 of each; see regionsOfEachLayout).
enum Quadrant { UpperLeft = 1, UpperRight = 2, LowerLeft = 3, LowerRight = 4 };

// A test of the given hit times per quadrant (0 a miss), stored as both times so that every
// mode reads them as its reaction.
FieldTest quadrantTest(const std::map<Quadrant, std::vector<int>>& times, int modeCode = 1) {
    FieldTest test;
    test.modeCode = modeCode;
    for (const auto& [quadrant, list] : times)
        for (const int time : list)
            test.steps.push_back({int(quadrant), 1, false, time, time});
    return test;
}

// `count` times alternating mean - 10 and mean + 10 (count even: the cell's mean is `mean`).
std::vector<int> pairsAround(int mean, int count) {
    std::vector<int> times;
    for (int i = 0; i < count; ++i)
        times.push_back(mean + (i % 2 == 0 ? -10 : 10));
    return times;
}

// A light of the 80-light panel on the given ring.
FieldStep stepOnRing(int ring, int time) {
    const FieldGrid grid = fieldGridOfPanel(0);
    for (int q = 1; q <= 4; ++q)
        for (int l = 1; l <= 20; ++l) {
            int x = 0, y = 0;
            fieldCellOf(0, q, l, &x, &y);
            if (fieldRingOf(grid, x, y) == ring)
                return {q, l, false, time, 0};
        }
    return {};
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
        const VisualField field = analyseVisualField(everyLightTwice(panel));
        QList<int> steps;
        for (const FieldRegion& ring : field.rings)
            steps << ring.steps / 2;
        QCOMPARE(steps, sizes);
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
    }

    // Unbalanced halves: the upper half holds 10 left and 4 right hits, the lower 6 left and 12
    // right, the left 50 ms slower and no upper effect. The halves' means differ by 19 ms up and
    // down (the left's slowness leaking in), but the fit gives c = 0 exactly and b = 50.
    // By hand: X'X = [32 16 14; 16 16 10; 14 10 14], det 1728, its inverse's diagonal 252/1728
    // for b and 256/1728 for c; every residual is -/+10, so s^2 = 3200 / 29;
    // t(0.9875, 29) = 2.363846.
    void fitAdjustsForTheOtherHalves() {
        const VisualField field = analyseVisualField(quadrantTest({{UpperLeft, pairsAround(400, 10)},
                                                                   {UpperRight, pairsAround(350, 4)},
                                                                   {LowerLeft, pairsAround(400, 6)},
                                                                   {LowerRight, pairsAround(350, 12)}}));
        QVERIFY(std::abs(*field.upper.meanMs - *field.lower.meanMs - 19.05) < 0.01);
        QVERIFY(!field.fit.singular);
        QCOMPARE(field.fit.degreesOfFreedom, 29);
        QCOMPARE(*field.fit.interceptMs, 350.0);
        const FieldEstimate b = *field.leftRight.estimate;
        const FieldEstimate c = *field.upperLower.estimate;
        QCOMPARE(b.ms, 50.0);
        QCOMPARE(c.ms, 0.0);
        QVERIFY(std::abs(b.standardErrorMs - 4.011478) < 1e-6);
        QVERIFY(std::abs(c.standardErrorMs - 4.043190) < 1e-6);
        QVERIFY(std::abs(b.interval.low - 40.517484) < 1e-5);
        QVERIFY(std::abs(b.interval.high - 59.482516) < 1e-5);
        QVERIFY(std::abs(c.interval.high - 9.557478) < 1e-5);
        QCOMPARE(*field.leftRight.verdict, FieldVerdict::Clear);
        QCOMPARE(*field.upperLower.verdict, FieldVerdict::None);
        const QStringList lines = fieldLines(field, FieldLanguage::English);
        QCOMPARE(lines.value(0), QStringLiteral("left slower by 50 ms (97.5% 41 to 59): clear"));
        QCOMPARE(lines.value(1), QStringLiteral("upper - lower 0 ms (97.5% -10 to 10)"));
    }

    // Lights only upper left and lower right: left and upper cannot be told apart, so neither
    // difference gets a figure, and the lines say why.
    void singularFit() {
        const VisualField field = analyseVisualField(
            quadrantTest({{UpperLeft, pairsAround(450, 10)}, {LowerRight, pairsAround(350, 10)}}));
        QVERIFY(field.fit.singular);
        for (const FieldDifference* difference : {&field.leftRight, &field.upperLower}) {
            QVERIFY(!difference->estimate);
            QCOMPARE(difference->gap, FieldGap::Singular);
            QVERIFY(!difference->verdict);
        }
        QVERIFY(fieldLines(field, FieldLanguage::English)
                    .contains(QStringLiteral(
                        "the lights of this protocol do not separate left from upper: no side figures")));
    }

    // A half of 7 hits gives its side no figure (misses do not count); 8 do. The other side's
    // figure stands either way.
    void halfOfSevenHits_data() {
        QTest::addColumn<int>("lowerLeftHits");
        QTest::addColumn<bool>("leftRightFigure");
        QTest::newRow("7 left hits and a miss") << 3 << false;
        QTest::newRow("8 left hits") << 4 << true;
    }
    void halfOfSevenHits() {
        QFETCH(int, lowerLeftHits);
        QFETCH(bool, leftRightFigure);
        std::vector<int> lowerLeft = pairsAround(420, lowerLeftHits + lowerLeftHits % 2);
        lowerLeft.resize(std::size_t(lowerLeftHits));
        lowerLeft.push_back(0);
        const VisualField field = analyseVisualField(quadrantTest({{UpperLeft, pairsAround(400, 4)},
                                                                   {UpperRight, pairsAround(350, 10)},
                                                                   {LowerLeft, lowerLeft},
                                                                   {LowerRight, pairsAround(350, 10)}}));
        QCOMPARE(field.left.hits, lowerLeftHits + 4);
        QCOMPARE(bool(field.leftRight.estimate), leftRightFigure);
        QCOMPARE(field.leftRight.gap, leftRightFigure ? FieldGap::None : FieldGap::TooFewHits);
        QVERIFY(field.upperLower.estimate);
        if (!leftRightFigure)
            QCOMPARE(fieldLines(field, FieldLanguage::English).value(0),
                     QStringLiteral("left - right: too few hits (7 left, 20 right; 8 each needed)"));
    }

    // The two-sided Fisher p, worked out exactly from the hypergeometric probabilities.
    void fisherExact_data() {
        QTest::addColumn<QList<int>>("table"); // misses A, steps A, misses B, steps B
        QTest::addColumn<double>("p");
        QTest::newRow("8 of 20 against 1 of 20") << QList<int>{8, 20, 1, 20} << 8.0 / 407;
        QTest::newRow("3 of 5 against 0 of 6") << QList<int>{3, 5, 0, 6} << 2.0 / 33;
        QTest::newRow("0 of 4 against 4 of 4") << QList<int>{0, 4, 4, 4} << 1.0 / 35;
        QTest::newRow("the same rate") << QList<int>{1, 10, 1, 10} << 1.0;
        QTest::newRow("no miss at all") << QList<int>{0, 12, 0, 9} << 1.0;
    }
    void fisherExact() {
        QFETCH(QList<int>, table);
        QFETCH(double, p);
        const std::optional<double> computed = fisherExactTwoSided(table[0], table[1], table[2], table[3]);
        QVERIFY(computed);
        QVERIFY2(std::abs(*computed - p) < 1e-12, qPrintable(QString::number(*computed, 'g', 17)));
        QVERIFY(!fisherExactTwoSided(0, 0, 3, 10)); // a half without a step
    }

    // 8 misses of 20 on the left against 1 of 20 on the right are marked, with the p written as
    // the lines write it; in a self-paced test the same table is not.
    void moreMissesOnOneSide() {
        std::vector<int> left = pairsAround(350, 12);
        left.insert(left.end(), 8, 0);
        std::vector<int> right = pairsAround(350, 18);
        right.push_back(0);
        right.push_back(360);
        const FieldTest test = quadrantTest({{UpperLeft, left}, {UpperRight, right}});
        const VisualField field = analyseVisualField(test);
        QCOMPARE(*field.leftRightMisses.p, 8.0 / 407);
        QVERIFY(field.leftRightMisses.marked);
        QVERIFY(field.leftRightMisses.firstHasMore);
        QVERIFY(fieldLines(field, FieldLanguage::English)
                    .contains(QStringLiteral("more misses on the left (8 of 20 against 1 of 20, p = 0.02)")));
        QVERIFY(!field.upperLowerMisses.p); // nothing in the lower half
        FieldTest selfPaced = test;
        selfPaced.modeCode = 3;
        QVERIFY(!analyseVisualField(selfPaced).leftRightMisses.marked);
    }

    // Rings 0, 1 and 2 with hits 300/320, 330/350 and 360/380: slope 30 ms per ring, residuals
    // -/+10, SE sqrt(150 / 4), t(0.975, 4) = 2.776445; over the span of 2 rings the edge is
    // 60 ms slower (95% 26 to 94): possible. With the third ring at one hit there is no trend.
    void ringTrend() {
        FieldTest test;
        test.modeCode = 1;
        for (const auto& [ring, time] :
             std::vector<std::pair<int, int>>{{0, 300}, {0, 320}, {1, 330}, {1, 350}, {2, 360}, {2, 380}})
            test.steps.push_back(stepOnRing(ring, time));
        const VisualField field = analyseVisualField(test);
        const FieldTrend& trend = field.ringTrend;
        QCOMPARE(trend.ringsWithTwoHits, 3);
        QCOMPARE(trend.slope->ms, 30.0);
        QVERIFY(std::abs(trend.slope->standardErrorMs - std::sqrt(150.0 / 4)) < 1e-9);
        QCOMPARE(trend.ringSpan, 2);
        QCOMPARE(trend.centreToEdge->ms, 60.0);
        QVERIFY(std::abs(trend.centreToEdge->interval.low - (60 - 2 * 2.776445 * std::sqrt(37.5))) < 1e-4);
        QCOMPARE(*trend.verdict, FieldVerdict::Possible);
        QVERIFY(fieldLines(field, FieldLanguage::English)
                    .contains(QStringLiteral("possibly edge slower than centre by 60 ms (95% 26 to 94)")));

        test.steps.pop_back();
        const VisualField twoRings = analyseVisualField(test);
        QCOMPARE(twoRings.ringTrend.ringsWithTwoHits, 2);
        QVERIFY(!twoRings.ringTrend.slope);
        QVERIFY(!twoRings.ringTrend.verdict);
        QVERIFY(fieldLines(twoRings, FieldLanguage::English)
                    .contains(QStringLiteral("ring trend: needs 3 rings with 2 hits each (2 here)")));
    }

    // A self-paced test has its figures but no verdict, whatever they show, and says that its
    // times include the reach; the same steps in a fixed-interval test are judged.
    void selfPacedGivesNoVerdict() {
        const auto times = std::map<Quadrant, std::vector<int>>{{UpperLeft, pairsAround(500, 10)},
                                                                {UpperRight, pairsAround(350, 10)},
                                                                {LowerLeft, pairsAround(500, 10)},
                                                                {LowerRight, pairsAround(350, 10)}};
        const VisualField selfPaced = analyseVisualField(quadrantTest(times, 0));
        QVERIFY(selfPaced.includesReach);
        QCOMPARE(selfPaced.leftRight.estimate->ms, 150.0);
        QVERIFY(!selfPaced.leftRight.verdict);
        QVERIFY(!selfPaced.upperLower.verdict);
        const QStringList lines = fieldLines(selfPaced, FieldLanguage::English);
        QVERIFY2(lines.value(0).startsWith(QStringLiteral("left - right 150 ms (97.5% ")),
                 qPrintable(lines.value(0)));
        QCOMPARE(lines.last(), QStringLiteral("times include the reach from the previous light"));
        QVERIFY(!lines.join(QLatin1Char(' ')).contains(QStringLiteral("slower")));
        QCOMPARE(*analyseVisualField(quadrantTest(times, 1)).leftRight.verdict, FieldVerdict::Clear);
    }

    // The verdict at the 30 ms border: clear only when the whole interval lies beyond 30 ms.
    void verdictBorder_data() {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("verdict");
        QTest::newRow("touches 30") << 30.0 << 60.0 << int(FieldVerdict::Possible);
        QTest::newRow("just beyond 30") << 30.001 << 60.0 << int(FieldVerdict::Clear);
        QTest::newRow("just beyond -30") << -60.0 << -30.001 << int(FieldVerdict::Clear);
        QTest::newRow("touches -30") << -60.0 << -30.0 << int(FieldVerdict::Possible);
        QTest::newRow("excludes 0 barely") << 0.001 << 90.0 << int(FieldVerdict::Possible);
        QTest::newRow("touches 0") << 0.0 << 90.0 << int(FieldVerdict::None);
        QTest::newRow("around 0") << -40.0 << 40.0 << int(FieldVerdict::None);
    }
    void verdictBorder() {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, verdict);
        QCOMPARE(int(fieldVerdictOf({low, high})), verdict);
    }

    // The words of each verdict, the slower side named with its interval turned its way.
    void verdictLines_data() {
        QTest::addColumn<double>("estimate");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QString>("line");
        QTest::newRow("clear") << 84.4 << 52.3 << 116.5 << "left slower by 84 ms (97.5% 52 to 117): clear";
        QTest::newRow("possible") << 25.0 << 5.0 << 45.0 << "possibly left slower by 25 ms (97.5% 5 to 45)";
        QTest::newRow("clear, right")
            << -84.4 << -116.5 << -52.3 << "right slower by 84 ms (97.5% 52 to 117): clear";
        QTest::newRow("possible, right")
            << -40.0 << -70.0 << -10.0 << "possibly right slower by 40 ms (97.5% 10 to 70)";
        QTest::newRow("none") << -12.0 << -32.0 << 8.0 << "left - right -12 ms (97.5% -32 to 8)";
    }
    void verdictLines() {
        QFETCH(double, estimate);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QString, line);
        VisualField field;
        field.leftRight.estimate = FieldEstimate{estimate, 10, {low, high}};
        field.leftRight.verdict = fieldVerdictOf({low, high});
        QCOMPARE(fieldLines(field, FieldLanguage::English).value(0), line);
    }

    // The JSON names its method, keeps the figures unrounded and carries the English lines.
    void json() {
        const VisualField field = analyseVisualField(quadrantTest({{UpperLeft, pairsAround(400, 10)},
                                                                   {UpperRight, pairsAround(350, 4)},
                                                                   {LowerLeft, pairsAround(400, 6)},
                                                                   {LowerRight, pairsAround(350, 12)}}));
        const QJsonObject json = visualFieldJson(field);
        QCOMPARE(json["method"].toString(), QStringLiteral("ols-t/1"));
        QVERIFY(!json.contains(QStringLiteral("seed")));
        const QJsonObject leftRight = json["left_minus_right"].toObject();
        QCOMPARE(leftRight["estimate_ms"].toDouble(), 50.0);
        QCOMPARE(leftRight["interval_ms"].toArray()[0].toDouble(), field.leftRight.estimate->interval.low);
        QCOMPARE(leftRight["verdict"].toString(), QStringLiteral("clear"));
        QVERIFY(leftRight["no_figure"].isNull());
        QCOMPARE(json["upper_minus_lower"].toObject()["verdict"].toString(), QStringLiteral("none"));
        QCOMPARE(json["fit"].toObject()["degrees_of_freedom"].toInt(), 29);
        QCOMPARE(json["ring_trend"].toObject()["edge_minus_centre"].toObject()["level"].toDouble(), 0.95);
        QCOMPARE(json["lines"].toArray()[0].toString(),
                 QStringLiteral("left slower by 50 ms (97.5% 41 to 59): clear"));
    }
};

KEZ_TEST_GUILESS_MAIN(TestVisualField)
#include "test_visual_field.moc"
