/*
 * Checks cueVoice, which turns a cue, a settings record, a bench number and whether that bench is
 * linked into the sound id, playback frequency and pan to use, or into nothing when the cue is
 * silenced. One data-driven test walks every mix of the separate-channels, pitch-per-client and
 * swap switches for both benches, linked and alone. Another shows that each sound switch silences
 * only its own cues and that MuteSounds silences them all. A third ties each cue's sound id to its
 * slot in CueSoundNames. Each test starts from everyCueOn, so the one field it changes decides the
 * outcome.
 */
#include "audio/cue_rules.h"
#include "settings/settings_record.h"

#include <QtTest>

using namespace kez;

namespace {
// Every cue the rules know. The silencing test loops over it, and the MuteSounds row expects all
// of these silenced.
const QList<Cue> AllCues = {Cue::CountIn,      Cue::Go,   Cue::CorrectHit,
                            Cue::IncorrectHit, Cue::Miss, Cue::Finished};

// Sets each per-cue sound switch to 1 on a default record, so a cue is heard unless the field a
// test changes says otherwise. The first loop of eachSwitchSilencesOnlyItsCues confirms that every
// cue then has a voice.
SettingsRecord everyCueOn() {
    SettingsRecord s;
    s.SoundTestStart = s.SoundCorrectHit = s.SoundIncorrectHit = s.SoundMiss = s.SoundTestComplete = 1;
    return s;
}
} // namespace

class TestCueRules : public QObject {
    Q_OBJECT

private slots:
    // The last two columns are the expected frequency and pan. For example, bench 1 with separate
    // and pitch on and swap off gets 38000 Hz at pan -10000 (left). Bench 2 in the same case gets
    // 44100 Hz at +10000 (right).
    void benchSideAndPitch_data() {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<bool>("pitch");
        QTest::addColumn<bool>("swap");
        QTest::addColumn<int>("bench");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("pan");
        // Linked benches: every combination of the three switches for both benches.
        QTest::newRow("sep pitch      bench1") << true << true << false << 1 << true << 38000 << -10000;
        QTest::newRow("sep pitch      bench2") << true << true << false << 2 << true << 44100 << 10000;
        // Swap exchanges the two benches' results whole: bench 1 now gets what bench 2 had two
        // rows up, 44100 Hz at +10000.
        QTest::newRow("sep pitch swap bench1") << true << true << true << 1 << true << 44100 << 10000;
        QTest::newRow("sep pitch swap bench2") << true << true << true << 2 << true << 38000 << -10000;
        QTest::newRow("sep           bench1") << true << false << false << 1 << true << 38000 << -10000;
        QTest::newRow("sep           bench2") << true << false << false << 2 << true << 38000 << 10000;
        QTest::newRow("sep      swap bench1") << true << false << true << 1 << true << 38000 << 10000;
        QTest::newRow("sep      swap bench2") << true << false << true << 2 << true << 38000 << -10000;
        // Without separate channels the pan stays 0 whatever swap says. Pitch alone still raises
        // bench 2 (or bench 1 when swapped) to 44100.
        QTest::newRow("    pitch      bench1") << false << true << false << 1 << true << 38000 << 0;
        QTest::newRow("    pitch      bench2") << false << true << false << 2 << true << 44100 << 0;
        QTest::newRow("    pitch swap bench1") << false << true << true << 1 << true << 44100 << 0;
        QTest::newRow("    pitch swap bench2") << false << true << true << 2 << true << 38000 << 0;
        QTest::newRow("               bench1") << false << false << false << 1 << true << 38000 << 0;
        QTest::newRow("               bench2") << false << false << false << 2 << true << 38000 << 0;
        QTest::newRow("          swap bench1") << false << false << true << 1 << true << 38000 << 0;
        QTest::newRow("          swap bench2") << false << false << true << 2 << true << 38000 << 0;
        // A bench on its own is never moved, whatever the switches say.
        QTest::newRow("alone sep pitch bench1") << true << true << false << 1 << false << 38000 << 0;
        QTest::newRow("alone sep pitch bench2") << true << true << false << 2 << false << 38000 << 0;
        QTest::newRow("alone sep pitch swap bench1") << true << true << true << 1 << false << 38000 << 0;
    }

    // Each of the four per-bench cues must give the same frequency and pan, with its own enum
    // value as the sound id. The whole CueVoice is compared, so a wrong id fails as surely as a
    // wrong side.
    void benchSideAndPitch() {
        QFETCH(bool, separate);
        QFETCH(bool, pitch);
        QFETCH(bool, swap);
        QFETCH(int, bench);
        QFETCH(bool, linked);
        QFETCH(int, frequency);
        QFETCH(int, pan);
        SettingsRecord s = everyCueOn();
        s.SoundSeparateChannels = separate;
        s.SoundPitchPerClient = pitch;
        s.SoundSwapChannels = swap;

        for (Cue cue : {Cue::CorrectHit, Cue::IncorrectHit, Cue::Miss, Cue::Finished}) {
            const auto voice = cueVoice(cue, s, bench, linked);
            QVERIFY(voice);
            QCOMPARE(*voice, (CueVoice{static_cast<int>(cue), frequency, pan}));
        }
        // The count-in and "go" are shared by both benches: always 38000 Hz in the centre.
        QCOMPARE(cueVoice(Cue::CountIn, s, bench, linked), (CueVoice{0, 38000, 0}));
        QCOMPARE(cueVoice(Cue::Go, s, bench, linked), (CueVoice{1, 38000, 0}));
    }

    // Pairs each switch with the cues it alone controls. SoundTestStart covers both the count-in
    // and go, and MuteSounds covers every cue.
    void eachSwitchSilencesOnlyItsCues_data() {
        QTest::addColumn<int SettingsRecord::*>("field");
        QTest::addColumn<QList<Cue>>("silenced");
        QTest::newRow("SoundTestStart")
            << &SettingsRecord::SoundTestStart << QList<Cue>{Cue::CountIn, Cue::Go};
        QTest::newRow("SoundCorrectHit") << &SettingsRecord::SoundCorrectHit << QList<Cue>{Cue::CorrectHit};
        QTest::newRow("SoundIncorrectHit")
            << &SettingsRecord::SoundIncorrectHit << QList<Cue>{Cue::IncorrectHit};
        QTest::newRow("SoundMiss") << &SettingsRecord::SoundMiss << QList<Cue>{Cue::Miss};
        QTest::newRow("SoundTestComplete") << &SettingsRecord::SoundTestComplete << QList<Cue>{Cue::Finished};
        QTest::newRow("MuteSounds") << &SettingsRecord::MuteSounds << AllCues;
    }

    // Confirms first that every cue sounds with everything on, so any silence afterwards comes
    // from the single field changed.
    void eachSwitchSilencesOnlyItsCues() {
        QFETCH(int SettingsRecord::*, field);
        QFETCH(QList<Cue>, silenced);
        SettingsRecord s = everyCueOn();
        for (Cue cue : AllCues)
            QVERIFY(cueVoice(cue, s, 1, false));
        // MuteSounds silences when on; the cue switches silence when off.
        s.*field = field == &SettingsRecord::MuteSounds ? 1 : 0;
        for (Cue cue : AllCues)
            QCOMPARE(cueVoice(cue, s, 1, false).has_value(), !silenced.contains(cue));
    }

    // The sound id of each cue is its enum value and indexes CueSoundNames, which holds six names.
    // The IncorrectHit and Miss slots hold the same name, so both cues load the same recording
    // under two ids.
    void soundIdsFollowTheLoadingOrder() {
        QCOMPARE(CueSoundNames.size(), 6);
        for (Cue cue : AllCues)
            QCOMPARE(cueVoice(cue, everyCueOn(), 1, false)->soundId, static_cast<int>(cue));
        QCOMPARE(CueSoundNames[cueSoundId(Cue::CountIn)], "RES_SOUND_COUNT");
        QCOMPARE(CueSoundNames[cueSoundId(Cue::Go)], "RES_SOUND_GO");
        QCOMPARE(CueSoundNames[cueSoundId(Cue::CorrectHit)], "RES_SOUND_GOOD");
        QCOMPARE(CueSoundNames[cueSoundId(Cue::IncorrectHit)], "RES_SOUND_BAD");
        QCOMPARE(CueSoundNames[cueSoundId(Cue::Miss)], "RES_SOUND_BAD");
        QCOMPARE(CueSoundNames[cueSoundId(Cue::Finished)], "RES_SOUND_FINISHED");
    }
};

// Nothing here needs a Qt application object, so the appless main suffices.
QTEST_APPLESS_MAIN(TestCueRules)
#include "test_cue_rules.moc"
