// Touch event times on the engine's clock, the display delay taken off reaction times, and what
// the board's session gathers for a test.

#include "test_main.h"

#include "sim/virtual_panel.h"
#include "timing/virtual_clock.h"
#include "touch/delay_correction.h"
#include "touch/event_time_converter.h"
#include "touch/touch_board_session.h"

#include <QtTest>
#include <thread>

using namespace kez;

class TestTouchTiming : public QObject {
    Q_OBJECT
private slots:
    void eventTimesFollowTheFastestDelivery();
    void eventClockSetBackStartsOver();
    void delayComesOffEachReaction_data();
    void delayComesOffEachReaction();
    void selfPacedStepsEachLoseTheDelay();
    void sessionGathersOneTest();
    void frameLagRunsFromTheLightsCommand();
    void sessionIsSharedByTheBoardAndTheEngine();
};

void TestTouchTiming::eventTimesFollowTheFastestDelivery() {
    // The window system's clock is 5,000,000 ms ahead of the engine's; events arrive 6, 2, 9 and
    // 0 ms after they were stamped.
    constexpr std::int64_t Ahead = 5'000'000;
    EventTimeConverter times;
    const auto convert = [&](std::int64_t landed, std::int64_t delivery) {
        return times.toEngineMs(static_cast<std::uint64_t>(landed + Ahead), landed + delivery);
    };
    // The first event knows no better than its own arrival.
    QCOMPARE(convert(1000, 6), 1006);
    QCOMPARE(convert(2000, 2), 2002);
    // A slower delivery is corrected by the fastest seen so far.
    QCOMPARE(convert(3000, 9), 3002);
    QCOMPARE(convert(4000, 0), 4000);
    QCOMPARE(convert(5000, 7), 5000);
    QCOMPARE(times.offsetMs(), std::optional<std::int64_t>(-Ahead));
    // No timestamp: the moment of arrival.
    QCOMPARE(times.toEngineMs(0, 6123), 6123);
}

void TestTouchTiming::eventClockSetBackStartsOver() {
    EventTimeConverter times;
    QCOMPARE(times.toEngineMs(4'294'967'000u, 1000), 1000);
    QCOMPARE(times.toEngineMs(4'294'967'290u, 1300), 1290);
    // The X server's 32-bit time wrapped: never a time seconds before the event arrived.
    QCOMPARE(times.toEngineMs(3u, 1310), 1310);
    QCOMPARE(times.toEngineMs(20u, 1330), 1327);
}

void TestTouchTiming::delayComesOffEachReaction_data() {
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("measured");
    QTest::addColumn<int>("recorded");
    QTest::newRow("no delay") << 0 << 250 << 250;
    QTest::newRow("no delay, 0 ms") << 0 << 0 << 0;
    QTest::newRow("delay") << 45 << 250 << 205;
    // A struck step never reads as a miss.
    QTest::newRow("reaction within the delay") << 45 << 30 << 1;
    QTest::newRow("reaction equal to the delay") << 45 << 45 << 1;
}

void TestTouchTiming::delayComesOffEachReaction() {
    QFETCH(int, delay);
    QFETCH(int, measured);
    QFETCH(int, recorded);
    QCOMPARE(DelayCorrection(delay).reaction(measured), recorded);
}

void TestTouchTiming::selfPacedStepsEachLoseTheDelay() {
    // Strikes 600, 1100 and 1900 ms after the start: own times 600, 500, 800.
    DelayCorrection delayed(50);
    QCOMPARE(delayed.runningTime(600), 550);
    QCOMPARE(delayed.runningTime(1100), 1000);
    QCOMPARE(delayed.runningTime(1900), 1750);
    // A new test starts from zero.
    delayed.restart(50);
    QCOMPARE(delayed.runningTime(600), 550);
    DelayCorrection none;
    for (int running : {600, 1100, 1900})
        QCOMPARE(none.runningTime(running), running);
}

void TestTouchTiming::sessionGathersOneTest() {
    TouchBoardSession session([] { return std::int64_t(0); });
    session.setDisplayDelayMs(40);
    session.lightPressed(7, 900);
    session.strayTouch();
    QCOMPARE(session.testStarting(), 40);
    // Presses and strays before the test are not the test's.
    QCOMPARE(session.pressTime(7), std::nullopt);
    session.lightPressed(7, 1200);
    session.lightPressed(7, 1450);
    session.lightPressed(80, 1500); // no such light: ignored
    session.strayTouch();
    session.strayTouch();
    QCOMPARE(session.pressTime(7), std::optional<std::int64_t>(1450));
    // The delay set during a test is the next test's.
    session.setDisplayDelayMs(10);
    const TouchBoardRecord record = session.testEnded();
    QCOMPARE(record.displayDelayMs, 40);
    QCOMPARE(record.strayTouches, 2);
    QCOMPARE(session.testStarting(), 10);
}

void TestTouchTiming::frameLagRunsFromTheLightsCommand() {
    std::int64_t nowUs = 0;
    TouchBoardSession session([&] { return nowUs; });
    VirtualClock clock;
    VirtualPanel panel(clock, VirtualPanelConfig::of(80, 2));
    const auto command = [&](int channel, std::uint8_t red) {
        const std::uint8_t report[9] = {0, 0, 1, static_cast<std::uint8_t>(channel), red, 0, 0, 1, 0};
        panel.handleSetFeature(report, sizeof report);
        session.panelChanged(panel);
    };
    session.testStarting();
    nowUs = 1000;
    command(5, 255); // a step lights its light
    nowUs = 1500;
    command(6, 255); // a second command before the frame (a pair): the lag runs from the first
    nowUs = 3500;
    session.frameShown();
    nowUs = 4000;
    session.frameShown(); // a frame with nothing new lit is no step's
    panel.press(5);
    session.panelChanged(panel); // a press changes no light
    session.frameShown();
    nowUs = 10000;
    command(96, 0); // all off lights nothing
    session.frameShown();
    nowUs = 20000;
    command(9, 200);
    nowUs = 20800;
    session.frameShown();
    nowUs = 30000;
    command(10, 200);
    nowUs = 31200;
    session.frameShown();
    // A light lit while the board was hidden: that frame never comes, and the next frame's lag
    // runs from its own step.
    command(11, 200);
    session.frameDropped();
    nowUs = 50000;
    command(12, 200);
    nowUs = 50900;
    session.frameShown();
    const TouchBoardRecord record = session.testEnded();
    // Lags 2.5, 0.8, 1.2 and 0.9 ms.
    QCOMPARE(record.framesMeasured, 4);
    QCOMPARE(record.lightLagMs.median, 1.2);
    QCOMPARE(record.lightLagMs.max, 2.5);
}

// The board writes on the user-interface thread and the panel's change notices come from the
// engine's threads while the engine's poll reads: run under ThreadSanitizer, any unguarded
// access shows. Nothing is lost either way.
void TestTouchTiming::sessionIsSharedByTheBoardAndTheEngine() {
    TouchBoardSession session;
    VirtualClock clock;
    VirtualPanel panel(clock, VirtualPanelConfig::of(80, 2));
    session.testStarting();
    constexpr int Touches = 2000;
    std::thread board([&] {
        for (int i = 0; i < Touches; ++i) {
            session.lightPressed(i % 80, i);
            session.strayTouch();
            session.frameShown();
        }
    });
    std::thread engine([&] {
        for (int i = 0; i < Touches; ++i) {
            const std::uint8_t report[9] = {0, 0, 1, static_cast<std::uint8_t>(i % 80), 255, 0, 0, 1, 0};
            panel.handleSetFeature(report, sizeof report);
            session.panelChanged(panel);
            (void)session.pressTime(i % 80);
        }
    });
    board.join();
    engine.join();
    for (int channel = 0; channel < 80; ++channel)
        QCOMPARE(session.pressTime(channel), std::optional<std::int64_t>(Touches - 80 + channel));
    const TouchBoardRecord record = session.testEnded();
    QCOMPARE(record.strayTouches, Touches);
}

KEZ_TEST_GUILESS_MAIN(TestTouchTiming)
#include "test_touch_timing.moc"
