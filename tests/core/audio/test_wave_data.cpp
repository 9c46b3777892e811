/*
 * Checks parseWave, which reads a RIFF WAVE file from bytes into a WaveSound (channels, bits, rate
 * and the raw sample bytes), or fills an error and returns false. The tests build files with
 * waveBytes and le, then vary them: several PCM layouts, extra and padded chunks, an overlong data
 * chunk, and many refused forms with the words each error must hold. They also try every
 * truncation and extreme chunk sizes, and finally check the built-in cue sounds in the resources.
 */
#include "audio/wave_data.h"
#include "wave_bytes.h"

#include <QFile>
#include <QtTest>

using namespace kez;
using namespace kez::test;

class TestWaveData : public QObject {
    Q_OBJECT

private slots:
    void readsPcmSounds_data() {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("rate");
        QTest::newRow("mono 16") << 1 << 16 << 22050;
        QTest::newRow("stereo 16") << 2 << 16 << 32000;
        QTest::newRow("mono 8") << 1 << 8 << 8000;
        QTest::newRow("stereo 8") << 2 << 8 << 44100;
    }

    // 120 bytes divide evenly by every frame size tried (1, 2 or 4 bytes), giving 120, 60 or 30
    // frames with all the bytes kept. The 1 is the PCM format tag.
    void readsPcmSounds() {
        QFETCH(int, channels);
        QFETCH(int, bits);
        QFETCH(int, rate);
        QByteArray samples;
        for (int i = 0; i < 120; ++i)
            samples.append(char(i * 7));
        WaveSound sound;
        QString error;
        QVERIFY2(parseWave(waveBytes({1, channels, rate, bits}, samples), &sound, &error), qPrintable(error));
        QCOMPARE(sound.channels, channels);
        QCOMPARE(sound.bitsPerSample, bits);
        QCOMPARE(sound.sampleRate, rate);
        QCOMPARE(sound.samples, samples);
        QCOMPARE(sound.frameCount(), 120 / (channels * bits / 8));
    }

    void findsChunksPastOthersAndPadding() {
        // An odd-sized chunk before the format chunk is padded to an even size.
        QByteArray samples("\x01\x02\x03\x04", 4);
        QByteArray bytes = waveBytes({}, samples);
        // Inserts, right after the 12-byte RIFF/WAVE header, a LIST chunk that declares 3 bytes
        // and is followed by 4, the fourth being the pad. The RIFF size at offset 4 is then
        // rewritten to the new length minus 8.
        bytes.insert(12, "LIST" + le(3, 4) + QByteArray("abc\0", 4));
        bytes.replace(4, 4, le(bytes.size() - 8, 4));
        WaveSound sound;
        QString error;
        QVERIFY2(parseWave(bytes, &sound, &error), qPrintable(error));
        QCOMPARE(sound.samples, samples);
    }

    // The header claims 1000 data bytes, but only 10 follow. The parser keeps what is there, cut
    // to whole 4-byte frames: 10 bytes become 8.
    void cutsADataChunkLongerThanTheFileToWholeFrames() {
        WaveHeader header;
        header.channels = 2;
        header.dataSize = 1000;
        WaveSound sound;
        QString error;
        QVERIFY(parseWave(waveBytes(header, QByteArray(10, 'x')), &sound, &error));
        QCOMPARE(sound.samples.size(), 8); // two whole stereo 16-bit frames
    }

    void refusesWhatCannotBePlayed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray samples(64, '\x10');
        // Builds a default header, lets one change alter it and wraps the same 64 sample bytes, so
        // each row differs from a valid file in one field only.
        auto with = [&](auto change) {
            WaveHeader h;
            change(h);
            return waveBytes(h, samples);
        };
        QTest::newRow("empty") << QByteArray() << "not a RIFF WAVE";
        QTest::newRow("text") << QByteArray("hello, this is not a sound") << "not a RIFF WAVE";
        QTest::newRow("RIFF but AVI") << QByteArray("RIFF\x04\0\0\0AVI ", 12) << "not a RIFF WAVE";
        QTest::newRow("IEEE float") << with([](WaveHeader& h) {
            h.formatTag = 3;
            h.bitsPerSample = 32;
        }) << "not a PCM WAVE file (format 3)";
        QTest::newRow("ADPCM") << with([](WaveHeader& h) { h.formatTag = 2; })
                               << "not a PCM WAVE file (format 2)";
        QTest::newRow("24 bits") << with([](WaveHeader& h) { h.bitsPerSample = 24; }) << "24 bits per sample";
        QTest::newRow("6 channels") << with([](WaveHeader& h) { h.channels = 6; }) << "6 channels";
        QTest::newRow("0 channels") << with([](WaveHeader& h) { h.channels = 0; }) << "0 channels";
        QTest::newRow("rate 0") << with([](WaveHeader& h) { h.sampleRate = 0; }) << "sample rate 0 Hz";
        QTest::newRow("bad block size") << with([](WaveHeader& h) { h.blockAlign = 3; }) << "block size 3";
        QTest::newRow("no samples") << waveBytes({}, QByteArray()) << "holds no samples";
        // A single byte is less than one frame, so it counts as no samples just like zero bytes.
        QTest::newRow("half a frame") << waveBytes({}, QByteArray(1, 'x')) << "holds no samples";
        // Keeping 36 bytes leaves the 12-byte RIFF header and the 24-byte format chunk, and cuts
        // off the data chunk. Keeping 30 bytes, two rows down, cuts the format chunk itself.
        QTest::newRow("no data chunk") << waveBytes({}, samples).left(36) << "no data chunk";
        // A RIFF WAVE holding only an empty data chunk and no format chunk.
        QTest::newRow("no format chunk")
            << QByteArray("RIFF\x0c\0\0\0WAVEdata\0\0\0\0", 20) << "no complete format chunk";
        QTest::newRow("format chunk cut short")
            << waveBytes({}, samples).left(30) << "no complete format chunk";
    }

    void refusesWhatCannotBePlayed() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        WaveSound sound;
        QString error;
        QVERIFY(!parseWave(bytes, &sound, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void anyCutOrDamagedFileIsRefusedOrReadWithinBounds() {
        QByteArray good = waveBytes({1, 2, 22050, 16}, toneSamples(440, 22050, 0.01));
        // The 6-byte junk chunk (5 bytes plus the pad) shifts the later chunks, which gives the
        // size offsets 16, 30 and 54 used below.
        good.insert(12, "junk" + le(5, 4) + QByteArray("12345\0", 6));
        good.replace(4, 4, le(good.size() - 8, 4));
        // Every prefix, from 0 bytes to the whole file, must either parse to a non-empty whole
        // number of 4-byte stereo frames or fail with a message.
        for (int length = 0; length <= good.size(); ++length) {
            WaveSound sound;
            QString error;
            if (parseWave(good.left(length), &sound, &error))
                QVERIFY(sound.samples.size() > 0 && sound.samples.size() % 4 == 0);
            else
                QVERIFY(!error.isEmpty());
        }
        // Every chunk size field set to huge or odd values.
        for (int at : {4, 16, 30, 54}) { // RIFF, junk, fmt and data sizes
            // Tries 0, 1 and the largest signed and unsigned 32-bit sizes. Whatever is decided,
            // the kept samples may never exceed the bytes actually given.
            for (quint32 size : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
                QByteArray damaged = good;
                damaged.replace(at, 4, le(size, 4));
                WaveSound sound;
                QString error;
                parseWave(damaged, &sound, &error); // must return, whatever it decides
                QVERIFY(sound.samples.size() <= damaged.size());
            }
        }
    }

    void builtInCuesAreShortPcmSoundsOfTheirKind_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("seconds");
        QTest::newRow("count") << "RES_SOUND_COUNT" << 2 << 22050 << 1.0;
        QTest::newRow("go") << "RES_SOUND_GO" << 2 << 22050 << 1.0;
        QTest::newRow("good") << "RES_SOUND_GOOD" << 1 << 32000 << 0.25;
        QTest::newRow("bad") << "RES_SOUND_BAD" << 1 << 22050 << 0.15;
        QTest::newRow("finished") << "RES_SOUND_FINISHED" << 1 << 32000 << 1.0;
    }

    // Loads each sound from the resource path :/WAVE/<name>. The frame count must equal seconds
    // times rate, rounded: for example, 0.15 s at 22050 Hz is 3307.5, which rounds to 3308 frames.
    void builtInCuesAreShortPcmSoundsOfTheirKind() {
        QFETCH(QString, name);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(double, seconds);
        QFile file(":/WAVE/" + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        WaveSound sound;
        QString error;
        QVERIFY2(parseWave(file.readAll(), &sound, &error), qPrintable(error));
        QCOMPARE(sound.bitsPerSample, 16);
        QCOMPARE(sound.channels, channels);
        QCOMPARE(sound.sampleRate, rate);
        QCOMPARE(sound.frameCount(), int(std::lround(seconds * rate)));
        // Audible, but with headroom so that two cues together do not clip.
        qint16 peak = 0;
        // Reads every 16-bit little-endian sample, both channels alike, and keeps the largest
        // magnitude. It must lie above 8000 and at most 16400.
        for (int i = 0; i + 1 < sound.samples.size(); i += 2)
            peak = qMax<qint16>(peak, qAbs(qFromLittleEndian<qint16>(sound.samples.constData() + i)));
        QVERIFY2(peak > 8000 && peak <= 16400, qPrintable(QString::number(peak)));
    }
};

// Parsing and resource reads need no Qt application object, so the appless main suffices.
QTEST_APPLESS_MAIN(TestWaveData)
#include "test_wave_data.moc"
