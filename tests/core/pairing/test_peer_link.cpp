// The channel between the two benches, with the second bench on its own thread so the first can
// block in send() the way it does for real.

#include "pairing/peer_frame.h"
#include "test_main.h"
#include "pairing/peer_link.h"
#include "pairing/peer_listener.h"
#include "remote_bench.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace kez;
using namespace kez::testing;

namespace {

// Default timings, shared by the tests that do not tune any limit.
const PeerLinkTimings Usual{};

// The first bench's side: a listener and what its link reports.
struct FirstBench {
    // Listening starts in the constructor; tests check listening before relying on the channel.
    explicit FirstBench(PeerLinkTimings timings) : listener(timings) {
        QString error;
        listening = listener.listen(&error);
        // Hooks up each link the listener accepts; both lambdas capture this, so FirstBench must
        // outlive its listener's links, which holds because the listener is a member.
        QObject::connect(&listener, &PeerListener::peerConnected, [this](PeerLink* link) {
            QObject::connect(link, &PeerLink::messageReceived, [this](PeerCode code, qint32 value) {
                received.append({int(code), value});
            });
            QObject::connect(link, &PeerLink::peerLost,
                             [this](PeerLossReason reason) { losses.append(reason); });
        });
    }
    QString serverName() const { return PeerListener::serverName(listener.channelId()); }
    bool waitForPeer() {
        // Polls the event loop for up to 5000 ms until the listener has accepted a peer.
        return QTest::qWaitFor([this] { return listener.link() != nullptr; }, 5000);
    }

    PeerListener listener;
    bool listening = false;
    QList<Received> received;
    QList<PeerLossReason> losses;
};

// The caller keeps the reader across calls, because a frame may arrive split between two reads of
// the socket.
QList<PeerFrame> readFrames(QLocalSocket& socket, PeerFrameReader& reader) {
    reader.append(socket.readAll());
    QList<PeerFrame> frames;
    PeerFrame frame;
    while (reader.next(&frame))
        frames.append(frame);
    return frames;
}

} // namespace

class TestPeerLink : public QObject {
    Q_OBJECT

private slots:
    void codesTravelBothWays() {
        FirstBench first(Usual);
        QVERIFY(first.listening);
        QVERIFY(first.listener.channelId() > 0);
        RemoteBench second(first.serverName(), Usual);
        QVERIFY(second.startAndLink());
        QVERIFY(first.waitForPeer());
        PeerLink* link = first.listener.link();

        QList<Received> sent;
        // Sends every code the rules let the first bench send, with one value each.
        for (const PeerCodeRule& rule : peerCodeRules()) {
            if (rule.sender != BenchRole::First)
                continue;
            // Codes with a range wider than 0 to 1 get 4711, the rest their minimum: Run, allowed
            // only 0, sends 0, and the saved code, which refuses 0, sends 1.
            const qint32 value = rule.maxValue > 1 ? 4711 : rule.minValue;
            QCOMPARE(link->send(rule.code, value), PeerSendResult::Acknowledged);
            sent.append({int(rule.code), value});
        }
        // Acknowledged means acted on: every message is already recorded, in order.
        QCOMPARE(second.received(), sent);
        // The first bench may not send the second bench's codes; nothing leaves.
        QCOMPARE(link->send(PeerCode::SecondBenchClient, 5), PeerSendResult::NotAllowed);
        // Run is a first-bench code, but its only legal value is 0, so 1 is refused before
        // anything is written.
        QCOMPARE(link->send(PeerCode::Run, 1), PeerSendResult::NotAllowed);

        second.sendToFirst(PeerCode::SecondBenchActive, 1);
        second.sendToFirst(PeerCode::SecondBenchClient, 42);
        // The first bench refuses this message, so the expected list below holds only codes 12 and
        // 11.
        second.sendToFirst(PeerCode::Run, 0); // not the second bench's to send
        const QList<Received> expected = {{12, 1}, {11, 42}};
        QTRY_COMPARE(first.received, expected);
        // Nothing came back to the second bench, and the first's refusals did not unlink either
        // side.
        QCOMPARE(second.received(), sent);
        QVERIFY(first.losses.isEmpty());
        QVERIFY(!second.lost());
    }

    void aForwardedRunHasStartedBeforeTheSenderGoesOn() {
        FirstBench first(PeerLinkTimings{});
        RemoteBench second(first.serverName(), PeerLinkTimings{});
        QVERIFY(second.startAndLink());
        QVERIFY(first.waitForPeer());
        second.runDelayMs = 300; // a Run that takes a while to get going
        // send() blocks until the second bench's handler has returned and acknowledged, including
        // its 300 ms sleep.
        QCOMPARE(first.listener.link()->send(PeerCode::Run, 0), PeerSendResult::Acknowledged);
        // Checked right after send returns, without waiting: an acknowledgement only comes after
        // the handler has set the flag.
        QVERIFY(second.runStarted);
    }

    void messagesSentAtTheSameTimeDoNotDeadlock() {
        FirstBench first(Usual);
        RemoteBench second(first.serverName(), Usual);
        QVERIFY(second.startAndLink());
        QVERIFY(first.waitForPeer());
        second.reportClientOnRun = true;
        // While the first bench blocks here, the second sends its own message from inside the Run
        // handler; both sends must be acknowledged for neither to time out.
        QCOMPARE(first.listener.link()->send(PeerCode::Run, 0), PeerSendResult::Acknowledged);
        QCOMPARE(second.clientReportResult.load(), int(PeerSendResult::Acknowledged));
        // The first bench was busy sending; it acts on the client right after, not in the middle.
        QVERIFY(first.received.isEmpty());
        QTRY_COMPARE(first.received, (QList<Received>{{11, 808}}));
        QVERIFY(first.losses.isEmpty());
    }

    void aPeerThatClosesIsNoticed() {
        // The second bench closes: the first unlinks and may take a new second bench.
        FirstBench first(Usual);
        {
            RemoteBench second(first.serverName(), Usual);
            QVERIFY(second.startAndLink());
            QVERIFY(first.waitForPeer());
            // A QPointer, because the link may be deleted once it is lost, and a plain pointer
            // would then dangle.
            QPointer<PeerLink> link = first.listener.link();
            second.closeLink();
            QTRY_COMPARE(first.losses, QList<PeerLossReason>{PeerLossReason::Closed});
            QVERIFY(!link || !link->isLinked());
            // The listener lets go of the lost link, which is what allows the next connection to
            // be taken instead of turned away.
            QTRY_VERIFY(first.listener.link() == nullptr);
        }
        // Constructed after the first RemoteBench's scope has ended, so that thread has been
        // stopped before a new second bench connects.
        RemoteBench again(first.serverName(), Usual);
        QVERIFY(again.startAndLink());
        QVERIFY(first.waitForPeer());
        QCOMPARE(first.listener.link()->send(PeerCode::Stop, 0), PeerSendResult::Acknowledged);

        // The first bench goes away: the second notices.
        first.listener.link()->close();
        QTRY_VERIFY(again.lost());
    }

    void aPeerThatStopsAnsweringIsUnlinkedWithinTwoSeconds() {
        FirstBench first(PeerLinkTimings{});
        RemoteBench second(first.serverName(), PeerLinkTimings{});
        QVERIFY(second.startAndLink());
        QVERIFY(first.waitForPeer());
        // Lets the link exchange traffic first, so silence begins only once the link is up and
        // running.
        QTest::qWait(100);
        second.hang();
        // Only the loss reason is checked: Silent, reported within 2000 ms of the hang.
        QTRY_VERIFY_WITH_TIMEOUT(!first.losses.isEmpty(), 2000);
        QCOMPARE(first.losses, QList<PeerLossReason>{PeerLossReason::Silent});
    }

    void aSendToAHungPeerGivesUpAtItsLimit() {
        // The ack limit lives somewhere in these tuned timings; the check below only needs send to
        // give up well before 2000 ms.
        const PeerLinkTimings shortAck{400, 300, 1200};
        FirstBench first(shortAck);
        RemoteBench second(first.serverName(), shortAck);
        QVERIFY(second.startAndLink());
        QVERIFY(first.waitForPeer());
        PeerLink* link = first.listener.link();
        second.hang();
        // Gives the queued hang a moment to reach the remote thread before the send starts.
        QTest::qWait(50);
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(link->send(PeerCode::Run, 0), PeerSendResult::TimedOut);
        QVERIFY2(waited.elapsed() < 2000, "send must not wait past its limit");
        QCOMPARE(first.losses, QList<PeerLossReason>{PeerLossReason::TimedOut});
        QVERIFY(!link->isLinked());
        // After a timed-out send the link is down, so later sends fail at once as NotLinked
        // instead of waiting again.
        QCOMPARE(link->send(PeerCode::Stop, 0), PeerSendResult::NotLinked);
    }

    // A connection that sends well-formed frames the rules forbid is answered "refused" and
    // nothing is acted on; one that sends bytes that are not frames is dropped.
    void strangersAreNeverActedOn_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("dropped");
        const auto message = [](quint8 code, qint32 value) {
            return encodePeerFrame({PeerFrameKind::Message, 77, code, value});
        };
        // A well-formed Run from the connecting side breaks the direction rules: refused, but the
        // connection is kept.
        QTest::newRow("wrong direction") << message(3, 0) << false;
        QTest::newRow("unknown code") << message(10, 0) << false;
        // Code 12 takes only 0 or 1, so 7 is refused.
        QTest::newRow("value out of range") << message(12, 7) << false;
        QTest::newRow("text") << QByteArray("hello, bench\n") << true;
        // A header claiming far more than any frame may hold drops the connection without the rest
        // being read.
        QTest::newRow("oversized frame") << (QByteArray::fromHex("7fff01") + QByteArray(40, 'x')) << true;
        // The leading frame is a legal second-bench message and may be acted on before the garbage
        // is read; the final check allows for that.
        QTest::newRow("good frame then garbage") << (message(11, 3) + QByteArray::fromHex("000b09")) << true;
    }

    void strangersAreNeverActedOn() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, dropped);
        FirstBench first(Usual);
        QLocalSocket stranger;
        stranger.connectToServer(first.serverName());
        QVERIFY(stranger.waitForConnected(2000));
        QVERIFY(first.waitForPeer());
        // Every refusal and every drop is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^test bench link: ")));
        stranger.write(bytes);
        stranger.flush();
        PeerFrameReader reader;
        if (dropped) {
            QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
            QCOMPARE(first.losses, QList<PeerLossReason>{PeerLossReason::Garbled});
        } else {
            std::optional<PeerFrame> refused;
            // Each retry reads whatever has arrived into the same reader and remembers the last
            // Refused frame seen.
            QTRY_VERIFY([&] {
                for (const PeerFrame& frame : readFrames(stranger, reader)) {
                    if (frame.kind == PeerFrameKind::Refused)
                        refused = frame;
                }
                return refused.has_value();
            }());
            // The refusal answers the offending message's own sequence, 77, so the sender can tell
            // which message was refused.
            QCOMPARE(refused->sequence, 77u);
            QCOMPARE(first.listener.link()->refusedFrames(), 1);
            QVERIFY(first.losses.isEmpty());
        }
        // Nothing reaches the first bench's records unless the bytes began with the one legal
        // message, code 11 with value 3.
        QVERIFY(first.received.isEmpty() ||
                bytes.startsWith(encodePeerFrame({PeerFrameKind::Message, 77, 11, 3})));
    }

    // Answers sent ahead of a message never let it count as carried out: the first bench waits
    // for the answer to the message it sent, and the stray answers are ignored, not kept.
    void answersSentAheadDoNotCount() {
        PeerLinkTimings quick;
        quick.ackLimitMs = 300;
        FirstBench first(quick);
        QLocalSocket stranger;
        stranger.connectToServer(first.serverName());
        QVERIFY(stranger.waitForConnected(2000));
        QVERIFY(first.waitForPeer());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^test bench link: ")));
        QByteArray ahead;
        // Fifty acknowledgements for sequences 1 to 50, sent before any message, so whichever
        // sequence the link uses for its next send is already among them.
        for (quint32 sequence = 1; sequence <= 50; ++sequence)
            ahead += encodePeerFrame({PeerFrameKind::Acknowledged, sequence, 3, 0});
        stranger.write(ahead);
        stranger.flush();
        // Each of the fifty is refused and counted as it arrives; none is kept for later.
        QTRY_COMPARE(first.listener.link()->refusedFrames(), 50);
        // Run gets no fresh answer, so the send waits the whole 300 ms limit and times out, and
        // the link is lost with TimedOut.
        QCOMPARE(first.listener.link()->send(PeerCode::Run, 0), PeerSendResult::TimedOut);
        QCOMPARE(first.losses, QList<PeerLossReason>{PeerLossReason::TimedOut});
    }

    // More than a bench ever sends within a second drops the peer; as much as the limit does not.
    void aFloodingPeerIsDropped_data() {
        QTest::addColumn<int>("pings");
        QTest::addColumn<bool>("dropped");
        // The link's limit is exercised exactly at its edge: 1,000 frames pass and one more drops
        // the peer.
        QTest::newRow("1,000 frames in a second") << 1000 << false;
        QTest::newRow("1,001 frames in a second") << 1001 << true;
    }
    void aFloodingPeerIsDropped() {
        QFETCH(int, pings);
        QFETCH(bool, dropped);
        FirstBench first(Usual);
        QLocalSocket stranger;
        stranger.connectToServer(first.serverName());
        QVERIFY(stranger.waitForConnected(2000));
        QVERIFY(first.waitForPeer());
        // The link's own first ping is answered, as a bench would, so the count is the flood's.
        QByteArray flood;
        // Each ping carries its own sequence, so every one is a distinct frame the link must
        // answer.
        for (int i = 0; i < pings; ++i)
            flood += encodePeerFrame({PeerFrameKind::Ping, quint32(i), 0, 0});
        if (dropped)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^test bench link: ")));
        stranger.write(flood);
        stranger.flush();
        if (dropped) {
            QTRY_COMPARE(first.losses, QList<PeerLossReason>{PeerLossReason::Flooded});
            QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
        } else {
            // Every ping answered and the link still up.
            PeerFrameReader reader;
            int pongs = 0;
            // Counts pongs across retries until every ping has had an answer.
            QTRY_VERIFY([&] {
                for (const PeerFrame& frame : readFrames(stranger, reader))
                    pongs += frame.kind == PeerFrameKind::Pong;
                return pongs >= pings;
            }());
            QVERIFY(first.losses.isEmpty());
        }
    }

    // The byte limit holds on its own, with a smaller limit than the frames would reach.
    void aPeerSendingTooManyBytesIsDropped() {
        PeerLinkTimings small;
        // Each Pong is 13 bytes, so the limit is 1300 bytes and 101 frames make 1313, one frame
        // over it, while 101 frames are far below the frame limit of the flood test above.
        small.floodBytes = 13 * 100;
        FirstBench first(small);
        QLocalSocket stranger;
        stranger.connectToServer(first.serverName());
        QVERIFY(stranger.waitForConnected(2000));
        QVERIFY(first.waitForPeer());
        QByteArray flood;
        // 101 frames, one more than 1300 bytes can hold.
        for (int i = 0; i < 101; ++i)
            flood += encodePeerFrame({PeerFrameKind::Pong, quint32(i), 0, 0});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^test bench link: ")));
        stranger.write(flood);
        stranger.flush();
        QTRY_COMPARE(first.losses, QList<PeerLossReason>{PeerLossReason::Flooded});
    }

    void aSilentConnectionIsDropped() {
        FirstBench first(Usual);
        QLocalSocket silent;
        // The raw socket connects but never sends a frame or answers a ping, so the link reports
        // it as Silent.
        silent.connectToServer(first.serverName());
        QVERIFY(silent.waitForConnected(2000));
        QTRY_COMPARE(first.losses, QList<PeerLossReason>{PeerLossReason::Silent});
    }

    void onlyOneSecondBenchAtATime() {
        FirstBench first(Usual);
        RemoteBench second(first.serverName(), Usual);
        QVERIFY(second.startAndLink());
        QVERIFY(first.waitForPeer());
        PeerLink* link = first.listener.link();
        QLocalSocket another;
        another.connectToServer(first.serverName());
        QVERIFY(another.waitForConnected(2000));
        // A second connection while one is linked is closed by the listener and counted in
        // turnedAway.
        QTRY_COMPARE(another.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(first.listener.turnedAway(), 1);
        // The existing link is untouched and still carries a Run to its acknowledgement.
        QCOMPARE(first.listener.link(), link);
        QCOMPARE(link->send(PeerCode::Run, 0), PeerSendResult::Acknowledged);
    }

    void aChannelNobodyListensOnSaysSo() {
        QString error;
        // Nothing listens on channel 123, so connecting fails with a null link and an error that
        // names the server it tried.
        QVERIFY(!PeerLink::connectToChannel(PeerListener::serverName(123), Usual, &error, 500));
        QVERIFY(error.contains(PeerListener::serverName(123)));
    }
};

KEZ_TEST_MAIN(TestPeerLink)
#include "test_peer_link.moc"
