// Plays through OpenAL's loopback device, which needs no sound card, and checks what was
// actually mixed: which cues sounded, on which side, at which pitch, from where.

#include "audio/bench_cue_player.h"
#include "test_main.h"
#include "audio/cue_sounds.h"
#include "audio/sound_player.h"
#include "settings/settings_record.h"
#include "wave_bytes.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <thread>

using namespace kez;
using namespace kez::test;

namespace {

// The loopback device mixes at this rate, so one rendered second is 48000 frames. Block::frequency
// converts its span of frames to seconds with it.
constexpr int OutputRate = 48000;
// The sample rate written into the generated tone. A voice played at frequency f sounds at ToneHz
// * f / ToneRate, e.g. 1000 * 44100 / 22050 = 2000 Hz.
constexpr int ToneRate = 22050;
constexpr double ToneHz = 1000.0;

// A stretch of rendered output, with helpers that measure loudness and pitch on one channel.
struct Block {
    std::vector<float> samples; // interleaved left, right

    int frames() const { return int(samples.size() / 2); }
    // Root mean square of one channel over frames [from, to). A negative to means the end of the
    // block, and an empty range gives 0 rather than dividing by zero.
    double rms(int channel, int from = 0, int to = -1) const {
        to = to < 0 ? frames() : to;
        double sum = 0;
        for (int i = from; i < to; ++i)
            sum += double(samples[2 * i + channel]) * samples[2 * i + channel];
        return to > from ? std::sqrt(sum / (to - from)) : 0.0;
    }
    // The louder of the two channels, so a one-sided cue still counts as heard.
    double level() const { return std::max(rms(0), rms(1)); }
    // The tone's frequency from the first to the last rising zero crossing of a channel.
    double frequency(int channel) const {
        double first = -1, last = -1;
        int crossings = 0;
        for (int i = 1; i < frames(); ++i) {
            const float a = samples[2 * (i - 1) + channel], b = samples[2 * i + channel];
            if (a < 0 && b >= 0) {
                // Interpolates where the signal crosses zero between frames i-1 and i. Since a is
                // negative and b is not, a/(a-b) lies in (0, 1].
                const double at = i - 1 + a / (a - b);
                if (first < 0)
                    first = at;
                last = at;
                ++crossings;
            }
        }
        // crossings - 1 whole periods lie between the first and last crossing. For example, 201
        // crossings spread over 9600 frames give 200 * 48000 / 9600 = 1000 Hz. Fewer than two
        // crossings span no period, so the result is 0.
        return crossings > 1 ? (crossings - 1) * OutputRate / (last - first) : 0.0;
    }
};

// A channel counts as silent when its level is below this fraction of the other channel's.
constexpr double Silence = 1e-4;

// Fails to open any device, to exercise the path with no sound card at all.
class NoDeviceOpener final : public AudioDeviceOpener {
public:
    ALCdevice* openDevice() override { return nullptr; }
};

// A loopback device that is given no output format, so the context cannot be created.
class FormatRefusingOpener final : public LoopbackDeviceOpener {
public:
    std::vector<ALCint> contextAttributes() const override { return {0}; }
};

// One player started on a fresh loopback device at OutputRate, with start keeping what
// startCueSounds reported. Members are built in declaration order, so the opener and the player
// exist before the constructor body starts the sounds.
struct Rig {
    LoopbackDeviceOpener opener{OutputRate};
    SettingsRecord settings;
    CSoundPlayer player;
    CueSoundsStart start;

    explicit Rig(const QStringList& names = CueSoundNames) { start = startCueSounds(player, opener, names); }
    Block render(double seconds) {
        // The mix advances only as the test renders, so each call continues where the previous one
        // stopped. Rendering is also how a test lets a sound run out.
        return {LoopbackDeviceOpener::render(player.device(), int(seconds * OutputRate))};
    }
};

// Returns the path written. A failed open or a short write aborts the whole test run through
// qFatal instead of returning a path to a bad file.
QString writeWave(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Six cue sounds that are all the same plain tone, so side and pitch can be measured exactly.
QStringList toneCues(const QTemporaryDir& dir, double gateSeconds = -1.0, int sampleRate = ToneRate) {
    WaveHeader header;
    header.sampleRate = sampleRate;
    const QString path =
        writeWave(dir, "tone.wav", waveBytes(header, toneSamples(ToneHz, sampleRate, 0.5, gateSeconds)));
    // The same file is used for all six cue slots, so every cue plays an identical tone whose side
    // and pitch can be compared directly.
    return QStringList(6, path);
}

// Every cue, played through BenchCuePlayer by the tests that must run all of them.
const QList<Cue> AllCues = {Cue::CountIn,      Cue::Go,   Cue::CorrectHit,
                            Cue::IncorrectHit, Cue::Miss, Cue::Finished};

} // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    // Play returns false on success, which is why each call is negated. After each check the test
    // renders a further second, so the next sound starts from silence.
    void cueSoundsLoadInOrderAndEachPlays() {
        Rig rig;
        QVERIFY2(rig.start.ready, qPrintable(rig.start.loadError));
        QVERIFY(rig.start.deviceMessage.isEmpty());
        QVERIFY(rig.player.isReady());
        QCOMPARE(rig.player.soundCount(), 6);
        for (int id = 0; id < 6; ++id) {
            QVERIFY(!rig.player.Play(id, false, true, CueFrequency, 0, PanCentre));
            QVERIFY2(rig.render(0.05).level() > 0.01, qPrintable(CueSoundNames[id]));
            rig.render(1.0); // let it finish
        }
    }

    // Two ways of failing: no device opens at all, or a device opens but its context cannot be
    // made.
    void withoutASoundDeviceTheBenchGetsTheMessageAndSilence_data() {
        QTest::addColumn<bool>("deviceOpens");
        QTest::newRow("no device") << false;
        QTest::newRow("format refused") << true;
    }

    // Both openers must end the same way: the player is not ready, has no sounds and no device,
    // and the bench gets SoundDeviceErrorText(). Playing every cue afterwards must simply return,
    // and waitUntilPlayed returning is itself part of the check.
    void withoutASoundDeviceTheBenchGetsTheMessageAndSilence() {
        QFETCH(bool, deviceOpens);
        NoDeviceOpener noDevice;
        FormatRefusingOpener refusing;
        CSoundPlayer player;
        const CueSoundsStart start =
            startCueSounds(player, deviceOpens ? static_cast<AudioDeviceOpener&>(refusing) : noDevice);
        QVERIFY(!start.ready);
        QCOMPARE(start.deviceMessage, SoundDeviceErrorText());
        QVERIFY(start.deviceMessage.contains(QStringLiteral("在没有声音提示的情况下继续运行")));
        QVERIFY(!player.isReady());
        QCOMPARE(player.soundCount(), 0);
        QVERIFY(player.device() == nullptr);
        int id = -1;
        QVERIFY(!player.LoadSound("RES_SOUND_GOOD", &id));
        QVERIFY(player.Play(0, false, true, CueFrequency, 0, PanCentre)); // fails quietly

        SettingsRecord settings;
        BenchCuePlayer cues(player, settings, 1);
        for (Cue cue : AllCues)
            cues.playCue(cue);
        cues.waitUntilPlayed();
    }

    void aMissingOrNonPcmCueStopsTheLoading_data() {
        QTest::addColumn<QByteArray>("badFile");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << "no such sound file";
        WaveHeader floatHeader;
        floatHeader.formatTag = 3;
        floatHeader.bitsPerSample = 32;
        QTest::newRow("float samples") << waveBytes(floatHeader, QByteArray(400, '\0')) << "not a PCM WAVE";
        QTest::newRow("not a WAVE") << QByteArray("ID3 and then some mp3 frames") << "not a RIFF WAVE";
    }

    // Slot 3 is replaced by the bad file, so loading stops there. Even id 0, which did load, then
    // fails to Play and renders exact silence: one bad file leaves the player unusable.
    void aMissingOrNonPcmCueStopsTheLoading() {
        QFETCH(QByteArray, badFile);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QStringList names = toneCues(dir);
        const QString bad =
            badFile.isEmpty() ? dir.filePath("absent.wav") : writeWave(dir, "bad.wav", badFile);
        names[3] = bad;

        Rig rig(names);
        QVERIFY(!rig.start.ready);
        QVERIFY(rig.start.deviceMessage.isEmpty()); // the operator is not told; the cues stay silent
        QVERIFY2(rig.start.loadError.contains(bad) && rig.start.loadError.contains(reason),
                 qPrintable(rig.start.loadError));
        QCOMPARE(rig.player.soundCount(), 3); // the ones before; nothing after the failure

        BenchCuePlayer cues(rig.player, rig.settings, 1);
        for (Cue cue : AllCues)
            cues.playCue(cue);
        cues.waitUntilPlayed();
        QVERIFY(rig.player.Play(0, false, true, CueFrequency, 0, PanCentre));
        QCOMPARE(rig.render(0.1).level(), 0.0);
    }

    void muteAndEachSwitchDecideWhetherACueSounds_data() {
        QTest::addColumn<Cue>("cue");
        QTest::addColumn<int SettingsRecord::*>("cueSwitch");
        QTest::newRow("count-in") << Cue::CountIn << &SettingsRecord::SoundTestStart;
        QTest::newRow("go") << Cue::Go << &SettingsRecord::SoundTestStart;
        QTest::newRow("correct hit") << Cue::CorrectHit << &SettingsRecord::SoundCorrectHit;
        QTest::newRow("incorrect hit") << Cue::IncorrectHit << &SettingsRecord::SoundIncorrectHit;
        QTest::newRow("miss") << Cue::Miss << &SettingsRecord::SoundMiss;
        QTest::newRow("finished") << Cue::Finished << &SettingsRecord::SoundTestComplete;
    }

    // Three cases per cue: normal, its switch off, and mute on. Each case uses a fresh Rig, so no
    // sound left from the previous case is mixed into the measured level.
    void muteAndEachSwitchDecideWhetherACueSounds() {
        QFETCH(Cue, cue);
        QFETCH(int SettingsRecord::*, cueSwitch);
        struct Case {
            int mute, on;
            bool sounds;
        };
        for (const Case c : {Case{0, 1, true}, Case{0, 0, false}, Case{1, 1, false}}) {
            Rig rig;
            rig.settings.MuteSounds = c.mute;
            rig.settings.*cueSwitch = c.on;
            BenchCuePlayer cues(rig.player, rig.settings, 1);
            cues.playCue(cue);
            cues.waitUntilPlayed();
            const double level = rig.render(0.05).level();
            if (c.sounds)
                QVERIFY2(level > 0.01, qPrintable(QString::number(level)));
            else
                QCOMPARE(level, 0.0);
        }
    }

    // The frequency passed to Play replaces the recording's own rate, so pitch scales by frequency
    // / soundRate. For example, 8000 at 11025 raises the 1000 Hz tone to about 1378 Hz.
    void playbackFrequencyReplacesTheSampleRate_data() {
        QTest::addColumn<int>("soundRate");
        QTest::addColumn<int>("frequency");
        QTest::newRow("22050 at its own rate") << 22050 << 22050;
        QTest::newRow("22050 at 38000") << 22050 << 38000;
        QTest::newRow("22050 at 44100") << 22050 << 44100;
        QTest::newRow("32000 at 38000") << 32000 << 38000;
        QTest::newRow("32000 at 44100") << 32000 << 44100;
        QTest::newRow("8000 at 11025") << 8000 << 11025;
    }

    void playbackFrequencyReplacesTheSampleRate() {
        QFETCH(int, soundRate);
        QFETCH(int, frequency);
        QTemporaryDir dir;
        Rig rig(toneCues(dir, -1.0, soundRate));
        QVERIFY(rig.start.ready);
        // All six slots hold the same tone here, so id 2 stands for any loaded sound.
        QVERIFY(!rig.player.Play(2, false, true, frequency, 0, PanCentre));
        const double expected = ToneHz * frequency / soundRate;
        const double measured = rig.render(0.2).frequency(0);
        // A 0.2% tolerance, which the interpolated crossings reach over 0.2 s of tone.
        QVERIFY2(std::abs(measured / expected - 1.0) < 0.002,
                 qPrintable(QString("measured %1 Hz, expected %2 Hz").arg(measured).arg(expected)));
    }

    // For cues shared by both benches, the count-in and go, the side stays centred and the
    // frequency stays 38000 even when swap and separate are on.
    void linkedBenchesSoundOnTheirOwnSideAndPitch_data() {
        QTest::addColumn<Cue>("cue");
        QTest::addColumn<int>("bench");
        QTest::addColumn<bool>("swap");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<int>("side"); // -1 left only, 0 both, +1 right only
        QTest::addColumn<int>("frequency");
        QTest::newRow("bench 1") << Cue::CorrectHit << 1 << false << true << -1 << 38000;
        QTest::newRow("bench 2") << Cue::CorrectHit << 2 << false << true << +1 << 44100;
        QTest::newRow("bench 1 swapped") << Cue::Miss << 1 << true << true << +1 << 44100;
        QTest::newRow("bench 2 swapped") << Cue::Miss << 2 << true << true << -1 << 38000;
        QTest::newRow("bench 1 together") << Cue::Finished << 1 << false << false << 0 << 38000;
        QTest::newRow("bench 2 together") << Cue::Finished << 2 << false << false << 0 << 44100;
        QTest::newRow("bench 2 count-in") << Cue::CountIn << 2 << false << true << 0 << 38000;
        QTest::newRow("bench 2 go swapped") << Cue::Go << 2 << true << true << 0 << 38000;
    }

    // SoundMiss is set to 1 so the Miss rows sound whatever the record's default is.
    // setPeerLinked(true) makes bench, swap and separate decide side and pitch.
    void linkedBenchesSoundOnTheirOwnSideAndPitch() {
        QFETCH(Cue, cue);
        QFETCH(int, bench);
        QFETCH(bool, swap);
        QFETCH(bool, separate);
        QFETCH(int, side);
        QFETCH(int, frequency);
        QTemporaryDir dir;
        Rig rig(toneCues(dir));
        rig.settings.SoundMiss = 1;
        rig.settings.SoundSwapChannels = swap;
        rig.settings.SoundSeparateChannels = separate;
        BenchCuePlayer cues(rig.player, rig.settings, bench);
        cues.setPeerLinked(true);
        cues.playCue(cue);
        cues.waitUntilPlayed();

        const Block block = rig.render(0.2);
        const double left = block.rms(0), right = block.rms(1);
        const QString levels = QString("left %1, right %2").arg(left).arg(right);
        // One side must clearly sound. A one-sided cue must leave the other side below Silence
        // times it, and a centred cue must match on both sides within 1%.
        QVERIFY2(std::max(left, right) > 0.1, qPrintable(levels));
        if (side < 0)
            QVERIFY2(right < Silence * left, qPrintable(levels));
        else if (side > 0)
            QVERIFY2(left < Silence * right, qPrintable(levels));
        else
            QVERIFY2(std::abs(left - right) < 0.01 * left, qPrintable(levels));
        const double expected = ToneHz * frequency / ToneRate;
        // Pitch is measured on the channel that sounds; centred cues use the left.
        const double measured = block.frequency(side > 0 ? 1 : 0);
        QVERIFY2(std::abs(measured / expected - 1.0) < 0.002,
                 qPrintable(QString("measured %1 Hz, expected %2 Hz").arg(measured).arg(expected)));
    }

    void aCueStruckAgainRestartsFromItsBeginning() {
        // The tone sounds for its first 0.1 s, then the sound is silent until its end at 0.5 s.
        QTemporaryDir dir;
        Rig rig(toneCues(dir, 0.1));
        QVERIFY(rig.start.ready);
        const int id = cueSoundId(Cue::CorrectHit);
        QVERIFY(!rig.player.Play(id, false, true, ToneRate, 0, PanCentre));
        const double onset = rig.render(0.05).level();
        QVERIFY(onset > 0.1);
        // Starts OutputRate/20 frames (0.05 s) into this 0.1 s block, which covers 0.1 s to 0.15 s
        // of the sound, just past the 0.1 s gate.
        QCOMPARE(rig.render(0.1).rms(0, OutputRate / 20), 0.0); // into the silent part

        // Without restart a sounding cue carries on where it is...
        QVERIFY(!rig.player.Play(id, false, false, ToneRate, 0, PanCentre));
        // Without restart the voice stays near 0.15 s, still in the silent part, so nothing is
        // heard.
        QCOMPARE(rig.render(0.05).level(), 0.0);
        // ...with restart (as every cue is played) it starts over: one voice, at its first level.
        BenchCuePlayer cues(rig.player, rig.settings, 1);
        cues.playCue(Cue::CorrectHit);
        cues.waitUntilPlayed();
        // Matching the onset within 1%, instead of doubling it, shows that the old voice was
        // replaced rather than joined by a second one.
        const double again = rig.render(0.05).level();
        QVERIFY2(std::abs(again / onset - 1.0) < 0.01, qPrintable(QString("%1 vs %2").arg(again).arg(onset)));
    }

    void aMissAndAnIncorrectHitSoundTogether() {
        // The reference level of a single Miss, rendered in a Rig of its own so nothing else is
        // mixed in.
        Rig single;
        single.settings.SoundMiss = 1;
        BenchCuePlayer one(single.player, single.settings, 1);
        one.playCue(Cue::Miss);
        one.waitUntilPlayed();
        const double alone = single.render(0.05).level();
        QVERIFY(alone > 0.01);

        // Struck from two threads at once, as a strike and a timer tick may be. The two voices
        // start on the same sample and hold the same recording, so they add to twice the level.
        Rig both;
        both.settings.SoundMiss = 1;
        BenchCuePlayer two(both.player, both.settings, 1);
        // The Miss is struck from a second thread while the main thread strikes IncorrectHit. The
        // thread is joined before waitUntilPlayed, so both cues have been handed over before the
        // test waits.
        std::thread timer([&] { two.playCue(Cue::Miss); });
        two.playCue(Cue::IncorrectHit);
        timer.join();
        two.waitUntilPlayed();
        const double together = both.render(0.05).level();
        // 2% tolerance around exactly twice the single level.
        QVERIFY2(std::abs(together / alone - 2.0) < 0.02,
                 qPrintable(QString("%1 vs %2").arg(together).arg(alone)));
    }

    // Ids 6 and -1 lie outside the six loaded sounds. In a release build Play reports failure
    // (true) and nothing sounds.
    void playRefusesAnIdOutsideTheLoadedSounds() {
#ifdef QT_NO_DEBUG
        Rig rig;
        QVERIFY(rig.player.Play(6, false, true, CueFrequency, 0, PanCentre));
        QVERIFY(rig.player.Play(-1, false, true, CueFrequency, 0, PanCentre));
        QCOMPARE(rig.render(0.05).level(), 0.0);
#else
        QSKIP("a debug build stops on the assertion for a bad id");
#endif
    }
};

KEZ_TEST_GUILESS_MAIN(TestSoundPlayer)
#include "test_sound_player.moc"
