#pragma once
// Hands play requests from any thread to one audio thread, so that the caller never waits for
// the sound device: OpenAL takes the device's lock while it mixes, which can hold a caller up
// for as long as a mixing period.

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

namespace kez {

class CSoundPlayer;

class SoundPlayThread {
public:
    static constexpr int MaxSounds = 16;

    explicit SoundPlayThread(CSoundPlayer& player);
    ~SoundPlayThread(); // plays what is still waiting, then stops the thread
    SoundPlayThread(const SoundPlayThread&) = delete;
    SoundPlayThread& operator=(const SoundPlayThread&) = delete;

    // Asks for sound `id` to be played from its beginning (no loop, full volume) at `frequency`
    // Hz and `pan`. Lock-free and safe from any thread. A request for a sound that the audio
    // thread has not taken yet is replaced by the newer one, as a restart would do anyway.
    // Ids outside 0..MaxSounds-1 are ignored.
    void post(int id, int frequency, int pan);

    // Returns once every request posted before the call has been handed to the player.
    void waitUntilPlayed();

private:
    void run();

    CSoundPlayer& m_player;
    // One slot per sound: 0 when empty, else a packed request (see the .cpp). Written by any
    // poster, emptied by the audio thread.
    std::array<std::atomic<std::uint64_t>, MaxSounds> m_pending{};
    std::atomic<std::uint32_t> m_posted{0}; // bumped after every post; the audio thread waits on it
    std::atomic<std::uint32_t> m_played{0}; // the m_posted value whose requests are all played
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace kez
