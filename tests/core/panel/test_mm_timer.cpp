#include "test_main.h"
#include "timing/deadline_wait.h"
#include "timing/mm_timer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace kez;
using namespace std::chrono_literals;

namespace {

// A simulated monotonic clock: every reading costs `readCostNs` (so an awake wait moves on),
// and every sleep ends `wakeDelayNs` after its target, as a processor slow to leave idle does.
class SimulatedWaitClock final : public WaitClock {
public:
    SimulatedWaitClock(std::int64_t startNs, std::int64_t wakeDelayNs)
        : now_(startNs), wakeDelay_(wakeDelayNs) {}
    std::int64_t nowNs() override {
        ++reads;
        if (reads == stallAtRead)
            now_ += stallNs; // the thread did not run for a while just before this reading
        const std::int64_t now = now_;
        now_ += ReadCostNs;
        return now;
    }
    void sleepUntilNs(std::int64_t deadlineNs) override {
        sleptUntil.push_back(deadlineNs);
        now_ = std::max(now_, deadlineNs) + wakeDelay_;
    }

    static constexpr std::int64_t ReadCostNs = 1000;
    std::vector<std::int64_t> sleptUntil;
    int reads = 0;
    int stallAtRead = 0; // 0: never
    std::int64_t stallNs = 0;

private:
    std::int64_t now_;
    std::int64_t wakeDelay_;
};

// Whether this process has `path` open.
bool processHasOpen(const QString& path) {
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == path)
            return true;
    return false;
}

} // namespace

class TestMMTimer : public QObject {
    Q_OBJECT
private slots:
    // The wait sleeps to the margin before the deadline and waits the rest awake: exact even
    // when the processor wakes late, never sleeping past the deadline. With no margin it
    // sleeps all the way and is as late as the wake-up.
    void deadlineWaitOnASimulatedClock_data() {
        QTest::addColumn<qint64>("startNs");
        QTest::addColumn<qint64>("marginNs");
        QTest::addColumn<qint64>("wakeDelayNs");
        QTest::addColumn<QList<qint64>>("sleeps");
        QTest::addColumn<qint64>("lateNs"); // how late the wait ends, within one clock reading
        constexpr qint64 Deadline = 10000000;
        QTest::newRow("awake, prompt wake")
            << qint64(0) << qint64(500000) << qint64(0) << QList<qint64>{Deadline - 500000} << qint64(0);
        QTest::newRow("awake, slow wake inside the margin")
            << qint64(0) << qint64(500000) << qint64(300000) << QList<qint64>{Deadline - 500000} << qint64(0);
        QTest::newRow("awake, wake later than the margin")
            << qint64(0) << qint64(500000) << qint64(800000) << QList<qint64>{Deadline - 500000}
            << qint64(300000);
        QTest::newRow("awake, already inside the margin")
            << Deadline - 200000 << qint64(500000) << qint64(300000) << QList<qint64>{} << qint64(0);
        QTest::newRow("awake, deadline passed")
            << Deadline + 5000 << qint64(500000) << qint64(0) << QList<qint64>{} << qint64(5000);
        QTest::newRow("sleep only, prompt wake")
            << qint64(0) << qint64(0) << qint64(0) << QList<qint64>{Deadline} << qint64(0);
        QTest::newRow("sleep only, slow wake")
            << qint64(0) << qint64(0) << qint64(300000) << QList<qint64>{Deadline} << qint64(300000);
    }
    void deadlineWaitOnASimulatedClock() {
        QFETCH(qint64, startNs);
        QFETCH(qint64, marginNs);
        QFETCH(qint64, wakeDelayNs);
        QFETCH(QList<qint64>, sleeps);
        QFETCH(qint64, lateNs);
        constexpr std::int64_t Deadline = 10000000;
        SimulatedWaitClock clock(startNs, wakeDelayNs);
        const std::int64_t end = waitForDeadline(clock, Deadline, marginNs);
        QCOMPARE(QList<qint64>(clock.sleptUntil.begin(), clock.sleptUntil.end()), sleeps);
        QVERIFY2(end >= Deadline + lateNs && end < Deadline + lateNs + SimulatedWaitClock::ReadCostNs,
                 qPrintable(QString::number(end - Deadline)));
        // Sleeping only, the thread reads the clock once per wake-up and no more.
        if (marginNs == 0)
            QCOMPARE(clock.reads, int(sleeps.size()) + 1);
    }

    // The trace of a wait tells a late wake-up from a sleep apart from a stretch in the awake
    // wait when the thread did not run, which is what the timing benchmark reports late steps by.
    void waitTraceSaysWhereTheTimeWent_data() {
        QTest::addColumn<qint64>("marginNs");
        QTest::addColumn<qint64>("wakeDelayNs");
        QTest::addColumn<int>("stallAtRead");
        QTest::addColumn<qint64>("stallNs");
        QTest::addColumn<qint64>("overshootNs");
        QTest::addColumn<qint64>("gapNs");
        constexpr qint64 Read = SimulatedWaitClock::ReadCostNs;
        QTest::newRow("awake, prompt") << qint64(500000) << qint64(0) << 0 << qint64(0) << qint64(0) << Read;
        QTest::newRow("awake, slow wake")
            << qint64(500000) << qint64(300000) << 0 << qint64(0) << qint64(300000) << Read;
        // Reading 1 is before the sleep, 2 after it; reading 5 is inside the awake wait.
        QTest::newRow("awake, stalled while awake")
            << qint64(500000) << qint64(0) << 5 << qint64(2000000) << qint64(0) << qint64(2000000) + Read;
        QTest::newRow("sleep only, slow wake")
            << qint64(0) << qint64(300000) << 0 << qint64(0) << qint64(300000) << qint64(0);
    }
    void waitTraceSaysWhereTheTimeWent() {
        QFETCH(qint64, marginNs);
        QFETCH(qint64, wakeDelayNs);
        QFETCH(int, stallAtRead);
        QFETCH(qint64, stallNs);
        QFETCH(qint64, overshootNs);
        QFETCH(qint64, gapNs);
        SimulatedWaitClock clock(0, wakeDelayNs);
        clock.stallAtRead = stallAtRead;
        clock.stallNs = stallNs;
        WaitTrace trace;
        waitForDeadline(clock, 10000000, marginNs, &trace);
        QCOMPARE(trace.sleepOvershootNs, overshootNs);
        QCOMPARE(trace.longestAwakeGapNs, gapNs);
    }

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

    // The awake wait holds the idle-state request open with 0 written for as long as it lasts,
    // makes none when it sleeps only (margin 0), and says why when the device cannot be opened.
    void awakeWaitHoldsTheIdleStateRequest() {
        QTemporaryDir dir;
        const QString device = dir.filePath(QStringLiteral("cpu_dma_latency"));
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        TMMTimer timer;
        timer.setLatencyDevice(device.toStdString());
        QVERIFY(!timer.latencyOutcome());
        timer.setAwakeWait(true);
        QVERIFY(timer.latencyOutcome() && timer.latencyOutcome()->held);
        QVERIFY(processHasOpen(device));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(4, '\0'));
        file.close();
        timer.setAwakeWait(false);
        QVERIFY(!processHasOpen(device));

        TMMTimer sleeper;
        sleeper.setLatencyDevice(device.toStdString());
        sleeper.setAwakeMarginNs(0);
        sleeper.setAwakeWait(true);
        QVERIFY(!sleeper.latencyOutcome());
        QVERIFY(!processHasOpen(device));

        TMMTimer refused;
        const QString missing = dir.filePath(QStringLiteral("missing"));
        refused.setLatencyDevice(missing.toStdString());
        refused.setAwakeWait(true);
        QVERIFY(refused.latencyOutcome() && !refused.latencyOutcome()->held);
        QVERIFY2(refused.latencyOutcome()->detail.contains(missing),
                 qPrintable(refused.latencyOutcome()->detail));
        QVERIFY(refused.awakeWait()); // waiting awake works without the request
    }

    // A one-shot request still ticks periodically; disabled, no tick reaches the handler. The
    // same with the awake wait, also with a margin longer than the timer's usual final stretch.
    void ticksPeriodicallyOnlyWhileEnabled_data() {
        QTest::addColumn<bool>("awake");
        QTest::addColumn<qint64>("marginNs");
        QTest::newRow("sleep only") << false << qint64(DefaultAwakeMarginNs);
        QTest::newRow("awake wait") << true << qint64(DefaultAwakeMarginNs);
        QTest::newRow("awake wait, long margin") << true << qint64(5000000);
    }
    void ticksPeriodicallyOnlyWhileEnabled() {
        QFETCH(bool, awake);
        QFETCH(qint64, marginNs);
        std::atomic<int> ticks{0};
        std::atomic<bool> onOtherThread{false};
        const auto mainThread = std::this_thread::get_id();
        TMMTimer timer;
        QVERIFY(!timer.awakeWait());
        timer.setAwakeWait(awake);
        timer.setAwakeMarginNs(marginNs);
        QCOMPARE(timer.awakeWait(), awake);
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

KEZ_TEST_GUILESS_MAIN(TestMMTimer)
#include "test_mm_timer.moc"
