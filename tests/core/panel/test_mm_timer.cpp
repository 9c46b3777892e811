#include "test_main.h"
#include "timing/awake_margin.h"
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
        : wakeDelayNs(wakeDelayNs), now_(startNs) {}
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
        now_ = std::max(now_, deadlineNs) + wakeDelayNs;
    }

    static constexpr std::int64_t ReadCostNs = 1000;
    std::int64_t wakeDelayNs;
    std::vector<std::int64_t> sleptUntil;
    int reads = 0;
    int stallAtRead = 0; // 0: never
    std::int64_t stallNs = 0;

private:
    std::int64_t now_;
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
    // wait when the thread did not run, which is what the timing benchmark reports late steps by,
    // and says whether the wake-up came after the deadline itself (a late step).
    void waitTraceSaysWhereTheTimeWent_data() {
        QTest::addColumn<qint64>("startNs");
        QTest::addColumn<qint64>("marginNs");
        QTest::addColumn<qint64>("wakeDelayNs");
        QTest::addColumn<int>("stallAtRead");
        QTest::addColumn<qint64>("stallNs");
        QTest::addColumn<qint64>("wakeLateNs");
        QTest::addColumn<bool>("wokeAfterDeadline");
        QTest::addColumn<qint64>("gapNs");
        constexpr qint64 Read = SimulatedWaitClock::ReadCostNs;
        constexpr qint64 Deadline = 10000000;
        QTest::newRow("awake, prompt")
            << qint64(0) << qint64(500000) << qint64(0) << 0 << qint64(0) << qint64(0) << false << Read;
        QTest::newRow("awake, slow wake") << qint64(0) << qint64(500000) << qint64(300000) << 0 << qint64(0)
                                          << qint64(300000) << false << Read;
        QTest::newRow("awake, wake after the deadline") << qint64(0) << qint64(500000) << qint64(800000) << 0
                                                        << qint64(0) << qint64(800000) << true << qint64(0);
        // The wait began inside its margin: how late it began is its wake-up.
        QTest::newRow("awake, began inside the margin") << Deadline - 200000 << qint64(500000) << qint64(0)
                                                        << 0 << qint64(0) << qint64(300000) << false << Read;
        QTest::newRow("awake, began after the deadline")
            << Deadline + 5000 << qint64(500000) << qint64(0) << 0 << qint64(0) << qint64(505000) << true
            << qint64(0);
        // Reading 1 is before the sleep, 2 after it; reading 5 is inside the awake wait.
        QTest::newRow("awake, stalled while awake")
            << qint64(0) << qint64(500000) << qint64(0) << 5 << qint64(2000000) << qint64(0) << false
            << qint64(2000000) + Read;
        QTest::newRow("sleep only, slow wake") << qint64(0) << qint64(0) << qint64(300000) << 0 << qint64(0)
                                               << qint64(300000) << true << qint64(0);
        QTest::newRow("sleep only, prompt wake")
            << qint64(0) << qint64(0) << qint64(0) << 0 << qint64(0) << qint64(0) << false << qint64(0);
    }
    void waitTraceSaysWhereTheTimeWent() {
        QFETCH(qint64, startNs);
        QFETCH(qint64, marginNs);
        QFETCH(qint64, wakeDelayNs);
        QFETCH(int, stallAtRead);
        QFETCH(qint64, stallNs);
        QFETCH(qint64, wakeLateNs);
        QFETCH(bool, wokeAfterDeadline);
        QFETCH(qint64, gapNs);
        SimulatedWaitClock clock(startNs, wakeDelayNs);
        clock.stallAtRead = stallAtRead;
        clock.stallNs = stallNs;
        WaitTrace trace;
        waitForDeadline(clock, 10000000, marginNs, &trace);
        QCOMPARE(trace.wakeLateNs, wakeLateNs);
        QCOMPARE(trace.wokeAfterDeadline, wokeAfterDeadline);
        QCOMPARE(trace.longestAwakeGapNs, gapNs);
    }

    // The step timer's margin follows how late its thread wakes: a wake-up that grows late
    // makes the margin grow ahead of it, so the steps stay on time; one that falls back lets it
    // shrink back; it never leaves 0.5..3 ms. A step whose wake-up came after its deadline is
    // late whatever the margin, and counted. Each row is a run of deadlines 200 ms apart in
    // segments of (count, wake-up delay at the first, at the last) in ns.
    void marginLearntFromTheWakeUps_data() {
        QTest::addColumn<QList<qint64>>("segments");
        QTest::addColumn<int>("lateSteps");
        QTest::addColumn<qint64>("finalMarginMinNs");
        QTest::addColumn<qint64>("finalMarginMaxNs");
        QTest::newRow("prompt wake-ups keep the floor")
            << QList<qint64>{300, 50000, 50000} << 0 << qint64(500000) << qint64(500000);
        QTest::newRow("lateness growing past the first margin")
            << QList<qint64>{400, 200000, 1400000} << 0 << qint64(2700000) << qint64(2800000);
        // The 99th percentile of 101 wake-ups passes over the one late one: the second counts.
        QTest::newRow("a sudden jump costs two steps")
            << QList<qint64>{100, 100000, 100000, 200, 1000000, 1000000} << 2 << qint64(2000000)
            << qint64(2000000);
        QTest::newRow("back to prompt after 200 deadlines")
            << QList<qint64>{100, 1000000, 1000000, 200, 100000, 100000} << 1 << qint64(500000)
            << qint64(500000);
        QTest::newRow("later than the ceiling covers")
            << QList<qint64>{50, 4000000, 4000000} << 50 << qint64(3000000) << qint64(3000000);
    }
    void marginLearntFromTheWakeUps() {
        QFETCH(QList<qint64>, segments);
        QFETCH(int, lateSteps);
        QFETCH(qint64, finalMarginMinNs);
        QFETCH(qint64, finalMarginMaxNs);
        constexpr std::int64_t PeriodNs = 200000000;
        SimulatedWaitClock clock(0, 0);
        LearningDeadlineWait wait;
        QCOMPARE(wait.marginNs(), DefaultAwakeMarginNs);
        std::int64_t deadline = 0;
        int endedLate = 0;
        for (qsizetype s = 0; s + 2 < segments.size(); s += 3) {
            const qint64 count = segments[s];
            for (qint64 i = 0; i < count; ++i) {
                clock.wakeDelayNs = segments[s + 1] +
                                    (segments[s + 2] - segments[s + 1]) * i / std::max<qint64>(count - 1, 1);
                deadline += PeriodNs;
                WaitTrace trace;
                const std::int64_t end = wait.wait(clock, deadline, trace);
                wait.learn(trace);
                if (end >= deadline + SimulatedWaitClock::ReadCostNs)
                    ++endedLate;
                QVERIFY2(wait.marginNs() >= 500000 && wait.marginNs() <= 3000000,
                         qPrintable(QString::number(wait.marginNs())));
            }
        }
        QCOMPARE(endedLate, lateSteps);
        QCOMPARE(wait.lateWakes(), std::int64_t(lateSteps));
        QVERIFY2(wait.marginNs() >= finalMarginMinNs && wait.marginNs() <= finalMarginMaxNs,
                 qPrintable(QString::number(wait.marginNs())));
    }

    // A margin to start from outside the bounds is held within them; 0 sleeps all the way,
    // learns nothing, and every wake-up then comes after its deadline.
    void startMarginIsHeldWithinBounds() {
        QCOMPARE(LearningDeadlineWait(100000).marginNs(), std::int64_t(500000));
        QCOMPARE(LearningDeadlineWait(10000000).marginNs(), std::int64_t(3000000));
        QCOMPARE(LearningDeadlineWait(1200000).marginNs(), std::int64_t(1200000));
        SimulatedWaitClock clock(0, 2000000);
        LearningDeadlineWait sleeper(0);
        for (int step = 1; step <= 3; ++step) {
            WaitTrace trace;
            sleeper.wait(clock, step * 100000000LL, trace);
            sleeper.learn(trace);
        }
        QCOMPARE(sleeper.marginNs(), std::int64_t(0));
        QCOMPARE(sleeper.lateWakes(), std::int64_t(3));
        QCOMPARE(clock.sleptUntil, (std::vector<std::int64_t>{100000000, 200000000, 300000000}));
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

    // The idle-state request is held open with 0 written for as long as it is asked for,
    // whether or not the timer waits awake; none is made by a timer that sleeps only (margin 0),
    // and it says why when the device cannot be opened.
    void idleStateRequestHeldWhileAsked() {
        QTemporaryDir dir;
        const QString device = dir.filePath(QStringLiteral("cpu_dma_latency"));
        QFile file(device);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        TMMTimer timer;
        timer.setLatencyDevice(device.toStdString());
        QVERIFY(!timer.latencyOutcome());
        timer.setAwakeWait(true);
        QVERIFY(!timer.latencyOutcome()); // waiting awake opens nothing by itself
        QVERIFY(!processHasOpen(device));
        timer.setIdleStateRequest(true);
        QVERIFY(timer.idleStateRequested());
        QVERIFY(timer.latencyOutcome() && timer.latencyOutcome()->held);
        QVERIFY(processHasOpen(device));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(4, '\0'));
        file.close();
        timer.setAwakeWait(false);
        QVERIFY(processHasOpen(device)); // held until released, not until the awake wait ends
        timer.setIdleStateRequest(false);
        QVERIFY(!processHasOpen(device));

        TMMTimer sleeper;
        sleeper.setLatencyDevice(device.toStdString());
        sleeper.setAwakeMarginNs(0);
        sleeper.setIdleStateRequest(true);
        QVERIFY(!sleeper.latencyOutcome());
        QVERIFY(!processHasOpen(device));

        TMMTimer refused;
        const QString missing = dir.filePath(QStringLiteral("missing"));
        refused.setLatencyDevice(missing.toStdString());
        refused.setIdleStateRequest(true);
        QVERIFY(refused.latencyOutcome() && !refused.latencyOutcome()->held);
        QVERIFY2(refused.latencyOutcome()->detail.contains(missing),
                 qPrintable(refused.latencyOutcome()->detail));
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
