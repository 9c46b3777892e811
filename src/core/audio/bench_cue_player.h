#pragma once
// The bench's cue player: the cue rules over the live settings, played through a hand-off
// thread so the engine's timer thread never waits for the sound device.

#include "audio/cue.h"
#include "audio/sound_play_thread.h"

#include <atomic>

namespace kez {

class CSoundPlayer;
struct SettingsRecord;

class BenchCuePlayer final : public CuePlayer {
public:
    // `settings` is the bench's live record (read at every cue, so a changed switch applies to
    // the next cue); `benchNumber` is 1 for the first bench and 2 for the second. Both objects
    // must outlive this one. The player may still be loading: cues stay silent until it is ready.
    BenchCuePlayer(CSoundPlayer& player, const SettingsRecord& settings, int benchNumber);

    // Safe from any thread; returns within microseconds (no device work on this path).
    void playCue(Cue cue) override;

    // Whether a second bench is linked to this one; only linked benches are told apart by
    // side and pitch. Set by the bench link from any thread.
    void setPeerLinked(bool linked) { m_peerLinked.store(linked, std::memory_order_relaxed); }
    bool peerLinked() const { return m_peerLinked.load(std::memory_order_relaxed); }
    int benchNumber() const { return m_benchNumber; }

    // Returns once every cue asked for so far has reached the device (tests, shutdown).
    void waitUntilPlayed() { m_thread.waitUntilPlayed(); }

private:
    CSoundPlayer& m_player;
    // Written on the user-interface thread by the settings dialog and the mute item, read here
    // from the timer thread too; each switch is one aligned word, so a cue sees either the old
    // or the new value.
    const SettingsRecord& m_settings;
    const int m_benchNumber;
    std::atomic<bool> m_peerLinked{false};
    SoundPlayThread m_thread; // last: stopped before the members it uses go away
};

} // namespace kez
