// The engine's timer switches on the real timers: one timer switched from the other's tick and
// from the owner thread at the same time, under one lock as the engine does it (disabling a real
// timer waits for its tick in progress, so a switch made in a tick leaves that for later), and
// once the owner thread has applied "off", no tick reaches either handler any more.

#include "engine/timer_switch.h"
#include "test_main.h"
#include "timing/mm_timer.h"

#include <QtTest>
#include <atomic>
#include <mutex>
#include <thread>

using namespace kez;

class TestTimerSwitch : public QObject {
    Q_OBJECT
private slots:
    void crossSwitchingUnderOneLockCompletes();
};

void TestTimerSwitch::crossSwitchingUnderOneLockCompletes() {
    std::mutex engineLock;
    std::atomic<int> ticksA{0};
    std::atomic<int> ticksB{0};
    std::atomic<int> ignored{0};
    std::unique_ptr<TimerSwitch> a;
    std::unique_ptr<TimerSwitch> b;
    PreciseTimerFactory factory;
    // Each tick switches the other timer off under the shared lock, then applies both
    // outside it, exactly as an engine turn ends.
    auto handler = [&](TimerSwitch*& self, TimerSwitch*& other, std::atomic<int>& count) {
        {
            std::lock_guard lock(engineLock);
            if (!self->enabled()) {
                ++ignored;
                return;
            }
            ++count;
            other->setEnabled(false);
        }
        self->apply();
        other->apply();
    };
    TimerSwitch* pa = nullptr;
    TimerSwitch* pb = nullptr;
    a = std::make_unique<TimerSwitch>(factory.createTimer(), [&] { handler(pa, pb, ticksA); });
    b = std::make_unique<TimerSwitch>(factory.createTimer(), [&] { handler(pb, pa, ticksB); });
    pa = a.get();
    pb = b.get();
    {
        std::lock_guard lock(engineLock);
        a->setInterval(1);
        b->setInterval(1);
        a->setEnabled(true);
        b->setEnabled(true);
    }
    a->apply();
    b->apply();
    // Meanwhile the owner thread keeps switching both on again (and now and then off).
    for (int i = 0; i < 1000; ++i) {
        {
            std::lock_guard lock(engineLock);
            a->setEnabled(i % 7 != 0);
            b->setEnabled(i % 11 != 0);
        }
        a->apply();
        b->apply();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    {
        std::lock_guard lock(engineLock);
        a->setEnabled(false);
        b->setEnabled(false);
    }
    QVERIFY(a->apply());
    QVERIFY(b->apply());
    // Once applied from the owner thread, no tick gets past the real timers any more.
    const int countedA = ticksA.load();
    const int countedB = ticksB.load();
    const int ignoredSoFar = ignored.load();
    QTest::qWait(30);
    QCOMPARE(ticksA.load(), countedA);
    QCOMPARE(ticksB.load(), countedB);
    QCOMPARE(ignored.load(), ignoredSoFar);
    QVERIFY(countedA + countedB > 0);
    a.reset();
    b.reset();
}

KEZ_TEST_GUILESS_MAIN(TestTimerSwitch)
#include "test_timer_switch.moc"
