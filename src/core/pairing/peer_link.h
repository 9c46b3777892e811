#pragma once
// How the two benches talk.
//
// The first bench (the one the user started) listens on a local socket whose name it makes up
// from its user id and a random number (PeerListener); only its own user can open the socket
// file, and the kernel's word on the connecting user is checked as well. It starts the second
// bench with "left,top.id", and the second bench connects to the channel that id names.
//
// Over that one connection both sides exchange small frames (peer_frame.h). A message carries a
// code and a value whose direction and range are fixed (peer_messages.h). send() waits, for a
// bounded time, until the peer answers that it has acted on the message, so a Run passed on to
// the second bench has started there before the first bench goes on. A message that is unknown,
// goes the wrong way or carries a value out of range is refused and never acted on; bytes that
// are not frames drop the connection.
//
// Each side pings the other while idle and counts the peer as lost when it hears nothing for a
// while, when the peer closes, or when an acknowledgement does not come in time: the bench
// learns of it through peerLost() well within two seconds, and its window never freezes longer
// than one acknowledgement limit.
//
// Only a process of the same user can reach the channel, but that may still be a stray or
// broken one: an answer counts only for the message this side is waiting on (answers sent ahead
// never let a later command count as carried out, and none are kept), and a peer that sends more
// frames or bytes within a second than any bench ever does is dropped.

#include "peer_frame.h"
#include "peer_messages.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

class QLocalSocket;

namespace kez {

struct PeerLinkTimings {
    int ackLimitMs = 1000;     // longest a send waits for the peer to act
    int heartbeatMs = 300;     // how often an idle side pings
    int silenceLimitMs = 1200; // no bytes at all for this long: the peer is gone
    // More than this within one second is a flood, not a bench: the peer is dropped. A bench
    // sends a few frames a second.
    int floodFrames = 1000;
    int floodBytes = 1024 * 1024;
};

enum class PeerSendResult {
    Acknowledged, // the peer acted on it
    Refused,      // the peer will not act on it
    NotLinked,    // no peer, or it went away before answering: as if it reached nobody
    NotAllowed,   // this bench may not send this code or value: nothing was sent
    TimedOut,     // the peer did not answer in time; it now counts as lost
};

enum class PeerLossReason {
    Closed,    // the peer closed the connection or its process ended
    Silent,    // nothing heard from the peer for too long
    TimedOut,  // a message went unacknowledged for too long
    Garbled,   // the peer sent bytes that are not frames
    Flooded,   // the peer sent far more than a bench ever sends
    ClosedHere // this side closed the link
};

QString describePeerLoss(PeerLossReason reason);

class PeerLink : public QObject {
    Q_OBJECT

public:
    // Takes over a connected socket.
    PeerLink(BenchRole self, QLocalSocket* socket, PeerLinkTimings timings = {}, QObject* parent = nullptr);
    ~PeerLink() override;

    // The second bench's way in: connects to the channel the first bench listens on.
    // Returns nullptr and says why in *error when no first bench answers there.
    static std::unique_ptr<PeerLink> connectToChannel(const QString& serverName, PeerLinkTimings timings,
                                                      QString* error, int connectLimitMs = 2000);

    BenchRole role() const { return m_self; }
    bool isLinked() const { return m_linked; }

    // Sends a message and waits until the peer acted on it, refused it, or the limit passed.
    PeerSendResult send(PeerCode code, qint32 value);

    // Ends the link quietly; peerLost(ClosedHere) follows.
    void close();

    // Frames the peer sent that were not acted on (refused messages, answers to nothing this
    // side waits for), for the log and the tests.
    int refusedFrames() const { return m_refusedFrames; }

signals:
    // A message the rules allow: act on it now. The acknowledgement goes out when this returns.
    void messageReceived(kez::PeerCode code, qint32 value);
    // The peer is gone; emitted once, after which isLinked() is false.
    void peerLost(kez::PeerLossReason reason);

private:
    // What became of a message this side sent and waits on inside send().
    struct Awaited {
        quint32 sequence = 0;
        std::optional<PeerSendResult> answer;
    };

    void readIncoming();
    // Counts what arrived in the current second; false (the peer is dropped) past the limits.
    bool withinFloodLimits(qint64 bytes, int frames);
    void handleFrame(const PeerFrame& frame);
    void takeAnswer(const PeerFrame& frame, PeerSendResult result);
    void handleMessage(const PeerFrame& frame);
    void deliverHeldMessages();
    void writeFrame(const PeerFrame& frame);
    void ping();
    void lose(PeerLossReason reason);

    BenchRole m_self;
    QLocalSocket* m_socket;
    PeerLinkTimings m_timings;
    PeerFrameReader m_reader;
    QTimer m_heartbeat;
    QTimer m_silence;
    bool m_linked = true;
    quint32 m_nextSequence = 1;
    int m_waitingSends = 0;
    QList<Awaited> m_awaited; // one per send() under way: as long as the sends nest, no longer
    // What arrived in the last second, in slices of 50 ms (the current slice included).
    struct Slice {
        qint64 number = -1; // the slice's number counted from m_since
        qint64 bytes = 0;
        int frames = 0;
    };
    QElapsedTimer m_since;
    std::array<Slice, 20> m_slices;
    QList<PeerFrame> m_heldMessages;
    int m_refusedFrames = 0;
    int m_ignoredAnswers = 0;
};

} // namespace kez
