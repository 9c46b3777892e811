/*
 * Keeps one local-socket connection between the two benches alive and turns it into confirmed
 * commands. Incoming bytes go from readIncoming() through the flood counter and the frame reader
 * to handleFrame(), which acts on a message, records an answer for the send() waiting on it, or
 * answers a ping. send() blocks on the socket itself until its answer comes. Messages that arrive
 * meanwhile are acknowledged at once but held until the outermost send() returns. Every way the
 * link ends goes through lose(), after which reads, writes and sends do nothing.
 */
#include "peer_link.h"

#include "peer_credentials.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

#include <algorithm>

namespace kez {

// Operator-facing text for each loss reason; a value outside the enum falls out of the switch and
// gives an empty string.
QString describePeerLoss(PeerLossReason reason) {
    switch (reason) {
    case PeerLossReason::Closed:
        return PeerLink::tr("The other test bench has closed; the benches are no longer linked.");
    case PeerLossReason::Silent:
        return PeerLink::tr("The other test bench stopped answering; the benches are no longer linked.");
    case PeerLossReason::TimedOut:
        return PeerLink::tr("The other test bench did not carry out a command in time; the benches are no "
                            "longer linked.");
    case PeerLossReason::Garbled:
        return PeerLink::tr("The other test bench sent data this program does not understand; the benches are "
                            "no longer linked.");
    case PeerLossReason::Flooded:
        return PeerLink::tr("The other test bench sent far more data than a test bench sends; the benches "
                            "are no longer linked.");
    case PeerLossReason::ClosedHere:
        return PeerLink::tr("The link to the other test bench was closed.");
    }
    return {};
}

// Signals are connected before the state check, so a socket that drops from here on is reported
// through lose(). An early loss and bytes already buffered are both handled from a zero-delay
// timer, because the owner can connect to peerLost() and messageReceived() only after this
// constructor returns.
PeerLink::PeerLink(BenchRole self, QLocalSocket* socket, PeerLinkTimings timings, QObject* parent)
    : QObject(parent), m_self(self), m_socket(socket), m_timings(timings) {
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::readyRead, this, &PeerLink::readIncoming);
    connect(m_socket, &QLocalSocket::disconnected, this, [this] { lose(PeerLossReason::Closed); });
    m_heartbeat.setInterval(m_timings.heartbeatMs);
    connect(&m_heartbeat, &QTimer::timeout, this, &PeerLink::ping);
    m_silence.setSingleShot(true);
    m_silence.setInterval(m_timings.silenceLimitMs);
    connect(&m_silence, &QTimer::timeout, this, [this] { lose(PeerLossReason::Silent); });
    if (m_socket->state() != QLocalSocket::ConnectedState) {
        // Already gone before we got it: report that from the event loop, once the owner listens.
        QTimer::singleShot(0, this, [this] { lose(PeerLossReason::Closed); });
        return;
    }
    m_heartbeat.start();
    m_silence.start();
    ping(); // a first sign of life, so a listener never waits a whole silence limit for one
    if (m_socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &PeerLink::readIncoming);
}

// Cuts the socket's signals before the socket, a child of this link, is destroyed, so nothing it
// emits then reaches a link already half torn down.
PeerLink::~PeerLink() {
    if (m_socket)
        m_socket->disconnect(this);
}

std::unique_ptr<PeerLink> PeerLink::connectToChannel(const QString& serverName, PeerLinkTimings timings,
                                                     QString* error, int connectLimitMs) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(serverName);
    if (!socket->waitForConnected(connectLimitMs)) {
        if (error)
            *error =
                tr("No first test bench answers on channel \"%1\" (%2). Close this window and open the "
                   "second bench again from the first bench's menu.")
                    .arg(serverName, socket->errorString());
        return nullptr;
    }
    // The kernel must report the process at the other end as this same user; an unknown answer
    // counts as a refusal.
    const std::optional<quint32> owner = peerUserId(socket->socketDescriptor());
    if (!owner || *owner != ownUserId()) {
        if (error)
            *error = tr("Channel \"%1\" belongs to another user; this bench will not link to it.")
                         .arg(serverName);
        return nullptr;
    }
    return std::make_unique<PeerLink>(BenchRole::Second, socket.release(), timings);
}

PeerSendResult PeerLink::send(PeerCode code, qint32 value) {
    if (!m_linked)
        return PeerSendResult::NotLinked;
    if (!maySendToPeer(m_self, int(code), value))
        return PeerSendResult::NotAllowed;
    // Each message gets the next sequence number, starting from 1, and the peer echoes it in its
    // answer.
    const quint32 sequence = m_nextSequence++;
    writeFrame({PeerFrameKind::Message, sequence, quint8(code), value});
    // Wait on the socket itself rather than in a nested event loop: nothing else in this bench
    // runs meanwhile, so no window handler can re-enter half-way through a command.
    ++m_waitingSends;
    m_awaited.append({sequence, std::nullopt});
    const QDeadlineTimer deadline(m_timings.ackLimitMs);
    PeerSendResult result = PeerSendResult::TimedOut;
    for (;;) {
        // Reads first on every pass, because the answer may already be in the socket's buffer and
        // handling it may also end the link.
        readIncoming();
        const auto awaited = std::find_if(m_awaited.cbegin(), m_awaited.cend(),
                                          [sequence](const Awaited& a) { return a.sequence == sequence; });
        if (awaited != m_awaited.cend() && awaited->answer) {
            result = *awaited->answer;
            break;
        }
        if (!m_linked) {
            result = PeerSendResult::NotLinked;
            break;
        }
        if (deadline.hasExpired()) {
            lose(PeerLossReason::TimedOut);
            break;
        }
        // Sleeps until bytes arrive or the deadline passes; the 1 ms floor keeps the wait positive
        // once the remaining time reaches 0.
        m_socket->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    // The entry is removed whatever the outcome, so an answer that comes later finds nothing to
    // match in takeAnswer().
    m_awaited.removeIf([sequence](const Awaited& a) { return a.sequence == sequence; });
    --m_waitingSends;
    // Held messages are delivered only when no send() is under way, and from the event loop, so
    // the caller of this send() finishes before they are acted on.
    if (m_waitingSends == 0 && !m_heldMessages.isEmpty())
        QTimer::singleShot(0, this, &PeerLink::deliverHeldMessages);
    return result;
}

void PeerLink::close() {
    lose(PeerLossReason::ClosedHere);
}

void PeerLink::readIncoming() {
    if (!m_linked)
        return;
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    m_silence.start();
    // Bytes are counted before framing and frames one at a time below; on a flood lose() has
    // already run, so returning is enough.
    if (!withinFloodLimits(bytes.size(), 0))
        return;
    m_reader.append(bytes);
    PeerFrame frame;
    // m_linked is checked on every pass because a messageReceived() handler may close the link.
    while (m_linked && m_reader.next(&frame)) {
        if (!withinFloodLimits(0, 1))
            return;
        handleFrame(frame);
    }
    if (m_reader.isBroken()) {
        qWarning("test bench link: %s", qPrintable(m_reader.brokenReason()));
        lose(PeerLossReason::Garbled);
    }
}

bool PeerLink::withinFloodLimits(qint64 bytes, int frames) {
    constexpr qint64 SliceMs = 50;
    if (!m_since.isValid())
        m_since.start();
    const qint64 now = m_since.elapsed() / SliceMs;
    // Slots are reused round-robin, and a slot that still holds an older slice number is cleared
    // first. At 1234 ms elapsed, now is 24, the slot is 24 % 20 = 4, and slices 5 to 24 are summed
    // below.
    Slice& current = m_slices[std::size_t(now % qint64(m_slices.size()))];
    if (current.number != now)
        current = {now, 0, 0};
    current.bytes += bytes;
    current.frames += frames;
    qint64 lastSecondBytes = 0;
    qint64 lastSecondFrames = 0;
    for (const Slice& slice : m_slices) {
        // Only the current slice and the 19 before it count; stale slots that were not reused are
        // skipped.
        if (slice.number > now - qint64(m_slices.size())) {
            lastSecondBytes += slice.bytes;
            lastSecondFrames += slice.frames;
        }
    }
    if (lastSecondBytes <= m_timings.floodBytes && lastSecondFrames <= m_timings.floodFrames)
        return true;
    qWarning("test bench link: the peer sent %lld frames and %lld bytes within a second", lastSecondFrames,
             lastSecondBytes);
    lose(PeerLossReason::Flooded);
    return false;
}

void PeerLink::takeAnswer(const PeerFrame& frame, PeerSendResult result) {
    // Only the message a send() waits on right now: an answer sent ahead, or one for a message
    // long given up, must not count for a later command.
    for (Awaited& awaited : m_awaited) {
        if (awaited.sequence == frame.sequence && !awaited.answer) {
            awaited.answer = result;
            return;
        }
    }
    // Logged once per link: a peer that sends them by the thousand would fill the log.
    if (++m_ignoredAnswers == 1)
        qWarning("test bench link: ignored an answer to message %u, which is not awaited (further ones are "
                 "not logged)",
                 frame.sequence);
    ++m_refusedFrames;
}

void PeerLink::handleFrame(const PeerFrame& frame) {
    switch (frame.kind) {
    case PeerFrameKind::Message:
        handleMessage(frame);
        break;
    case PeerFrameKind::Acknowledged:
        takeAnswer(frame, PeerSendResult::Acknowledged);
        break;
    case PeerFrameKind::Refused:
        takeAnswer(frame, PeerSendResult::Refused);
        break;
    case PeerFrameKind::Ping:
        writeFrame({PeerFrameKind::Pong, frame.sequence, 0, 0});
        break;
    case PeerFrameKind::Pong:
        break; // hearing it was the point
    }
}

void PeerLink::handleMessage(const PeerFrame& frame) {
    // Checked with this bench as the receiver. A refusal echoes the frame so the sender's send()
    // returns Refused instead of running into its limit.
    if (!mayActOnPeerMessage(m_self, frame.code, frame.value)) {
        ++m_refusedFrames;
        qWarning("test bench link: refused code %d with value %d", int(frame.code), int(frame.value));
        writeFrame({PeerFrameKind::Refused, frame.sequence, frame.code, frame.value});
        return;
    }
    if (m_waitingSends > 0) {
        // Both benches sent at once. This side is inside send() and must not act now; answering
        // at once keeps the other side from waiting for us until its limit, and the message is
        // acted on as soon as our own send is done.
        writeFrame({PeerFrameKind::Acknowledged, frame.sequence, frame.code, frame.value});
        m_heldMessages.append(frame);
        return;
    }
    // The handler runs before the acknowledgement goes out, so the peer's send() returns only
    // after this side has acted. If the handler ended the link, no acknowledgement is sent.
    emit messageReceived(PeerCode(frame.code), frame.value);
    if (m_linked)
        writeFrame({PeerFrameKind::Acknowledged, frame.sequence, frame.code, frame.value});
}

void PeerLink::deliverHeldMessages() {
    // Stops when a handler starts its own send(), leaving the rest for the delivery that send()
    // schedules when it ends; a loss clears the rest.
    while (m_linked && m_waitingSends == 0 && !m_heldMessages.isEmpty()) {
        const PeerFrame frame = m_heldMessages.takeFirst();
        emit messageReceived(PeerCode(frame.code), frame.value);
    }
}

void PeerLink::writeFrame(const PeerFrame& frame) {
    if (!m_linked)
        return;
    // Flushed at once because send() waits on the socket outside the event loop, so the bytes must
    // leave before that wait.
    m_socket->write(encodePeerFrame(frame));
    m_socket->flush();
}

void PeerLink::ping() {
    writeFrame({PeerFrameKind::Ping, 0, 0, 0});
}

void PeerLink::lose(PeerLossReason reason) {
    if (!m_linked)
        return;
    m_linked = false;
    m_heartbeat.stop();
    m_silence.stop();
    m_heldMessages.clear();
    // Signals are cut before abort(), so the disconnect that abort() causes does not come back
    // into this link.
    m_socket->disconnect(this);
    m_socket->abort();
    // Emitted last, when the link is fully down, so a handler may schedule the link's deletion.
    emit peerLost(reason);
}

} // namespace kez
