/*
 * Writes and reads fixed-size frames for the peer channel: a 2-byte big-endian body length, then
 * version, kind, a 4-byte sequence, a 1-byte code and a 4-byte value at fixed offsets.
 * PeerFrameReader buffers incoming bytes and hands out one whole frame per next call. The first
 * malformed header stops it for good: it keeps the reason and drops what it held.
 */
#include "peer_frame.h"

#include <QString>
#include <QtEndian>

namespace kez {

QByteArray encodePeerFrame(const PeerFrame& frame) {
    QByteArray bytes(2 + PeerFrameBodySize, '\0');
    uchar* out = reinterpret_cast<uchar*>(bytes.data());
    qToBigEndian<quint16>(PeerFrameBodySize, out);
    out[2] = PeerFrameVersion;
    out[3] = quint8(frame.kind);
    qToBigEndian<quint32>(frame.sequence, out + 4);
    out[8] = frame.code;
    qToBigEndian<qint32>(frame.value, out + 9);
    return bytes;
}

void PeerFrameReader::append(const QByteArray& bytes) {
    if (m_broken)
        return;
    // Unbounded only in whole, well-formed frames: a bad header breaks the stream at once.
    m_pending.append(bytes);
}

bool PeerFrameReader::next(PeerFrame* frame) {
    // Nothing can be judged before the 2-byte length is there; fewer bytes just wait for more.
    if (m_broken || m_pending.size() < 2)
        return false;
    const uchar* in = reinterpret_cast<const uchar*>(m_pending.constData());
    const int length = qFromBigEndian<quint16>(in);
    if (length < PeerFrameBodySize || length > PeerFrameMaxBodySize) {
        breakStream(QStringLiteral("a frame announced %1 bytes").arg(length));
        return false;
    }
    // The version byte is checked as soon as it arrives, before the rest of the frame, so a stream
    // of another version breaks early.
    if (m_pending.size() >= 3 && in[2] != PeerFrameVersion) {
        breakStream(QStringLiteral("a frame of version %1 arrived").arg(in[2]));
        return false;
    }
    if (length != PeerFrameBodySize) {
        breakStream(
            QStringLiteral("a version %1 frame announced %2 bytes").arg(PeerFrameVersion).arg(length));
        return false;
    }
    // A valid but incomplete frame waits; nothing is consumed until all 2 + length bytes are
    // present.
    if (m_pending.size() < 2 + length)
        return false;
    const quint8 kind = in[3];
    if (kind < quint8(PeerFrameKind::Message) || kind > quint8(PeerFrameKind::Pong)) {
        breakStream(QStringLiteral("a frame of unknown kind %1 arrived").arg(kind));
        return false;
    }
    frame->kind = PeerFrameKind(kind);
    frame->sequence = qFromBigEndian<quint32>(in + 4);
    frame->code = in[8];
    frame->value = qFromBigEndian<qint32>(in + 9);
    // Only this frame is dropped, so bytes of the next one stay for the next call.
    m_pending.remove(0, 2 + length);
    return true;
}

void PeerFrameReader::breakStream(const QString& reason) {
    m_broken = true;
    m_brokenReason = reason;
    m_pending.clear();
}

} // namespace kez
