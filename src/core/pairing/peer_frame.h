#pragma once
// The bytes on the channel between the two benches. Every frame is
//   u16 body length (big-endian), then the body:
//   u8 version, u8 kind, u32 sequence, u8 code, i32 value (all big-endian).
// Version 1 bodies are exactly 11 bytes. A length outside the bounds, another version or an
// unknown kind means the other end does not speak this protocol: the reader stops for good and
// the connection is dropped, since nothing after such a frame can be trusted to line up.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace kez {

enum class PeerFrameKind : quint8 {
    Message = 1,      // a code and value for the peer to act on
    Acknowledged = 2, // the peer acted on the message with this sequence number
    Refused = 3,      // the peer would not act on it (unknown code, wrong direction, bad value)
    Ping = 4,         // "are you still there?"
    Pong = 5,         // "yes"
};

struct PeerFrame {
    PeerFrameKind kind = PeerFrameKind::Message;
    quint32 sequence = 0;
    quint8 code = 0;
    qint32 value = 0;

    bool operator==(const PeerFrame&) const = default;
};

inline constexpr quint8 PeerFrameVersion = 1;
inline constexpr int PeerFrameBodySize = 11;
inline constexpr int PeerFrameMaxBodySize = 64;

QByteArray encodePeerFrame(const PeerFrame& frame);

// Collects bytes as they arrive and hands out whole frames. Once it has seen bytes that are not
// a frame it stays broken and returns nothing more.
class PeerFrameReader {
public:
    void append(const QByteArray& bytes);

    // The next whole frame, if one is ready. Returns false when none is ready or the stream broke.
    bool next(PeerFrame* frame);

    bool isBroken() const { return m_broken; }
    // Why the stream broke, for the log; empty while it is sound.
    QString brokenReason() const { return m_brokenReason; }

private:
    void breakStream(const QString& reason);

    QByteArray m_pending;
    bool m_broken = false;
    QString m_brokenReason;
};

} // namespace kez
