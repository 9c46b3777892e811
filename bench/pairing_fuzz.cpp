// kez-bench pairing-fuzz [INPUTS] [SEED]: feeds the frame reader of the link between two benches
// random and mutated byte streams, cut into random pieces, and checks what it promises: it never
// crashes, hands out only frames of a known kind, reads nothing once the stream broke, and gives
// back exactly the frames of an untouched stream. Prints how many inputs ran and how fast.

#include "subcommands.h"

#include "pairing/peer_frame.h"
#include "pairing/peer_messages.h"

#include <QElapsedTimer>
#include <random>

namespace {

using namespace kez;

PeerFrame randomFrame(std::mt19937& random) {
    PeerFrame frame;
    frame.kind = PeerFrameKind(1 + random() % 5);
    frame.sequence = quint32(random());
    frame.code = quint8(random() % 3 == 0 ? random() : random() % 14);
    frame.value = qint32(random() % 4 == 0 ? random() : random() % 3);
    return frame;
}

QByteArray mutatePeerStream(QByteArray bytes, std::mt19937& random) {
    const int edits = 1 + int(random() % 4);
    for (int i = 0; i < edits; ++i) {
        const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(random() % bytes.size());
        switch (random() % 3) {
        case 0:
            bytes.insert(at, char(random()));
            break;
        case 1:
            if (!bytes.isEmpty())
                bytes.remove(at, 1 + qsizetype(random() % 3));
            break;
        default:
            if (!bytes.isEmpty())
                bytes[at] = char(random());
            break;
        }
    }
    return bytes;
}

// Feeds the stream in random pieces; returns the frames read, or nothing with *ok false when the
// reader broke one of its promises.
QList<PeerFrame> readInPieces(const QByteArray& stream, std::mt19937& random, bool* ok) {
    PeerFrameReader reader;
    QList<PeerFrame> frames;
    bool brokeBefore = false;
    for (qsizetype at = 0; at < stream.size();) {
        const qsizetype piece = 1 + qsizetype(random() % 20);
        reader.append(stream.mid(at, piece));
        at += piece;
        PeerFrame frame;
        while (reader.next(&frame)) {
            if (brokeBefore || frame.kind < PeerFrameKind::Message || frame.kind > PeerFrameKind::Pong) {
                *ok = false;
                return {};
            }
            // The rules must give a clear answer for whatever arrives.
            (void)mayActOnPeerMessage(BenchRole::First, frame.code, frame.value);
            (void)mayActOnPeerMessage(BenchRole::Second, frame.code, frame.value);
            frames.append(frame);
        }
        brokeBefore = reader.isBroken();
    }
    *ok = true;
    return frames;
}

int pairingFuzz(const QStringList& args) {
    const qint64 inputs = args.value(0, QStringLiteral("200000")).toLongLong();
    std::mt19937 random(args.value(1, QStringLiteral("1")).toUInt());
    QElapsedTimer timer;
    timer.start();
    qint64 framesRead = 0;
    qint64 streamsBroken = 0;
    for (qint64 n = 0; n < inputs; ++n) {
        QList<PeerFrame> sent;
        QByteArray stream;
        const int count = 1 + int(random() % 6);
        for (int i = 0; i < count; ++i) {
            sent.append(randomFrame(random));
            stream += encodePeerFrame(sent.last());
        }
        const int shape = int(n % 3);
        if (shape == 1)
            stream = mutatePeerStream(stream, random);
        else if (shape == 2) {
            stream.resize(qsizetype(random() % 80));
            for (char& byte : stream)
                byte = char(random());
        }
        bool ok = false;
        const QList<PeerFrame> read = readInPieces(stream, random, &ok);
        if (!ok) {
            standardError() << "input " << n << ": the reader handed out a frame it should not have\n";
            return 1;
        }
        if (shape == 0 && read != sent) {
            standardError() << "input " << n << ": an untouched stream did not read back as sent\n";
            return 1;
        }
        framesRead += read.size();
        PeerFrameReader whole;
        whole.append(stream);
        PeerFrame frame;
        while (whole.next(&frame)) {
        }
        streamsBroken += whole.isBroken() ? 1 : 0;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    standardOutput() << "pairing-fuzz: " << inputs << " inputs without a crash or a broken promise ("
                     << framesRead << " frames read, " << streamsBroken << " streams dropped as garbled), "
                     << qRound64(inputs / std::max(seconds, 1e-9)) << " inputs/s\n";
    return 0;
}

} // namespace

KEZ_SUBCOMMAND("pairing-fuzz", "random and mutated byte streams through the bench link's frame reader",
               pairingFuzz);
