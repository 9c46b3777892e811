#include "timing/virtual_clock.h"
#include "test_main.h"
#include "timing/virtual_timer.h"

#include <QTest>

using namespace kez;

namespace {
using Tick = std::pair<char, std::int64_t>; // (timer name, time)
}

class TestVirtualTime : public QObject {
    Q_OBJECT
private slots:
    // Due timers fire in deadline order, ties in creation order, 1 ms at a time.
    void ticksInDeadlineOrder() {
        VirtualClock clock(1000);
        VirtualTimerFactory factory(clock);
        std::vector<Tick> ticks;
        auto a = factory.createTimer();
        auto b = factory.createTimer();
        b->setHandler([&] { ticks.emplace_back('b', clock.nowMs()); });
        a->setHandler([&] { ticks.emplace_back('a', clock.nowMs()); });
        b->setInterval(5);
        a->setInterval(3);
        a->setEnabled(true);
        b->setEnabled(true);
        factory.advance(15);
        const std::vector<Tick> expected = {{'a', 1003}, {'b', 1005}, {'a', 1006}, {'a', 1009},
                                            {'b', 1010}, {'a', 1012}, {'a', 1015}, {'b', 1015}};
        QCOMPARE(ticks, expected);
        QCOMPARE(factory.ticksDelivered(), std::int64_t(8));
    }

    // setInterval restarts the period; enabling does not shift a running one; interval 0 stops.
    void periodRules() {
        VirtualClock clock;
        VirtualTimerFactory factory(clock);
        std::vector<std::int64_t> ticks;
        auto timer = factory.createTimer();
        timer->setHandler([&] { ticks.push_back(clock.nowMs()); });
        timer->setEnabled(true); // interval 0: nothing to run
        clock.advance(20);
        QVERIFY(ticks.empty());
        timer->setInterval(10); // t = 20
        clock.advance(4);
        timer->setInterval(10); // restarts at 24
        clock.advance(15);
        QCOMPARE(ticks, (std::vector<std::int64_t>{34}));
        timer->setEnabled(false);
        clock.advance(13); // 52: the tick at 44 is held back
        timer->setEnabled(true);
        clock.advance(10);
        QCOMPARE(ticks, (std::vector<std::int64_t>{34, 54}));
        timer->setInterval(-3);
        QCOMPARE(timer->interval(), 0);
        clock.advance(50);
        QCOMPARE(ticks.size(), std::size_t(2));
    }

    // Handlers may restart their own timer and delete another that is due in the same ms.
    void handlersChangeTimers() {
        VirtualClock clock;
        VirtualTimerFactory factory(clock);
        std::vector<Tick> ticks;
        auto a = factory.createTimer();
        auto b = factory.createTimer();
        a->setInterval(5);
        b->setInterval(5);
        a->setHandler([&] {
            ticks.emplace_back('a', clock.nowMs());
            b.reset();
            a->setInterval(2);
        });
        b->setHandler([&] { ticks.emplace_back('b', clock.nowMs()); });
        a->setEnabled(true);
        b->setEnabled(true);
        clock.advance(9);
        QCOMPARE(ticks, (std::vector<Tick>{{'a', 5}, {'a', 7}, {'a', 9}}));
    }

    // The world moves before the timers look at it; advanceUntil stops as soon as it can.
    void phasesAndAdvanceUntil() {
        VirtualClock clock;
        VirtualTimerFactory factory(clock);
        int world = 0;
        int seenByTimer = -1;
        auto timer = factory.createTimer();
        timer->setInterval(3);
        timer->setHandler([&] { seenByTimer = world; });
        timer->setEnabled(true);
        clock.addObserver(VirtualClock::Phase::World, [&](std::int64_t now) { world = int(now); });
        QVERIFY(clock.advanceUntil([&] { return seenByTimer >= 0; }, 100));
        QCOMPARE(clock.nowMs(), std::int64_t(3));
        QCOMPARE(seenByTimer, 3);
        QVERIFY(!clock.advanceUntil([] { return false; }, 10));
        QCOMPARE(clock.nowMs(), std::int64_t(13));
    }
};

KEZ_TEST_GUILESS_MAIN(TestVirtualTime)
#include "test_virtual_time.moc"
