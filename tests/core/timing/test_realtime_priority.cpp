// The priority chain of the timer threads: SCHED_FIFO directly, else the RealtimeKit service on
// the D-Bus (here a fake service on a private bus), else normal priority with the reason kept.

#include "private_bus.h"
#include "scripted_scheduling.h"
#include "test_main.h"
#include "timing/mm_timer.h"
#include "timing/realtime_kit.h"
#include "timing/realtime_priority.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QtTest>
#include <atomic>
#include <thread>
#include <unistd.h>

using namespace kez;
using kez::testing::ScriptedScheduling;

namespace {

// The service's side: answers like RealtimeKit and records each request together with the
// caller's RLIMIT_RTTIME as the service sees it, from the caller's /proc/<pid>/limits.
class FakeRealtimeKit : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.RealtimeKit1")
    Q_PROPERTY(int MaxRealtimePriority READ maxRealtimePriority)
    Q_PROPERTY(qlonglong RTTimeUSecMax READ rttimeUSecMax)

public:
    // One recorded call: the thread id and priority as sent, and the soft and hard RLIMIT_RTTIME
    // words found in the caller's limits file at the moment of the call.
    struct Request {
        qulonglong thread = 0;
        uint priority = 0;
        QString rttimeSoft; // "unlimited" or microseconds
        QString rttimeHard;
    };

    // Served as the MaxRealtimePriority and RTTimeUSecMax properties. Tests may change them before
    // publishing, since the property getters read them on each query.
    int maxPriority = 20;
    qlonglong rttimeMax = 200000;
    QString refusalName; // answer requests with this error when set
    std::vector<Request> requests;

    int maxRealtimePriority() const { return maxPriority; }
    qlonglong rttimeUSecMax() const { return rttimeMax; }

public slots:
    // Exported as a D-Bus method under this name. The QDBusContext calls connection() and
    // message() refer to the incoming call and are only meaningful while this slot runs.
    void MakeThreadRealtime(qulonglong thread, uint priority) {
        Request request{thread, priority, {}, {}};
        // The bus daemon maps the sender's unique name to a pid. Here that is the client
        // connection, which lives in this same test process.
        const uint pid = connection().interface()->servicePid(message().service()).value();
        QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
        if (limits.open(QIODevice::ReadOnly))
            for (const QByteArray& line : limits.readAll().split('\n'))
                if (line.startsWith("Max realtime timeout")) {
                    // The label "Max realtime timeout" is 20 characters, so mid(20) keeps the soft
                    // limit, hard limit and unit. simplified() collapses the column padding so
                    // that splitting on single spaces gives those three words.
                    const QList<QByteArray> words = line.mid(20).simplified().split(' ');
                    request.rttimeSoft = QString::fromLatin1(words.value(0));
                    request.rttimeHard = QString::fromLatin1(words.value(1));
                }
        requests.push_back(request);
        // The request is stored before any refusal, so refused calls still count in requests.
        // Without a refusal name the slot returns normally and Qt sends an empty success reply.
        if (!refusalName.isEmpty())
            sendErrorReply(refusalName, QStringLiteral("Operation not permitted"));
    }
};

// What the raising thread saw: the chain's outcome and its kernel thread id, which is compared
// with the id the service recorded.
struct Raised {
    PriorityOutcome outcome;
    qulonglong threadId = 0;
};

// Raises a fresh thread, as a timer thread does, while this thread serves the fake service.
Raised raiseOnNewThread(RealtimePriorityChain& chain, int wanted) {
    Raised raised;
    std::atomic<bool> done{false};
    std::thread thread([&] {
        // gettid gives the kernel thread id, which the test expects the chain to pass to the
        // service.
        raised.threadId = static_cast<qulonglong>(gettid());
        raised.outcome = chain.raiseCurrentThread(wanted);
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    // The fake's slots run on this thread, so events must be processed here while the worker
    // blocks on its D-Bus call. The 20 s cap bounds the wait loop.
    while (!done && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    thread.join();
    return raised;
}

} // namespace

class TestRealtimePriority : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void serviceGrantsWhenDirectIsRefused_data();
    void serviceGrantsWhenDirectIsRefused();
    void directSchedulingNeverAsksTheService();
    void refusalLeavesNormalPriorityAndIsAskedAgain();
    void missingServiceIsAskedOnlyOnce();
    void noBusAtAll();
    void timerAsksAtCreation();

private:
    // A fresh daemon and fake for each test are built in init and dropped in cleanup, so no test
    // sees another's requests or name registrations.
    std::unique_ptr<testing::PrivateBus> m_bus;
    std::unique_ptr<FakeRealtimeKit> m_fake;
    // One counter numbers both kinds of named connection (service<n>, client<n>), so every name is
    // unique, and cleanup walks up to it to disconnect them.
    int m_connections = 0;

    QDBusConnection serviceSide() {
        QDBusConnection service = m_bus->connect(QStringLiteral("service%1").arg(++m_connections));
        return service;
    }
    // Exports the fake's slots and properties at the RealtimeKit object path and then claims the
    // well-known service name, so a client calling that name reaches the fake.
    void publishFake() {
        QDBusConnection service = serviceSide();
        QVERIFY(
            service.registerObject(QLatin1String(RealtimeKitObjectPath), m_fake.get(),
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        QVERIFY(service.registerService(QLatin1String(RealtimeKitServiceName)));
    }
    QDBusConnection clientSide() { return m_bus->connect(QStringLiteral("client%1").arg(++m_connections)); }
};

void TestRealtimePriority::init() {
    m_bus = std::make_unique<testing::PrivateBus>();
    QVERIFY2(m_bus->running(), "dbus-daemon did not start");
    m_fake = std::make_unique<FakeRealtimeKit>();
}

void TestRealtimePriority::cleanup() {
    // Named connections stay registered with Qt until disconnected by name, so they are dropped
    // before the daemon they point to is killed.
    for (int i = 1; i <= m_connections; ++i) {
        QDBusConnection::disconnectFromBus(QStringLiteral("service%1").arg(i));
        QDBusConnection::disconnectFromBus(QStringLiteral("client%1").arg(i));
    }
    m_fake.reset();
    m_bus.reset();
}

void TestRealtimePriority::serviceGrantsWhenDirectIsRefused_data() {
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("serviceMax");
    QTest::addColumn<qlonglong>("rttimeMax");
    QTest::addColumn<int>("expected");
    // With a service maximum of 20, a wish of 40 is capped to 20, while a wish of 10 passes
    // unchanged. The RTTIME maximum varies so the limit check below is tested against two
    // ceilings.
    QTest::newRow("capped at the service's maximum") << 40 << 20 << 200000LL << 20;
    QTest::newRow("below the maximum as wanted") << 10 << 20 << 150000LL << 10;
}

void TestRealtimePriority::serviceGrantsWhenDirectIsRefused() {
    QFETCH(int, wanted);
    QFETCH(int, serviceMax);
    QFETCH(qlonglong, rttimeMax);
    QFETCH(int, expected);
    m_fake->maxPriority = serviceMax;
    m_fake->rttimeMax = rttimeMax;
    publishFake();
    // Built with nullopt, the scripted scheduler refuses direct SCHED_FIFO, which forces the chain
    // on to the service.
    ScriptedScheduling refused(std::nullopt);
    DBusRealtimeKit service(clientSide());
    RealtimePriorityChain chain(refused, &service);

    const Raised raised = raiseOnNewThread(chain, wanted);

    QCOMPARE(m_fake->requests.size(), std::size_t(1));
    const FakeRealtimeKit::Request& request = m_fake->requests.front();
    QCOMPARE(request.thread, raised.threadId);
    QCOMPARE(request.priority, uint(expected));
    // The service refuses a process whose real-time threads could run unbounded.
    QVERIFY(request.rttimeHard != QLatin1String("unlimited"));
    QVERIFY(request.rttimeHard.toLongLong() > 0);
    // The hard RTTIME limit in force during the call must be positive and within the service's
    // maximum, and the soft limit within the hard one. With 150000, for example, any hard limit
    // from 1 to 150000 µs passes.
    QVERIFY(request.rttimeHard.toLongLong() <= rttimeMax);
    QVERIFY(request.rttimeSoft.toLongLong() <= request.rttimeHard.toLongLong());
    QCOMPARE(raised.outcome.route, RealtimeRoute::Service);
    QCOMPARE(raised.outcome.priority, expected);
    QCOMPARE(chain.weakestOutcome()->route, RealtimeRoute::Service);
}

void TestRealtimePriority::directSchedulingNeverAsksTheService() {
    publishFake();
    // Built with 99, the scripted scheduler lets the direct request for 40 succeed.
    ScriptedScheduling permitted(99);
    DBusRealtimeKit service(clientSide());
    RealtimePriorityChain chain(permitted, &service);

    const Raised raised = raiseOnNewThread(chain, 40);

    QCOMPARE(raised.outcome.route, RealtimeRoute::Direct);
    QCOMPARE(raised.outcome.priority, 40);
    // A direct success ends the chain, so the fake sees no request.
    QVERIFY(m_fake->requests.empty());
}

void TestRealtimePriority::refusalLeavesNormalPriorityAndIsAskedAgain() {
    // With an error name set, the fake answers every request with that error until the name is
    // cleared.
    m_fake->refusalName = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
    publishFake();
    ScriptedScheduling refused(std::nullopt);
    DBusRealtimeKit service(clientSide());
    RealtimePriorityChain chain(refused, &service);
    QSignalSpy known(&chain, &RealtimePriorityChain::outcomeKnown);

    const Raised first = raiseOnNewThread(chain, 40);
    QCOMPARE(first.outcome.route, RealtimeRoute::None);
    // The detail names the service's refusal, carries the service's own message, and keeps the
    // earlier direct-scheduling failure.
    QVERIFY2(first.outcome.detail.contains(QStringLiteral("RealtimeKit 拒绝")),
             qPrintable(first.outcome.detail));
    QVERIFY(first.outcome.detail.contains(QLatin1String("Operation not permitted")));
    QVERIFY(first.outcome.detail.contains(QLatin1String("SCHED_FIFO not permitted")));

    // A refusal may be passing (the service limits bursts): the next thread asks again.
    m_fake->refusalName.clear();
    const Raised second = raiseOnNewThread(chain, 40);
    // The second request shows that the refusal did not stop the chain from asking.
    QCOMPARE(m_fake->requests.size(), std::size_t(2));
    QCOMPARE(second.outcome.route, RealtimeRoute::Service);
    // One thread at normal priority is enough to make the timing unreliable.
    QCOMPARE(chain.weakestOutcome()->route, RealtimeRoute::None);
    // outcomeKnown is emitted once per raised thread. QTRY_COMPARE keeps processing events until
    // both emissions are counted or it times out.
    QTRY_COMPARE(known.size(), 2);
}

void TestRealtimePriority::missingServiceIsAskedOnlyOnce() {
    // No fake is published yet, so the RealtimeKit name has no owner on the bus.
    ScriptedScheduling refused(std::nullopt);
    DBusRealtimeKit service(clientSide());
    RealtimePriorityChain chain(refused, &service);

    const Raised first = raiseOnNewThread(chain, 40);
    QCOMPARE(first.outcome.route, RealtimeRoute::None);
    QVERIFY2(first.outcome.detail.contains(QStringLiteral("未在系统总线上运行")),
             qPrintable(first.outcome.detail));

    // Later threads do not wait for a service that was not there.
    publishFake();
    const Raised second = raiseOnNewThread(chain, 40);
    QCOMPARE(second.outcome.route, RealtimeRoute::None);
    // The absence is remembered: even with the fake now published, the second thread ends at None
    // without sending a request.
    QVERIFY(m_fake->requests.empty());
}

void TestRealtimePriority::noBusAtAll() {
    ScriptedScheduling refused(std::nullopt);
    // An address at a path that does not exist gives a connection that is not connected.
    DBusRealtimeKit service(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                          QStringLiteral("nowhere")));
    RealtimePriorityChain chain(refused, &service);

    const Raised raised = raiseOnNewThread(chain, 40);

    QCOMPARE(raised.outcome.route, RealtimeRoute::None);
    QVERIFY2(raised.outcome.detail.contains(QStringLiteral("没有系统 D-Bus")),
             qPrintable(raised.outcome.detail));
    // This name is neither service<n> nor client<n>, so cleanup would not drop it.
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

void TestRealtimePriority::timerAsksAtCreation() {
    publishFake();
    ScriptedScheduling refused(std::nullopt);
    DBusRealtimeKit service(clientSide());
    RealtimePriorityChain chain(refused, &service);
    // The factory is given the chain, and the requests below show that each timer it makes asks
    // for priority through it.
    PreciseTimerFactory factory(&chain);

    // No event runs yet: the answer is there before the first test starts.
    std::unique_ptr<PeriodicTimer> timer = factory.createTimer();
    // The request arrives although the timer is never started. QTRY processes events so the fake
    // can answer.
    QTRY_COMPARE(m_fake->requests.size(), std::size_t(1));
    // The factory's timers are TMMTimer objects, whose priority outcome and scheduling flag are
    // read here.
    auto* precise = dynamic_cast<TMMTimer*>(timer.get());
    QVERIFY(precise);
    QTRY_VERIFY(precise->priorityOutcome().has_value());
    QCOMPARE(precise->priorityOutcome()->route, RealtimeRoute::Service);
    QVERIFY(precise->realtimeScheduling());
    QVERIFY(!precise->isRunning());
}

KEZ_TEST_GUILESS_MAIN(TestRealtimePriority)
#include "test_realtime_priority.moc"
