#include "audio/sound_play_thread.h"

#include "audio/sound_player.h"

#include <algorithm>

namespace kez {

namespace {

// A request in one word, so a slot is written and taken atomically:
// bit 63 set = waiting, bits 32..46 = pan + 10000, bits 0..31 = frequency.
constexpr std::uint64_t Waiting = std::uint64_t{1} << 63;

std::uint64_t pack(int frequency, int pan) {
    const auto panBits = static_cast<std::uint64_t>(std::clamp(pan, -10000, 10000) + 10000);
    return Waiting | panBits << 32 | static_cast<std::uint32_t>(frequency);
}

int frequencyOf(std::uint64_t request) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(request));
}

int panOf(std::uint64_t request) {
    return static_cast<int>((request >> 32) & 0x7FFF) - 10000;
}

} // namespace

SoundPlayThread::SoundPlayThread(CSoundPlayer& player) : m_player(player), m_thread([this] { run(); }) {}

SoundPlayThread::~SoundPlayThread() {
    m_stop.store(true, std::memory_order_release);
    m_posted.fetch_add(1, std::memory_order_acq_rel);
    m_posted.notify_one();
    m_thread.join();
}

void SoundPlayThread::post(int id, int frequency, int pan) {
    if (id < 0 || id >= MaxSounds)
        return;
    m_pending[id].store(pack(frequency, pan), std::memory_order_release);
    m_posted.fetch_add(1, std::memory_order_acq_rel);
    m_posted.notify_one(); // a futex wake, and only when the audio thread is asleep
}

void SoundPlayThread::waitUntilPlayed() {
    const std::uint32_t target = m_posted.load(std::memory_order_acquire);
    for (;;) {
        const std::uint32_t played = m_played.load(std::memory_order_acquire);
        if (static_cast<std::int32_t>(played - target) >= 0)
            return;
        m_played.wait(played, std::memory_order_acquire);
    }
}

void SoundPlayThread::run() {
    std::uint32_t seen = 0;
    for (;;) {
        m_posted.wait(seen, std::memory_order_acquire);
        // Every request counted in `seen` is already in its slot, so one pass over the slots
        // plays all of them (and perhaps some newer ones, which is harmless).
        seen = m_posted.load(std::memory_order_acquire);
        for (int id = 0; id < MaxSounds; ++id) {
            const std::uint64_t request = m_pending[id].exchange(0, std::memory_order_acq_rel);
            if (request & Waiting)
                m_player.Play(id, false, true, frequencyOf(request), 0, panOf(request));
        }
        m_played.store(seen, std::memory_order_release);
        m_played.notify_all();
        if (m_stop.load(std::memory_order_acquire))
            return;
    }
}

} // namespace kez
