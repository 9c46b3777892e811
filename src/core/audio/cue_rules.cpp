/*
 * Decides for each cue whether it sounds, and with which sound, pitch and side. cueVoice first
 * checks the mute and the cue's own switch. Hit, miss and finished cues then take the bench's
 * voice, while count-in and go keep the centred 38000 Hz default.
 */
#include "audio/cue_rules.h"

#include "settings/settings_record.h"

namespace kez {

CueVoice benchVoice(const SettingsRecord& settings, int benchNumber, bool peerLinked) {
    CueVoice voice;
    if (!peerLinked)
        return voice;
    // Example: with SoundSwapChannels set, bench 2 is the left bench. Bench 1 then gets the right
    // pan, and with SoundPitchPerClient also 44100 Hz.
    const int leftBench = settings.SoundSwapChannels != 0 ? 2 : 1;
    const bool isLeftBench = leftBench == benchNumber;
    voice.frequency = settings.SoundPitchPerClient != 0 && !isLeftBench ? OtherPitchFrequency : CueFrequency;
    if (settings.SoundSeparateChannels != 0)
        voice.pan = isLeftBench ? PanLeft : PanRight;
    return voice;
}

bool cueSwitchedOn(Cue cue, const SettingsRecord& settings) {
    switch (cue) {
    case Cue::CountIn:
    case Cue::Go:
        return settings.SoundTestStart != 0;
    case Cue::CorrectHit:
        return settings.SoundCorrectHit != 0;
    case Cue::IncorrectHit:
        return settings.SoundIncorrectHit != 0;
    case Cue::Miss:
        return settings.SoundMiss != 0;
    case Cue::Finished:
        return settings.SoundTestComplete != 0;
    }
    // Reached only for a value outside the enum, which then stays silent.
    return false;
}

std::optional<CueVoice> cueVoice(Cue cue, const SettingsRecord& settings, int benchNumber, bool peerLinked) {
    if (settings.MuteSounds != 0 || !cueSwitchedOn(cue, settings))
        return std::nullopt;
    CueVoice voice;
    if (cue != Cue::CountIn && cue != Cue::Go)
        voice = benchVoice(settings, benchNumber, peerLinked);
    voice.soundId = cueSoundId(cue);
    return voice;
}

} // namespace kez
