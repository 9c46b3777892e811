// The touch board's lights in millimetres for every panel and orientation, the largest diameter
// that fits, the refusal, which light a touch lands on, and the screen the board goes on.

#include "test_main.h"

#include "touch/board_layout.h"
#include "touch/board_screen_choice.h"

#include <QtTest>
#include <algorithm>

using namespace kez;

namespace {

// A 55-inch screen as a television reports it.
const BoardScreen Screen55{QSize(1920, 1080), QSizeF(1210, 680)};

PanelLayout panelOf(int lights, bool landscape32, bool rotate180 = false) {
    return layoutOfPanel(lights, landscape32, rotate180);
}

struct Extent {
    double left, right, top, bottom;
};

Extent extentOf(const BoardLayout& layout) {
    const double radius = layout.diameterMm() / 2;
    Extent extent{1e9, -1e9, 1e9, -1e9};
    for (const BoardLight& light : layout.lights()) {
        extent.left = std::min(extent.left, light.centreMm.x() - radius);
        extent.right = std::max(extent.right, light.centreMm.x() + radius);
        extent.top = std::min(extent.top, light.centreMm.y() - radius);
        extent.bottom = std::max(extent.bottom, light.centreMm.y() + radius);
    }
    return extent;
}

const BoardLight& lightAt(const BoardLayout& layout, int q, int l) {
    return *std::find_if(layout.lights().begin(), layout.lights().end(),
                         [&](const BoardLight& light) { return light.q == q && light.l == l; });
}

} // namespace

class TestBoardLayout : public QObject {
    Q_OBJECT
private slots:
    void largestDiameterFillsTheScreen_data();
    void largestDiameterFillsTheScreen();
    void lightsKeepThePanelsGridAndChannels();
    void refusalNamesTheLargestDiameter();
    void touchLandsOnOneLightOrNone_data();
    void touchLandsOnOneLightOrNone();
    void screenChoice_data();
    void screenChoice();
};

void TestBoardLayout::largestDiameterFillsTheScreen_data() {
    QTest::addColumn<int>("lights");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<double>("largest");
    QTest::addColumn<bool>("fillsAcross"); // else it fills the screen from top to bottom
    // 20 mm between lights on 1210 x 680 mm.
    QTest::newRow("80, 10 x 8") << 80 << false << 67.5 << false;           // (680 - 7 * 20) / 8
    QTest::newRow("32 upright, 4 x 8") << 32 << false << 67.5 << false;    // (680 - 7 * 20) / 8
    QTest::newRow("32 on its side, 8 x 4") << 32 << true << 133.7 << true; // (1210 - 7 * 20) / 8 = 133.75
}

void TestBoardLayout::largestDiameterFillsTheScreen() {
    QFETCH(int, lights);
    QFETCH(bool, landscape);
    QFETCH(double, largest);
    QFETCH(bool, fillsAcross);
    const PanelLayout panel = panelOf(lights, landscape);
    QCOMPARE(largestFittingDiameterMm(panel, Screen55.millimetres, 20), largest);
    QVERIFY(!BoardLayout::layOut(panel, Screen55, largest + 0.1, 20));

    const auto layout = BoardLayout::layOut(panel, Screen55, largest, 20);
    QVERIFY(layout);
    QCOMPARE(static_cast<int>(layout->lights().size()), lights);
    // Lights on the borders the grid fills (to the 0.1 mm the diameter is rounded down to, for
    // each of up to 10 lights), none past any border, the other way centred.
    const Extent extent = extentOf(*layout);
    QVERIFY(extent.left >= 0 && extent.top >= 0);
    QVERIFY(extent.right <= 1210 + 1e-6 && extent.bottom <= 680 + 1e-6);
    if (fillsAcross) {
        QVERIFY(extent.left < 0.5 && extent.right > 1210 - 0.5);
        QCOMPARE(extent.top, 680 - extent.bottom);
    } else {
        QVERIFY(extent.top < 0.5 && extent.bottom > 680 - 0.5);
        QCOMPARE(extent.left, 1210 - extent.right);
    }
}

void TestBoardLayout::lightsKeepThePanelsGridAndChannels() {
    // 80 lights: Q1 top left, Q4 bottom right, 40 + 20 mm apart; channels as the bench wires them.
    const PanelLayout panel80 = panelOf(80, false);
    const auto board = BoardLayout::layOut(panel80, Screen55, 40, 20);
    QVERIFY(board);
    const BoardLight& first = lightAt(*board, 1, 1);
    const BoardLight& last = lightAt(*board, 4, 20);
    QCOMPARE(first.channel, 7);
    QCOMPARE(last.channel, 72);
    QCOMPARE(last.centreMm - first.centreMm, QPointF(9 * 60, 7 * 60));
    QCOMPARE(lightAt(*board, 1, 2).centreMm - first.centreMm, QPointF(60, 0));
    QCOMPARE(lightAt(*board, 1, 6).centreMm - first.centreMm, QPointF(0, 60));
    // The 32-light panel on its side and turned: Q2 at the right, channels turned with it.
    const auto turned = BoardLayout::layOut(panelOf(32, true, true), Screen55, 40, 20);
    QVERIFY(turned);
    QCOMPARE(lightAt(*turned, 1, 1).channel, 0);
    QVERIFY(lightAt(*turned, 2, 1).centreMm.x() > lightAt(*turned, 1, 4).centreMm.x());
    // Upright: Q2 below Q1.
    const auto upright = BoardLayout::layOut(panelOf(32, false), Screen55, 40, 20);
    QVERIFY(upright);
    QCOMPARE(lightAt(*upright, 2, 1).centreMm - lightAt(*upright, 1, 1).centreMm, QPointF(0, 4 * 60));
}

void TestBoardLayout::refusalNamesTheLargestDiameter() {
    const PanelLayout panel = panelOf(80, false);
    const QString tooLarge = boardFitRefusal(panel, Screen55.millimetres, 70, 20);
    QVERIFY2(tooLarge.contains(QStringLiteral("67.5")) && tooLarge.contains(QStringLiteral("70")),
             qPrintable(tooLarge));
    // Spaces that leave no room at all: the space must shrink, no diameter is offered.
    const QString noRoom = boardFitRefusal(panel, Screen55.millimetres, 10, 100);
    QVERIFY(largestFittingDiameterMm(panel, Screen55.millimetres, 100) < 0);
    QVERIFY2(noRoom.contains(QStringLiteral("100")) && !noRoom.contains(QStringLiteral("2.5")),
             qPrintable(noRoom));
}

void TestBoardLayout::touchLandsOnOneLightOrNone_data() {
    // 80 lights of 40 mm, 20 mm apart, on 1210 x 680 mm: the grid spans 580 x 460 mm, so light
    // (1, 1) is centred at (335, 130) mm and (1, 2) at (395, 130) mm; the gap between them runs
    // from x 355 to 375.
    QTest::addColumn<QPointF>("pointMm");
    QTest::addColumn<double>("contactMm");
    QTest::addColumn<int>("channel");
    QTest::newRow("centre of (1,1)") << QPointF(335, 130) << 0.0 << 7;
    QTest::newRow("inside the edge of (1,2)") << QPointF(376, 130) << 0.0 << 15;
    QTest::newRow("between two lights") << QPointF(365, 130) << 0.0 << -1;
    QTest::newRow("above the grid") << QPointF(335, 50) << 0.0 << -1;
    QTest::newRow("contact reaching (1,1)") << QPointF(360, 130) << 6.0 << 7;
    // A wide contact between two lights strikes the one nearer its centre, never the pair: it
    // reaches no further than half the space between them.
    QTest::newRow("wide contact, nearer (1,2)") << QPointF(366, 130) << 15.0 << 15;
    QTest::newRow("wide contact, nearer (1,1)") << QPointF(364, 130) << 15.0 << 7;
    QTest::newRow("huge contact amid four lights") << QPointF(365, 160) << 500.0 << -1;
}

void TestBoardLayout::touchLandsOnOneLightOrNone() {
    QFETCH(QPointF, pointMm);
    QFETCH(double, contactMm);
    QFETCH(int, channel);
    const auto board = BoardLayout::layOut(panelOf(80, false), Screen55, 40, 20);
    QVERIFY(board);
    QCOMPARE(board->channelAt(board->toPixels(pointMm), contactMm), channel);
}

void TestBoardLayout::screenChoice_data() {
    QTest::addColumn<QStringList>("screens");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<int>("bench");
    QTest::addColumn<int>("index");
    const QStringList two{"eDP-1", "HDMI-1"};
    const QStringList three{"eDP-1", "HDMI-1", "DP-2"};
    QTest::newRow("automatic, one screen") << QStringList{"eDP-1"} << "" << 1 << 0;
    QTest::newRow("automatic, two screens") << two << "" << 1 << 1;
    QTest::newRow("automatic, second bench, three screens") << three << "" << 2 << 2;
    QTest::newRow("automatic, second bench, two screens") << two << "" << 2 << 1;
    QTest::newRow("by number") << three << "3" << 1 << 2;
    QTest::newRow("by name") << three << "HDMI-1" << 1 << 1;
    QTest::newRow("no such number") << two << "3" << 1 << -1;
    QTest::newRow("no such name") << two << "DP-7" << 1 << -1;
}

void TestBoardLayout::screenChoice() {
    QFETCH(QStringList, screens);
    QFETCH(QString, wanted);
    QFETCH(int, bench);
    QFETCH(int, index);
    QString error;
    QCOMPARE(boardScreenIndex(screens, wanted, bench, &error), index);
    // A screen that is not there is named, with those that are.
    QCOMPARE(error.isEmpty(), index >= 0);
    if (index < 0)
        QVERIFY2(error.contains(wanted) && error.contains(screens.last()), qPrintable(error));
}

KEZ_TEST_GUILESS_MAIN(TestBoardLayout)
#include "test_board_layout.moc"
