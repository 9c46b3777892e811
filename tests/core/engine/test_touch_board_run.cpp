// Tests run on the touch board, in virtual time: a strike is timed by the touch's own time, not
// by the poll that sees the light down; the display delay comes off every reaction time; the
// finished test carries the board's record.

#include "engine_fixture.h"
#include "test_main.h"

#include "touch/touch_board_session.h"

#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// A finger on the board: the session learns when it landed, then the panel holds the light down
// until the finger lifts 40 ms later.
class Finger {
public:
    Finger(EngineFixture& f, TouchBoardSession* board) : m_f(f), m_board(board) {}

    // Lands `afterLitMs` after the light lit last (on `channels`, each `secondLaterMs` after
    // the one before), then lifts.
    void strike(std::vector<int> channels, std::int64_t afterLitMs, std::int64_t secondLaterMs = 0) {
        strikeAt(std::move(channels), m_f.lightsLit().back().ms + afterLitMs, secondLaterMs);
    }
    void strikeAt(std::vector<int> channels, std::int64_t atMs, std::int64_t secondLaterMs = 0) {
        m_f.advance(atMs - m_f.clock().nowMs());
        for (std::size_t i = 0; i < channels.size(); ++i) {
            if (i > 0)
                m_f.advance(secondLaterMs);
            if (m_board)
                m_board->lightPressed(channels[i], m_f.clock().nowMs());
            m_f.bench.panel().press(channels[i]);
        }
        m_f.advance(40);
        for (int channel : channels)
            m_f.bench.panel().release(channel);
    }

private:
    EngineFixture& m_f;
    TouchBoardSession* m_board;
};

} // namespace

class TestTouchBoardRun : public QObject {
    Q_OBJECT
private slots:
    void strikeIsTimedByTheTouchNotThePoll();
    void delayComesOffAndTheRecordGoesWithTheTest();
    void selfPacedStepsLoseTheDelay();
    void pairIsStruckWhenItsSecondLightLands();
    void lightPanelTestCarriesNoRecord();
};

void TestTouchBoardRun::strikeIsTimedByTheTouchNotThePoll() {
    // The poll runs every 10 ms: strikes 203 and 157 ms after their lights are seen at 210 and 160.
    for (const bool onBoard : {false, true}) {
        EngineFixture f;
        TouchBoardSession board;
        if (onBoard)
            f.engine().setTouchBoard(&board);
        f.load(protocolOf(1, {"1,1", "1,2", "2,3"}, 1000));
        f.runAndCountIn();
        f.advance(1000); // step 1 lit
        Finger finger(f, &board);
        finger.strike({7}, 203);
        f.advance(1000 - 243);
        finger.strike({15}, 157);
        f.advance(3000);
        QCOMPARE(column(f.state(), 2),
                 onBoard ? QStringList({"203", "157", "0"}) : QStringList({"210", "160", "0"}));
    }
}

void TestTouchBoardRun::delayComesOffAndTheRecordGoesWithTheTest() {
    EngineFixture f;
    TouchBoardSession board;
    board.setDisplayDelayMs(40);
    f.engine().setTouchBoard(&board);
    f.load(protocolOf(1, {"1,1", "1,2", "1,1"}, 1000));
    f.runAndCountIn();
    f.advance(1000);
    Finger finger(f, &board);
    finger.strike({7}, 263);
    board.strayTouch();
    f.advance(1000 - 303);
    finger.strike({15}, 25); // within the delay: still a hit
    f.advance(1000 - 65);
    // (1,1) again, put down in the Virtual Panel window: the board's time of the earlier touch
    // is an earlier step's, so the poll's time stands.
    Finger mouse(f, nullptr);
    mouse.strike({7}, 182);
    f.advance(3000);

    QCOMPARE(column(f.state(), 2), QStringList({"223", "1", "150"}));
    QCOMPARE(f.completed.size(), std::size_t(1));
    const CompletedTest& test = f.completed.front();
    QVERIFY(test.touchBoard);
    QCOMPARE(test.touchBoard->displayDelayMs, 40);
    QCOMPARE(test.touchBoard->strayTouches, 1);
    QCOMPARE(test.results[0].time1, 223);
    QCOMPARE(test.summary.minimum, 1);
}

void TestTouchBoardRun::selfPacedStepsLoseTheDelay() {
    EngineFixture f;
    TouchBoardSession board;
    board.setDisplayDelayMs(50);
    f.engine().setTouchBoard(&board);
    f.load(protocolOf(0, {"1,1", "1,2", "1,3"}));
    f.runAndCountIn();
    Finger finger(f, &board);
    // Each step's own time 603, 497 and 801 ms, touch to touch.
    const std::int64_t start = f.lightsLit().front().ms;
    finger.strikeAt({7}, start + 603);
    finger.strikeAt({15}, start + 1100);
    finger.strikeAt({23}, start + 1901);
    f.advance(100);
    const BenchState state = f.state();
    QCOMPARE(column(state, 3), QStringList({"553", "447", "751"}));
    QCOMPARE(column(state, 2), QStringList({"553", "1000", "1751"}));
    QCOMPARE(f.completed.front().summary.total, 1751);
}

void TestTouchBoardRun::pairIsStruckWhenItsSecondLightLands() {
    EngineFixture f;
    TouchBoardSession board;
    f.engine().setTouchBoard(&board);
    // Reactive simultaneous, adjacent offset (1, 0): (1,1) with (1,2), channels 7 and 15.
    f.load(protocolOf(4, {"1,1"}, 1000));
    f.runAndCountIn();
    f.advance(1000);
    Finger(f, &board).strike({7, 15}, 121, 64);
    f.advance(2000);
    QCOMPARE(column(f.state(), 2), QStringList({"185"}));
}

void TestTouchBoardRun::lightPanelTestCarriesNoRecord() {
    EngineFixture f;
    TouchBoardSession board;
    board.setDisplayDelayMs(40);
    // The board was left before this test started: no delay, no record.
    f.engine().setTouchBoard(&board);
    f.engine().setTouchBoard(nullptr);
    f.load(protocolOf(1, {"1,1"}, 1000));
    f.athlete("300");
    f.runAndCountIn();
    f.advance(3000);
    QCOMPARE(column(f.state(), 2), QStringList({"300"}));
    QVERIFY(!f.completed.front().touchBoard);
}

KEZ_TEST_GUILESS_MAIN(TestTouchBoardRun)
#include "test_touch_board_run.moc"
