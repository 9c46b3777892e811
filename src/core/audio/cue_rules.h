#pragma once
// Which cues sound, and at which pitch and side, under the sound settings.

#include "audio/cue.h"

#include <QStringList>
#include <optional>

namespace kez {

struct SettingsRecord;

inline constexpr int CueFrequency = 38000;        // Hz, every cue of a single bench
inline constexpr int OtherPitchFrequency = 44100; // Hz, the other client's cues when pitches differ
inline constexpr int PanLeft = -10000;
inline constexpr int PanCentre = 0;
inline constexpr int PanRight = 10000;

// The sound resources in loading order; a cue's sound id is its position here, which is also
// its Cue value. The incorrect hit and the miss load the same recording as two sounds, so one
// can sound over the other.
inline const QStringList CueSoundNames = {
    QStringLiteral("RES_SOUND_COUNT"), QStringLiteral("RES_SOUND_GO"),  QStringLiteral("RES_SOUND_GOOD"),
    QStringLiteral("RES_SOUND_BAD"),   QStringLiteral("RES_SOUND_BAD"), QStringLiteral("RES_SOUND_FINISHED"),
};

inline constexpr int cueSoundId(Cue cue) {
    return static_cast<int>(cue);
}

// How one cue is to be played.
struct CueVoice {
    int soundId = 0;
    int frequency = CueFrequency; // playback rate in Hz; replaces the sound's own sample rate
    int pan = PanCentre;          // -10000 left only .. 0 centre .. +10000 right only

    bool operator==(const CueVoice&) const = default;
};

// The frequency and side of this bench's own cues. Only linked benches are told apart: the
// first bench (or, with SoundSwapChannels, the second) keeps 38000 Hz and the left channel, the
// other takes the right channel and, with SoundPitchPerClient, 44100 Hz.
CueVoice benchVoice(const SettingsRecord& settings, int benchNumber, bool peerLinked);

// True when the cue's own switch in the settings is on (MuteSounds is not considered).
bool cueSwitchedOn(Cue cue, const SettingsRecord& settings);

// The voice for the cue, or nothing when it must stay silent (muted or switched off). The
// count-in and "go" are shared by both benches and always sound at 38000 Hz in the centre.
std::optional<CueVoice> cueVoice(Cue cue, const SettingsRecord& settings, int benchNumber, bool peerLinked);

} // namespace kez
