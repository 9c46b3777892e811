// The engine's rules that need no run: the summary, the percentages, random intervals, step
// texts, the colour rules with intensity scaling, and the adjacency picker's hints.

#include "engine/adjacency_picker.h"
#include "test_main.h"
#include "engine/colour_selection.h"
#include "engine/random_source.h"
#include "engine/step_text.h"
#include "engine/test_summary.h"

#include <QtTest>
#include <set>

using namespace kez;

// These declarations let QTest::addColumn and QFETCH carry row vectors and summaries through the
// data rows of summary_data.
Q_DECLARE_METATYPE(std::vector<kez::GridRow>)
Q_DECLARE_METATYPE(kez::TestSummary)

namespace {

// Builds a grid row with the step-number column empty, since the summaries below are expected
// without it. t2 and t3 fill columns 2 and 3.
GridRow row(const QString& light, const QString& t2, const QString& t3 = QString()) {
    return GridRow{QString(), light, t2, t3};
}

} // namespace

class TestEngineRules : public QObject {
    Q_OBJECT
private slots:
    void summary_data();
    void summary();
    void percentages();
    void randomIntervals();
    void stepTexts();
    void goColourKeepsNoGoApart();
    void customColoursAndIntensity_data();
    void customColoursAndIntensity();
    void adjacencyHints();
};

void TestEngineRules::summary_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<std::vector<GridRow>>("rows");
    QTest::addColumn<TestSummary>("expected");
    // Self-paced times come from column 3: minimum 500, maximum 800, and mean 1900 / 3 = 633.3,
    // expected as 633, so the mean is truncated. 1900 is both the last column-2 value and the
    // column-3 sum.
    QTest::newRow("self-paced 600/1100/1900")
        << 0
        << std::vector<GridRow>{row("1,1", "600", "600"), row("1,2", "1100", "500"),
                                row("1,3", "1900", "800")}
        << TestSummary{500, 633, 800, 1900, 100.0f, 0.0f};
    // A 0 is a miss. It lowers the hit share to 3 of 4 = 75% and is left out of the times, whose
    // mean (300 + 350 + 420) / 3 = 356.7 becomes 356.
    QTest::newRow("fixed 300/350/420/miss")
        << 1 << std::vector<GridRow>{row("1,1", "300"), row("1,2", "350"), row("1,3", "420"), row("1,4", "0")}
        << TestSummary{300, 356, 420, 1070, 75.0f, 0.0f};
    // Column 3's 0 is the miss here: two hits of three, mean (250 + 350) / 2 = 300, total 600.
    QTest::newRow("random: R-Time in column 3, O-Time ignored")
        << 2
        << std::vector<GridRow>{row("1,1", "450", "250"), row("1,2", "400", "0"), row("1,3", "500", "350")}
        << TestSummary{250, 300, 350, 600, percentOf(2, 3), 0.0f};
    // Go steps 300, 0 and 500 give 2 hits of 3 and a mean of 400. Of the two no-go steps, one was
    // struck (280), which gives the 50.
    QTest::newRow("go/no-go: no-go steps counted apart")
        << 6
        << std::vector<GridRow>{row("1,1", "300"), row("N1,2", "280"), row("1,3", "0"), row("N1,4", "0"),
                                row("1,5", "500")}
        << TestSummary{300, 400, 500, 800, percentOf(2, 3), 50.0f};
    // Both times count towards the mean, maximum and total ((9999 + 12000) / 2 = 10999.5, expected
    // as 10999) but not towards the minimum, which stays 0.
    QTest::newRow("times of 9999 and more never the minimum")
        << 1 << std::vector<GridRow>{row("1,1", "9999"), row("1,2", "12000")}
        << TestSummary{0, 10999, 12000, 21999, 100.0f, 0.0f};
    // With no hits every field is zero, so no mean is divided by a zero count.
    QTest::newRow("nothing hit") << 1 << std::vector<GridRow>{row("1,1", "0"), row("1,2", "0")}
                                 << TestSummary{0, 0, 0, 0, 0.0f, 0.0f};
}

void TestEngineRules::summary() {
    QFETCH(int, mode);
    QFETCH(std::vector<GridRow>, rows);
    QFETCH(TestSummary, expected);
    QCOMPARE(computeTestSummary(mode, rows), expected);
}

// percentText prints two decimals followed by a space and %. percentOf divides in single precision
// and returns 0 for a zero denominator instead of dividing.
void TestEngineRules::percentages() {
    QCOMPARE(percentText(75.0f), QStringLiteral("75.00 %"));
    QCOMPARE(percentText(percentOf(1, 3)), QStringLiteral("33.33 %"));
    QCOMPARE(percentOf(3, 0), 0.0f);
    // A third of 100 is the single-precision value that reads back as 33.3333320617676.
    QCOMPARE(QString::number(static_cast<double>(percentOf(1, 3)), 'g', 15),
             QStringLiteral("33.3333320617676"));
}

// A fixed seed makes the draws repeat across runs. Intervals are multiples of 10 and both ends are
// reachable. A reversed range gives 0 and a one-value range gives that value. next15Bits must
// reach its top bit, 16384, somewhere in 200 draws.
void TestEngineRules::randomIntervals() {
    RandomSource random(12345);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int interval = random.drawInterval(400, 500);
        QVERIFY2(interval >= 400 && interval <= 500 && interval % 10 == 0,
                 qPrintable(QString::number(interval)));
        seen.insert(interval);
    }
    QCOMPARE(seen.size(), std::size_t(11)); // 400, 410, ..., 500 all occur
    QCOMPARE(random.drawInterval(500, 400), 0);
    QCOMPARE(random.drawInterval(450, 450), 450);
    bool highBitSeen = false;
    for (int i = 0; i < 200; ++i) {
        const int r = random.next15Bits();
        QVERIFY(r >= 0 && r <= 32767);
        highBitSeen = highBitSeen || r >= 16384;
    }
    QVERIFY(highBitSeen);
}

void TestEngineRules::stepTexts() {
    QCOMPARE(parseStep(QStringLiteral("3,14")).q, 3);
    QCOMPARE(parseStep(QStringLiteral("3,14")).l, 14);
    QVERIFY(!parseStep(QStringLiteral("3,14")).noGo);
    const ParsedStep noGo = parseStep(QStringLiteral("N2,7"));
    QVERIFY(noGo.noGo);
    QCOMPARE(noGo.q, 2);
    QCOMPARE(noGo.l, 7);
    QCOMPARE(stepText(2, 7, true), QStringLiteral("N2,7"));
    QCOMPARE(stepText(4, 20, false), QStringLiteral("4,20"));
    // An empty text parses to quadrant 0 rather than failing.
    QCOMPARE(parseStep(QString()).q, 0);
}

void TestEngineRules::goColourKeepsNoGoApart() {
    // A fresh selection holds the start-up colours, and each step below builds on the state the
    // previous one left.
    ColourSelection colours;
    // Start-up: go red, no-go green, no-go red disabled.
    QCOMPARE(colours.goChoice(), int(ChoiceRed));
    QCOMPARE(colours.noGoChoice(), int(ChoiceGreen));
    QVERIFY(!colours.noGoChoiceEnabled(ChoiceRed));

    // No-go red while go is red cannot be chosen, neither by button nor by swatch.
    colours.chooseNoGo(ChoiceRed);
    colours.clickNoGoSwatch(ChoiceRed);
    QCOMPARE(colours.noGoChoice(), int(ChoiceGreen));

    // Go green while no-go is green moves no-go on to blue.
    colours.chooseGo(ChoiceGreen);
    QCOMPARE(colours.noGoChoice(), int(ChoiceBlue));
    QCOMPARE(colours.noGoBase(), (RgbColour{0, 0, 255}));
    QVERIFY(colours.noGoChoiceEnabled(ChoiceRed));
    QVERIFY(!colours.noGoChoiceEnabled(ChoiceGreen));

    // Go blue while no-go is blue moves no-go to its first custom colour.
    colours.setNoGoCustomColour(0, 0x3264C8);
    colours.chooseGo(ChoiceBlue);
    QCOMPARE(colours.noGoChoice(), int(ChoiceCustom1));
    QCOMPARE(colours.noGoBase(), (RgbColour{200, 100, 50}));
    QVERIFY(!colours.noGoChoiceEnabled(ChoiceBlue));

    // No-go red chosen, then go red: no-go moves to green and red is disabled again.
    colours.chooseNoGo(ChoiceRed);
    QCOMPARE(colours.noGoChoice(), int(ChoiceRed));
    colours.chooseGo(ChoiceRed);
    QCOMPARE(colours.noGoChoice(), int(ChoiceGreen));
    QVERIFY(!colours.noGoChoiceEnabled(ChoiceRed));

    // A custom go colour frees all three basic no-go colours.
    colours.chooseGo(ChoiceCustom2);
    for (int choice : {ChoiceRed, ChoiceGreen, ChoiceBlue})
        QVERIFY(colours.noGoChoiceEnabled(choice));
}

void TestEngineRules::customColoursAndIntensity_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("intensity");
    QTest::addColumn<bool>("optimise");
    QTest::addColumn<RgbColour>("expected");
    QTest::addColumn<QString>("caption");
    // Brightness scales each channel by intensity / 10 and truncates: 255 × 5 / 10 = 127.5 gives
    // 127, and (200, 100, 50) at 3 gives (60, 30, 15). Colour accuracy changes only red in these
    // rows, to 67 and 105.
    QTest::newRow("red at 5, brightness")
        << int(ChoiceRed) << 5 << false << RgbColour{127, 0, 0} << QStringLiteral("光点量度 50%");
    QTest::newRow("red at 5, colour accuracy")
        << int(ChoiceRed) << 5 << true << RgbColour{67, 0, 0} << QStringLiteral("光点量度 50%");
    QTest::newRow("custom at 10, brightness")
        << int(ChoiceCustom1) << 10 << false << RgbColour{200, 100, 50} << QStringLiteral("光点量度 100%");
    QTest::newRow("custom at 10, colour accuracy")
        << int(ChoiceCustom1) << 10 << true << RgbColour{105, 100, 50} << QStringLiteral("光点量度 100%");
    QTest::newRow("custom at 3") << int(ChoiceCustom1) << 3 << false << RgbColour{60, 30, 15}
                                 << QStringLiteral("光点量度 30%");
}

// The custom colour is set before it is chosen. goColour is read only after applyColours has run
// with the choice and intensity in place.
void TestEngineRules::customColoursAndIntensity() {
    QFETCH(int, choice);
    QFETCH(int, intensity);
    QFETCH(bool, optimise);
    QFETCH(RgbColour, expected);
    QFETCH(QString, caption);
    ColourSelection colours;
    colours.setGoCustomColour(0, colourValueOf(RgbColour{200, 100, 50}));
    colours.chooseGo(choice);
    colours.setIntensity(intensity);
    colours.applyColours(optimise);
    QCOMPARE(colours.goColour(), expected);
    QCOMPARE(colours.intensityCaption(), caption);
}

// The hints fit circles numbered row by row over offsets -2 to 2, with 12 as the centre: {1, 0} is
// (0 + 2) × 5 + (1 + 2) = 13. Every other circle's hint parses back to the same circle. Parsing
// needs the space after the comma, and no circle is filled for the zero offset.
void TestEngineRules::adjacencyHints() {
    QCOMPARE(adjacencyHint(0), QStringLiteral("-2, -2"));
    QCOMPARE(adjacencyHint(12), QStringLiteral("Origin"));
    QCOMPARE(adjacencyHint(24), QStringLiteral("2, 2"));
    for (int circle = 0; circle < AdjacencyPickerShapeCount; ++circle) {
        if (circle == 12)
            continue;
        const auto offset = parseAdjacencyHint(adjacencyHint(circle));
        QVERIFY(offset);
        QCOMPARE(adjacencyCircleOf(*offset), circle);
    }
    QCOMPARE(*parseAdjacencyHint(QStringLiteral("-1, 2")), (AdjacencyOffset{-1, 2}));
    QVERIFY(!parseAdjacencyHint(QStringLiteral("Origin")));
    QVERIFY(!parseAdjacencyHint(QStringLiteral("1,2")));
    QCOMPARE(adjacencyOffsetText(AdjacencyOffset{1, 0}), QStringLiteral("X:1, Y:0"));
    QCOMPARE(filledAdjacencyCircle(AdjacencyOffset{0, 0}), -1);
    QCOMPARE(filledAdjacencyCircle(AdjacencyOffset{1, 0}), 13);
    QVERIFY(isOuterRingCircle(0));
    QVERIFY(!isOuterRingCircle(6));
}

KEZ_TEST_GUILESS_MAIN(TestEngineRules)
#include "test_engine_rules.moc"
