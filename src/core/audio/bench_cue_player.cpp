/*
 * Turns each cue into a voice through the cue rules and posts it to the play thread, so the caller
 * never touches the device. The live settings and the link state are read again at every call.
 */
#include "audio/bench_cue_player.h"

#include "audio/cue_rules.h"
#include "audio/sound_player.h"
#include "settings/settings_record.h"

namespace kez {

BenchCuePlayer::BenchCuePlayer(CSoundPlayer& player, const SettingsRecord& settings, int benchNumber)
    : m_player(player), m_settings(settings), m_benchNumber(benchNumber), m_thread(player) {}

void BenchCuePlayer::playCue(Cue cue) {
    if (!m_player.isReady())
        return;
    if (const auto voice = cueVoice(cue, m_settings, m_benchNumber, peerLinked()))
        m_thread.post(voice->soundId, voice->frequency, voice->pan);
}

} // namespace kez
