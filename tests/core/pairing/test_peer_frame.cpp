// What may cross between the two benches, and how the bytes are cut into frames.

#include "pairing/peer_frame.h"
#include "test_main.h"
#include "pairing/peer_messages.h"

#include <QTest>

using namespace kez;

namespace {

// Turns the hex text of the tables into raw bytes; the tables split one frame over several
// adjacent string literals, which the compiler joins into a single string before it gets here.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

} // namespace

class TestPeerFrame : public QObject {
    Q_OBJECT

private slots:
    // Every code goes one way only, and each side acts only on what the other may send.
    void directionRules_data() {
        QTest::addColumn<int>("code");
        // The value column is qint64 rather than qint32 so that rows can hold values that do not
        // fit in 32 bits, such as 1 << 33 below, and check that the rules refuse them instead of
        // letting them wrap.
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("firstSends");
        QTest::addColumn<bool>("secondSends");
        QTest::newRow("administrator") << 1 << qint64(1234) << true << false;
        QTest::newRow("protocol") << 2 << qint64(17) << true << false;
        QTest::newRow("run") << 3 << qint64(0) << true << false;
        QTest::newRow("stop") << 4 << qint64(0) << true << false;
        QTest::newRow("shuffle") << 5 << qint64(0) << true << false;
        QTest::newRow("clear results") << 6 << qint64(0) << true << false;
        QTest::newRow("clear all") << 7 << qint64(0) << true << false;
        QTest::newRow("first saved") << 8 << qint64(1) << true << false;
        QTest::newRow("first closes") << 9 << qint64(0) << true << false;
        QTest::newRow("second's client") << 11 << qint64(99) << false << true;
        // Code 11 takes 0 as well as positive values, while the negative row further down is
        // refused.
        QTest::newRow("second's client cleared") << 11 << qint64(0) << false << true;
        QTest::newRow("second active") << 12 << qint64(1) << false << true;
        QTest::newRow("second closes") << 12 << qint64(0) << false << true;
        // Code 13 takes 0 to 2; the row with 3 further down is refused.
        QTest::newRow("second's 80-light panel") << 13 << qint64(0) << false << true;
        QTest::newRow("second's landscape 32-light panel") << 13 << qint64(2) << false << true;
        // Unknown codes, including the gap at 10 and a zero byte.
        QTest::newRow("code 0") << 0 << qint64(0) << false << false;
        QTest::newRow("code 10") << 10 << qint64(0) << false << false;
        QTest::newRow("code 14") << 14 << qint64(0) << false << false;
        QTest::newRow("code 255") << 255 << qint64(0) << false << false;
        // Known codes whose value is out of range.
        QTest::newRow("negative administrator") << 1 << qint64(-1) << false << false;
        QTest::newRow("run with a value") << 3 << qint64(1) << false << false;
        QTest::newRow("saved with 0") << 8 << qint64(0) << false << false;
        QTest::newRow("active with 2") << 12 << qint64(2) << false << false;
        QTest::newRow("panel type 3") << 13 << qint64(3) << false << false;
        QTest::newRow("negative client") << 11 << qint64(-5) << false << false;
        QTest::newRow("client beyond 32 bits") << 11 << (qint64(1) << 33) << false << false;
    }

    void directionRules() {
        QFETCH(int, code);
        QFETCH(qint64, value);
        QFETCH(bool, firstSends);
        QFETCH(bool, secondSends);
        // No row sets both flags, so each code is legal for at most one role, and the out-of-range
        // rows are legal for neither.
        QCOMPARE(maySendToPeer(BenchRole::First, code, value), firstSends);
        QCOMPARE(maySendToPeer(BenchRole::Second, code, value), secondSends);
        // What one side may send is exactly what the other may act on; a bench never acts on
        // its own side's codes.
        QCOMPARE(mayActOnPeerMessage(BenchRole::Second, code, value), firstSends);
        QCOMPARE(mayActOnPeerMessage(BenchRole::First, code, value), secondSends);
    }

    void framesSurviveTheTripInAnyCuts() {
        // Fields are given as kind, sequence, code and value, and the rows reach the edges: the
        // largest 32-bit sequence, INT32_MAX and INT32_MIN as values (written as -2147483647 - 1
        // because 2147483648 does not fit in an int), and code 200 in a Refused frame, which the
        // frame layer carries even though no rule knows that code.
        const QList<PeerFrame> frames = {
            {PeerFrameKind::Message, 1, 3, 0},
            {PeerFrameKind::Acknowledged, 0xFFFFFFFFu, 11, 2147483647},
            {PeerFrameKind::Refused, 7, 200, -2147483647 - 1},
            {PeerFrameKind::Ping, 0, 0, 0},
            {PeerFrameKind::Pong, 65536, 0, 0},
        };
        QByteArray stream;
        for (const PeerFrame& frame : frames)
            stream += encodePeerFrame(frame);
        // Frame 0 (Message, sequence 1, code 3, value 0) encodes as a two-byte length of 11
        // (0x000b), then one version byte, one kind byte, four sequence bytes, one code byte and
        // four value bytes: 1 + 1 + 4 + 1 + 4 = 11, so every frame here is 13 bytes.
        QCOMPARE(encodePeerFrame(frames[0]), hex("000b"
                                                 "01"
                                                 "01"
                                                 "00000001"
                                                 "03"
                                                 "00000000"));
        // Bytes arrive in whatever pieces the socket hands over: one at a time, three, all.
        for (int piece : {1, 3, 5, int(stream.size())}) {
            // A fresh reader for each cut size: pieces of 1, 3 or 5 bytes split 13-byte frames
            // mid-field and across frame boundaries, and the last size hands the whole stream over
            // at once.
            PeerFrameReader reader;
            QList<PeerFrame> read;
            for (qsizetype at = 0; at < stream.size(); at += piece) {
                reader.append(stream.mid(at, piece));
                PeerFrame frame;
                // After each piece, every complete frame is drained, so a piece that finishes one
                // frame and starts the next yields the first and keeps the rest buffered.
                while (reader.next(&frame))
                    read.append(frame);
            }
            QCOMPARE(read, frames);
            QVERIFY(!reader.isBroken());
        }
    }

    // Bytes that are not frames break the stream for good: nothing after them is read.
    void garbageBreaksTheStream_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("GET / HTTP/1.1\r\n\r\n");
        // The header declares 10 bytes and 10 do follow, but the value field is one byte short of
        // its four, so the length itself is rejected.
        QTest::newRow("length too short") << hex("000a"
                                                 "01"
                                                 "01"
                                                 "00000001"
                                                 "03"
                                                 "000000");
        QTest::newRow("length zero") << hex("0000");
        // The header claims 0xffff bytes but only 16 follow; the reader breaks on the header alone
        // instead of waiting for the rest.
        QTest::newRow("length too long") << hex("ffff") + QByteArray(16, '\0');
        // 0x20 is 32, and 11 frame bytes plus 21 zero bytes make exactly 32, so the whole declared
        // length is present and it is the length's size, not truncation, that is refused.
        QTest::newRow("length in bounds but not version 1's") << hex("0020"
                                                                     "01"
                                                                     "01"
                                                                     "00000001"
                                                                     "03"
                                                                     "00000000") +
                                                                     QByteArray(21, '\0');
        QTest::newRow("version 0") << hex("000b"
                                          "00"
                                          "01"
                                          "00000001"
                                          "03"
                                          "00000000");
        QTest::newRow("version 2") << hex("000b"
                                          "02"
                                          "01"
                                          "00000001"
                                          "03"
                                          "00000000");
        QTest::newRow("kind 0") << hex("000b"
                                       "01"
                                       "00"
                                       "00000001"
                                       "03"
                                       "00000000");
        QTest::newRow("kind 6") << hex("000b"
                                       "01"
                                       "06"
                                       "00000001"
                                       "03"
                                       "00000000");
    }

    void garbageBreaksTheStream() {
        QFETCH(QByteArray, bytes);
        PeerFrameReader reader;
        reader.append(bytes);
        // A good frame after the garbage must not be read either.
        reader.append(encodePeerFrame({PeerFrameKind::Message, 2, 3, 0}));
        PeerFrame frame;
        QVERIFY(!reader.next(&frame));
        QVERIFY(reader.isBroken());
        QVERIFY(!reader.brokenReason().isEmpty());
        // Asking again still yields nothing: once broken, the reader stays broken.
        QVERIFY(!reader.next(&frame));
    }

    void aPartialFrameWaitsForTheRest() {
        const QByteArray bytes = encodePeerFrame({PeerFrameKind::Message, 9, 4, 0});
        PeerFrameReader reader;
        // One byte short of a whole frame is incomplete, not garbage, so the reader keeps it and
        // stays unbroken until the last byte arrives.
        reader.append(bytes.left(bytes.size() - 1));
        PeerFrame frame;
        QVERIFY(!reader.next(&frame));
        QVERIFY(!reader.isBroken());
        reader.append(bytes.right(1));
        QVERIFY(reader.next(&frame));
        QCOMPARE(frame, (PeerFrame{PeerFrameKind::Message, 9, 4, 0}));
    }
};

KEZ_TEST_GUILESS_MAIN(TestPeerFrame)
#include "test_peer_frame.moc"
