#include "timing/mm_timer.h"

#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

using namespace kez;
using namespace std::chrono_literals;

class TestMMTimer : public QObject {
    Q_OBJECT
private slots:
    void propertiesAndEvents() {
        TMMTimer timer;
        QCOMPARE(timer.Interval(), 10);
        QCOMPARE(timer.Resolution(), 0);
        QVERIFY(!timer.Enabled());
        QCOMPARE(timer.Type(), TimerEventType::etPeriodic);
        QCOMPARE(timer.eventId(), std::uint64_t(0)); // nothing runs before a setter

        timer.SetInterval(-5);
        QCOMPARE(timer.Interval(), 0);
        QVERIFY(!timer.isRunning()); // no zero-period event
        timer.SetResolution(-3);
        QCOMPARE(timer.Resolution(), 0);

        timer.SetInterval(1000);
        const std::uint64_t first = timer.eventId();
        QVERIFY(first != 0);
        // Enabled only gates ticks: the event and its period stay.
        timer.SetEnabled(true);
        timer.SetEnabled(false);
        timer.setEnabled(true);
        QCOMPARE(timer.eventId(), first);
        // Each of the three setters replaces the event.
        timer.SetResolution(1);
        const std::uint64_t second = timer.eventId();
        QVERIFY(second != first);
        timer.SetType(TimerEventType::etOneShot);
        QCOMPARE(timer.Type(), TimerEventType::etPeriodic);
        QVERIFY(timer.eventId() != second);
    }

    // A one-shot request still ticks periodically; disabled, no tick reaches the handler.
    void ticksPeriodicallyOnlyWhileEnabled() {
        std::atomic<int> ticks{0};
        std::atomic<bool> onOtherThread{false};
        const auto mainThread = std::this_thread::get_id();
        TMMTimer timer;
        timer.SetOnMMTimer([&](TMMTimer* sender) {
            onOtherThread = std::this_thread::get_id() != mainThread && sender == &timer;
            ++ticks;
        });
        timer.SetInterval(2);
        timer.SetType(TimerEventType::etOneShot);
        std::this_thread::sleep_for(30ms);
        QCOMPARE(ticks.load(), 0);
        timer.SetEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.load() >= 5, 5000);
        QVERIFY(onOtherThread.load());
    }

    // After setEnabled(false) returns, the handler is not running and is not called again.
    void disablingWaitsForTheTickInProgress() {
        std::atomic<int> inside{0};
        std::atomic<int> ticks{0};
        TMMTimer timer;
        timer.setHandler([&] {
            ++inside;
            ++ticks;
            std::this_thread::sleep_for(5ms);
            --inside;
        });
        timer.setEnabled(true); // starts the event on its own (default interval 10)
        QTRY_VERIFY_WITH_TIMEOUT(inside.load() == 1, 5000);
        timer.setEnabled(false);
        QCOMPARE(inside.load(), 0);
        const int after = ticks.load();
        std::this_thread::sleep_for(50ms);
        QCOMPARE(ticks.load(), after);
    }

    // The handler may restart its own timer; destroying the timer ends the ticks.
    void handlerRestartsAndDestruction() {
        auto ticks = std::make_shared<std::atomic<int>>(0);
        auto timer = std::make_unique<TMMTimer>();
        TMMTimer* raw = timer.get();
        timer->SetOnMMTimer([ticks, raw](TMMTimer*) {
            if (++*ticks == 1)
                raw->SetInterval(3);
        });
        timer->SetInterval(5);
        timer->SetEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(ticks->load() >= 4, 5000);
        QCOMPARE(timer->Interval(), 3);
        timer.reset();
        const int after = ticks->load();
        std::this_thread::sleep_for(30ms);
        QCOMPARE(ticks->load(), after);
    }

    void factoryMakesPreciseTimers() {
        PreciseTimerFactory factory;
        std::atomic<int> ticks{0};
        auto timer = factory.createTimer();
        timer->setHandler([&] { ++ticks; });
        timer->setInterval(1);
        timer->setEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.load() >= 10, 5000);
        QVERIFY(dynamic_cast<TMMTimer*>(timer.get()));
    }
};

QTEST_GUILESS_MAIN(TestMMTimer)
#include "test_mm_timer.moc"
