// The first bench's side of a linked pair, on an engine in virtual time: what it passes on to
// the second bench, what it takes from it, and how it comes apart. (The second bench's side runs
// in a process of its own: tests/gui/bench/test_second_bench.cpp.)

#include "../engine/engine_fixture.h"
#include "test_main.h"
#include "engine/save_coordinator.h"
#include "pairing/bench_pairing.h"
#include "pairing/peer_listener.h"
#include "remote_bench.h"

#include <QSignalSpy>
#include <QTest>

using namespace kez;
using namespace kez::testing;

namespace {

// A first bench: the engine, a save that always succeeds, and the pairing over both.
struct PairedFirstBench {
    PairedFirstBench()
        : saves(
              [](const CompletedTest&) {
                  return SaveOutcome{true, 1, {}};
              },
              1),
          pairing(BenchRole::First, fixture.engine(), saves) {
        fixture.data.protocols[QStringLiteral("1")] =
            protocolOf(0, {QStringLiteral("1,1"), QStringLiteral("1,2"), QStringLiteral("1,3")});
        fixture.data.clientNames[QStringLiteral("3")] = QStringLiteral("Ad Ministrator");
        // Section 3 and light 17 exist on the 80-light panel only.
        fixture.data.protocols[QStringLiteral("2")] =
            protocolOf(0, {QStringLiteral("1,1"), QStringLiteral("3,5"), QStringLiteral("1,3")});
        fixture.data.protocols[QStringLiteral("3")] =
            protocolOf(0, {QStringLiteral("2,16"), QStringLiteral("1,17")});
    }

    // Opens the channel, lets a second bench in and has it say it is active.
    bool link(RemoteBench& second) {
        second.runDelayMs = 0;
        if (!second.startAndLink())
            return false;
        second.sendToFirst(PeerCode::SecondBenchActive, 1);
        return QTest::qWaitFor([this] { return pairing.isLinked(); }, 10000);
    }

    EngineFixture fixture;
    SaveCoordinator saves;
    BenchPairing pairing;
};

QString channelOf(PairedFirstBench& first) {
    QString error;
    if (!first.pairing.openChannel(&error))
        qWarning("%s", qPrintable(error));
    return PeerListener::serverName(first.pairing.channelId());
}

} // namespace

class TestBenchPairing : public QObject {
    Q_OBJECT

private slots:
    void theFirstBenchPassesItsCommandsOnAndKeepsTheSecondBenchesClient() {
        PairedFirstBench first;
        RunEngine& engine = first.fixture.engine();
        engine.setAdministrator(QStringLiteral("3"), QStringLiteral("Ad Ministrator"));
        engine.loadProtocol(QStringLiteral("1"));
        RemoteBench second(channelOf(first), {});
        QVERIFY(first.link(second));

        // Linked without a client on the second bench: Run is refused.
        QVERIFY(engine.loadClient(QStringLiteral("7")));
        const std::optional<BenchMessage> refused = engine.run();
        QVERIFY(refused);
        QCOMPARE(refused->caption, QStringLiteral("没有用户选择第二个TestBench！"));
        second.sendToFirst(PeerCode::SecondBenchClient, 9);
        QTRY_COMPARE(first.pairing.slaveClientId(), 9);

        engine.clearResults();
        engine.clearResultsAndProtocol();
        engine.loadProtocol(QStringLiteral("1"));
        QVERIFY(!engine.run());
        first.fixture.advance(CountInMs); // Run goes on after the count-in
        engine.stop();
        first.saves.requestSave(CompletedTest{});

        // On linking: the administrator and protocol on the bench. Then each command as given,
        // acknowledged (so already recorded) before the first bench went on: loading a protocol
        // clears results and protocol first, and a test's start clears the results before Run.
        const QList<Received> expected = {{1, 3}, {2, 1}, {6, 0}, {7, 0}, {7, 0},
                                          {2, 1}, {6, 0}, {3, 0}, {4, 0}, {8, 1}};
        QCOMPARE(second.received(), expected);
    }

    // Run refuses, on the first bench, a protocol with a light the second bench's panel lacks,
    // naming that panel; a protocol within it runs.
    void runRefusesAProtocolTheSecondBenchesPanelLacks_data() {
        QTest::addColumn<int>("secondPanel");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("missingLight"); // empty: Run goes ahead
        QTest::newRow("80-light protocol, 32-light panel") << 1 << "2" << "第2步的灯（3,5）";
        QTest::newRow("light 17, 32-light panel on its side") << 2 << "3" << "第2步的灯（1,17）";
        QTest::newRow("lights of both panels, 32-light panel") << 1 << "1" << "";
        QTest::newRow("80-light protocol, 80-light panel") << 0 << "2" << "";
    }
    void runRefusesAProtocolTheSecondBenchesPanelLacks() {
        QFETCH(int, secondPanel);
        QFETCH(QString, protocol);
        QFETCH(QString, missingLight);
        PairedFirstBench first;
        RunEngine& engine = first.fixture.engine();
        RemoteBench second(channelOf(first), {});
        QVERIFY(first.link(second));
        // The panel first: the link keeps the order, so once the client has arrived the panel has
        // too (the other way round Run could go ahead before the panel's message was read).
        second.sendToFirst(PeerCode::SecondBenchPanel, secondPanel);
        second.sendToFirst(PeerCode::SecondBenchClient, 9);
        QTRY_COMPARE(first.pairing.slaveClientId(), 9);
        QVERIFY(engine.loadClient(QStringLiteral("7")));
        engine.loadProtocol(protocol);
        const std::optional<BenchMessage> refused = engine.run();
        if (missingLight.isEmpty()) {
            QVERIFY2(!refused, refused ? qPrintable(refused->text) : "");
            first.fixture.advance(CountInMs);
            QTRY_VERIFY(second.received().contains(Received{3, 0}));
            engine.stop();
            return;
        }
        QVERIFY(refused);
        QCOMPARE(refused->caption, QStringLiteral("协议不适合第二个TestBench的面板！"));
        QVERIFY2(refused->text.contains(QStringLiteral("32灯面板")) && refused->text.contains(missingLight),
                 qPrintable(refused->text));
        first.fixture.advance(CountInMs);
        QTest::qWait(100);
        QVERIFY(!second.received().contains(Received{3, 0}));
    }

    void aSecondBenchThatSaysGoodbyeIsNoNews() {
        PairedFirstBench first;
        QSignalSpy lost(&first.pairing, &BenchPairing::peerLost);
        QSignalSpy linked(&first.pairing, &BenchPairing::linkedChanged);
        RemoteBench second(channelOf(first), {});
        QVERIFY(first.link(second));
        second.sendToFirst(PeerCode::SecondBenchClient, 9);
        QTRY_COMPARE(first.pairing.slaveClientId(), 9);
        second.sendToFirst(PeerCode::SecondBenchActive, 0);
        QTRY_VERIFY(!first.pairing.isLinked());
        QCOMPARE(first.pairing.slaveClientId(), 0);
        second.closeLink();
        QTest::qWait(200);
        QCOMPARE(lost.count(), 0);
        QCOMPARE(linked.count(), 2);
        // Nothing is passed on any more.
        first.fixture.engine().clearResults();
        QTest::qWait(100);
        QVERIFY(!second.received().contains(Received{6, 0}));
    }

    void aHungSecondBenchIsNoticedAndTheFirstRunsAlone() {
        PairedFirstBench first;
        QSignalSpy lost(&first.pairing, &BenchPairing::peerLost);
        RemoteBench second(channelOf(first), {});
        QVERIFY(first.link(second));
        second.hang();
        QTRY_VERIFY_WITH_TIMEOUT(!first.pairing.isLinked(), 10000);
        QCOMPARE(lost.count(), 1);
        QVERIFY(!lost.first().first().toString().isEmpty());
        // Unlinked, Run no longer waits for a client on a second bench.
        RunEngine& engine = first.fixture.engine();
        engine.loadProtocol(QStringLiteral("1"));
        QVERIFY(engine.loadClient(QStringLiteral("7")));
        QVERIFY(!engine.run());
        engine.stop();
    }
};

KEZ_TEST_MAIN(TestBenchPairing)
#include "test_bench_pairing.moc"
