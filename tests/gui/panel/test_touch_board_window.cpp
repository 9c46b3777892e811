// The touch board window offscreen, driven by synthesized touch events that carry their own
// timestamps, over a bench engine in virtual time: a whole test of every mode struck on the board,
// touches on a light, between lights and on two lights at once, and the ways out.

#include "engine_fixture.h"
#include "test_main.h"

#include "data/test_mode.h"
#include "panel/touch_board_window.h"
#include "sim/virtual_panel.h"
#include "touch/touch_board_session.h"

#include <QGuiApplication>
#include <QPointingDevice>
#include <QScreen>
#include <QSignalSpy>
#include <QTouchEvent>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// The window system's clock runs this far ahead of the engine's.
constexpr std::int64_t EventClockAhead = 9'000'000;
// How long after a finger lands its event reaches the board: within one poll period of 10 ms,
// so a strike timed on arrival or by the poll would be late.
constexpr std::int64_t DeliveryMs = 8;

TouchBoardSettings boardSettings() {
    TouchBoardSettings settings;
    settings.screenWidthMm = 400;
    settings.screenHeightMm = 300;
    settings.lightDiameterMm = 20;
    settings.lightSpacingMm = 10;
    return settings;
}

const QPointingDevice* touchScreen() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

// One touch event with its points, stamped `landedMs` on the engine's clock.
void sendTouch(QWidget& window, QEvent::Type type, const QList<QPointF>& places, QEventPoint::State state,
               std::int64_t landedMs, int firstId = 1) {
    QList<QEventPoint> points;
    for (int i = 0; i < places.size(); ++i)
        points.append(QEventPoint(firstId + i, state, places[i], window.mapToGlobal(places[i])));
    QTouchEvent event(type, touchScreen(), Qt::NoModifier, points);
    event.setTimestamp(static_cast<quint64>(landedMs + EventClockAhead));
    QCoreApplication::sendEvent(&window, &event);
}

struct Board {
    explicit Board(EngineFixture& f) : window(f.bench.panel(), session, f.clock()) {}
    TouchBoardSession session;
    TouchBoardWindow window;
};

} // namespace

class TestTouchBoardWindow : public QObject {
    Q_OBJECT
private slots:
    void everyModeRunsOnTheBoard_data();
    void everyModeRunsOnTheBoard();
    void touchesOnALightBetweenLightsAndOnTwoAtOnce();
    void escapeOrACornerHeldLeavesTheBoard();
    void lightsThatDoNotFitAreRefused();
};

void TestTouchBoardWindow::everyModeRunsOnTheBoard_data() {
    QTest::addColumn<int>("mode");
    for (int mode = 0; mode < 8; ++mode)
        QTest::newRow(qPrintable(testMode(mode).itemCaption)) << mode;
}

void TestTouchBoardWindow::everyModeRunsOnTheBoard() {
    QFETCH(int, mode);
    EngineFixture f;
    Board board(f);
    QCOMPARE(board.window.showOn(QGuiApplication::primaryScreen(), boardSettings(), true, false), QString());
    f.engine().setTouchBoard(&board.session);
    const TestMode& kind = testMode(mode);
    const bool goNoGo = kind.lightKind == LightKind::GoNoGo;
    const bool pairs = kind.lightKind == LightKind::Simultaneous;
    f.load(protocolOf(mode, {"1,1", goNoGo ? "N1,2" : "1,2", "2,3"}, 800, 600, 700));
    // The board learns the window system's clock from a first touch, before the test: on no light.
    const QPointF aside(board.window.width() / 2.0, 2);
    sendTouch(board.window, QEvent::TouchBegin, {aside}, QEventPoint::Pressed, f.clock().nowMs());
    sendTouch(board.window, QEvent::TouchEnd, {aside}, QEventPoint::Released, f.clock().nowMs());
    f.runAndCountIn();

    const std::size_t perStep = pairs ? 2 : 1;
    std::int64_t previousTouch = 0;
    std::vector<int> expected;
    for (int step = 1; step <= 3; ++step) {
        for (int waited = 0; f.lightsLit().size() < step * perStep && waited < 1000; ++waited)
            f.advance(1);
        QCoreApplication::processEvents(); // the frame that shows the step's light
        const auto lit = f.lightsLit();
        QCOMPARE(lit.size(), step * perStep);
        if (step == 1)
            previousTouch = lit.back().ms;
        if (goNoGo && step == 2) {
            expected.push_back(0); // a no-go light left alone
            continue;
        }
        QList<QPointF> places;
        for (std::size_t i = lit.size() - perStep; i < lit.size(); ++i)
            places << board.window.lightRect(lit[i].channel).center();
        const std::int64_t landed = lit.back().ms + 150 + 20 * step;
        f.advance(landed + DeliveryMs - f.clock().nowMs());
        sendTouch(board.window, QEvent::TouchBegin, places, QEventPoint::Pressed, landed);
        if (step == 1) // a finger beside the lights, while the first stays down
            sendTouch(board.window, QEvent::TouchUpdate, {aside}, QEventPoint::Pressed, landed + 1, 9);
        f.advance(40);
        sendTouch(board.window, QEvent::TouchEnd, places, QEventPoint::Released, landed + 40);
        // Self-paced: from touch to touch; the others: from the light to its touch.
        expected.push_back(static_cast<int>(
            landed - (kind.timingKind == TimingKind::SelfPaced ? previousTouch : lit.back().ms)));
        previousTouch = landed;
    }
    f.advance(2000);
    QCoreApplication::processEvents();

    QCOMPARE(f.completed.size(), std::size_t(1));
    const CompletedTest& test = f.completed.front();
    std::vector<int> recorded;
    for (const StepResult& result : test.results)
        recorded.push_back(reactionTimeOf(mode, result.time1, result.time2));
    QCOMPARE(recorded, expected);
    QVERIFY(test.touchBoard);
    QCOMPARE(test.touchBoard->strayTouches, 1);
    QCOMPARE(test.touchBoard->framesMeasured, 3);
    QVERIFY(test.touchBoard->lightLagMs.max >= 0);
}

void TestTouchBoardWindow::touchesOnALightBetweenLightsAndOnTwoAtOnce() {
    EngineFixture f;
    Board board(f);
    QCOMPARE(board.window.showOn(QGuiApplication::primaryScreen(), boardSettings(), true, false), QString());
    VirtualPanel& panel = f.bench.panel();
    board.session.testStarting();
    const QRectF first = board.window.lightRect(7);   // (1,1)
    const QRectF second = board.window.lightRect(15); // (1,2), to its right
    QVERIFY(first.isValid() && second.left() > first.right());

    const std::int64_t now = f.clock().nowMs();
    sendTouch(board.window, QEvent::TouchBegin, {first.center()}, QEventPoint::Pressed, now);
    QVERIFY(panel.isPressed(7));
    QCOMPARE(board.session.pressTime(7), std::optional<std::int64_t>(now));
    sendTouch(board.window, QEvent::TouchEnd, {first.center()}, QEventPoint::Released, now);
    QVERIFY(!panel.isPressed(7));

    const QPointF between((first.right() + second.left()) / 2, first.center().y());
    sendTouch(board.window, QEvent::TouchBegin, {between}, QEventPoint::Pressed, now);
    sendTouch(board.window, QEvent::TouchEnd, {between}, QEventPoint::Released, now);
    for (int channel = 0; channel < 80; ++channel)
        QVERIFY(!panel.isPressed(channel));
    QCOMPARE(board.session.strayTouches(), 1);

    // Two fingers: both lights down together, up together.
    sendTouch(board.window, QEvent::TouchBegin, {first.center(), second.center()}, QEventPoint::Pressed, now);
    QVERIFY(panel.isPressed(7) && panel.isPressed(15));
    sendTouch(board.window, QEvent::TouchEnd, {first.center(), second.center()}, QEventPoint::Released, now);
    QVERIFY(!panel.isPressed(7) && !panel.isPressed(15));
    QCOMPARE(board.session.strayTouches(), 1);
}

void TestTouchBoardWindow::escapeOrACornerHeldLeavesTheBoard() {
    EngineFixture f;
    Board board(f);
    QSignalSpy left(&board.window, &TouchBoardWindow::left);
    QCOMPARE(board.window.showOn(QGuiApplication::primaryScreen(), boardSettings(), true, false), QString());
    QVERIFY(board.window.isFullScreen());
    QCOMPARE(board.window.cursor().shape(), Qt::BlankCursor);
    QTest::keyClick(&board.window, Qt::Key_Escape);
    QVERIFY(!board.window.isVisible());
    QCOMPARE(left.count(), 1);

    // A finger in a corner that slides out, or lifts early, does not leave; one held there does.
    QCOMPARE(board.window.showOn(QGuiApplication::primaryScreen(), boardSettings(), true, false), QString());
    const QPointF corner = board.window.cornerSquare(Qt::BottomRightCorner).center();
    const std::int64_t now = f.clock().nowMs();
    sendTouch(board.window, QEvent::TouchBegin, {corner}, QEventPoint::Pressed, now);
    sendTouch(board.window, QEvent::TouchUpdate, {board.window.rect().center()}, QEventPoint::Updated, now);
    sendTouch(board.window, QEvent::TouchEnd, {board.window.rect().center()}, QEventPoint::Released, now);
    sendTouch(board.window, QEvent::TouchBegin, {corner}, QEventPoint::Pressed, now);
    QTest::qWait(TouchBoardWindow::CornerHoldMs / 2);
    sendTouch(board.window, QEvent::TouchEnd, {corner}, QEventPoint::Released, now);
    QTest::qWait(TouchBoardWindow::CornerHoldMs);
    QVERIFY(board.window.isVisible());
    QCOMPARE(board.session.strayTouches(), 0); // the way out is no stray touch
    sendTouch(board.window, QEvent::TouchBegin, {corner}, QEventPoint::Pressed, now);
    QTRY_VERIFY_WITH_TIMEOUT(!board.window.isVisible(), TouchBoardWindow::CornerHoldMs * 2);
    QCOMPARE(left.count(), 2);
}

void TestTouchBoardWindow::lightsThatDoNotFitAreRefused() {
    EngineFixture f;
    Board board(f);
    // 80 lights on 400 x 300 mm, 10 mm apart: (300 - 7 x 10) / 8 = 28.75 mm at most.
    TouchBoardSettings settings = boardSettings();
    settings.lightDiameterMm = 28;
    QCOMPARE(board.window.showOn(QGuiApplication::primaryScreen(), settings, true, false), QString());
    const QRectF before = board.window.lightRect(7);
    settings.lightDiameterMm = 30;
    const QString refusal = board.window.showOn(QGuiApplication::primaryScreen(), settings, true, false);
    QVERIFY2(refusal.contains(QStringLiteral("28.7")), qPrintable(refusal));
    // The board stays as it was.
    QVERIFY(board.window.isVisible());
    QCOMPARE(board.window.lightRect(7), before);
}

KEZ_TEST_MAIN(TestTouchBoardWindow)
#include "test_touch_board_window.moc"
