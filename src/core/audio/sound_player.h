#pragma once
// The application's sound player: loads WAVE sounds into OpenAL and plays them at a given
// playback rate, volume and side. One buffer and one source per loaded sound, so different
// sounds play at the same time and a sound struck again can restart from its beginning.

#include "audio/audio_output.h"

#include <AL/al.h>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace kez {

// One loaded sound: its samples in an OpenAL buffer and the one source that plays them.
struct CSound {
    QString name;
    ALuint buffer = 0;
    ALuint source = 0;
    int sampleRate = 0; // of the recording; a playback frequency is relative to it
    int channels = 0;
};

class CSoundPlayer {
public:
    // Result codes of Init.
    static constexpr int NoDevice = -1;      // no output device could be opened
    static constexpr int FormatRefused = -2; // the device refused the output format

    CSoundPlayer();
    virtual ~CSoundPlayer();
    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    // Opens the output device through `opener`. Returns 0, or NoDevice / FormatRefused; the
    // player then stays without a device, every LoadSound fails and nothing ever sounds.
    // Opening a real device may take a while: call it at start-up, never on the timing path.
    int Init(AudioDeviceOpener& opener);

    // Loads the WAVE named `filename`: the file of that name when it exists, else the
    // program's resource of that name. Appends it and sets `id` to its index. On failure
    // returns false, leaves the loaded sounds unchanged and says why in `error` (if given).
    bool LoadSound(const QString& filename, int* id, QString* error = nullptr);

    // Plays sound `id`. Returns true on FAILURE (not ready, bad id, the device refused).
    // `restart` stops and rewinds a sound still sounding so it starts again from its
    // beginning; without it a sounding sound just carries on. `frequency` is the playback
    // rate in Hz that replaces the sound's own sample rate (-1 keeps the last one); `volume`
    // is an attenuation in hundredths of a decibel (0 = full); `pan` runs from -10000 (left
    // only) through 0 (centre) to +10000 (right only).
    // Safe from any thread; takes the player's lock for the duration of a few OpenAL calls.
    bool Play(int id, bool loop, bool restart, int frequency, int volume, int pan);

    // The player plays nothing until made ready (once all the sounds it needs are loaded).
    bool isReady() const { return m_ready.load(std::memory_order_acquire); }
    void setReady(bool ready) { m_ready.store(ready, std::memory_order_release); }

    int soundCount() const;
    // The open device, or null before a successful Init (tests render a loopback device).
    ALCdevice* device() const;

private:
    void releaseAll();

    std::atomic<bool> m_ready{false};
    mutable std::mutex m_mutex;             // guards m_manager, m_soundVector and the OpenAL calls
    std::unique_ptr<AudioOutput> m_manager; // null until Init succeeds
    std::vector<std::unique_ptr<CSound>> m_soundVector; // a sound's id is its index
};

} // namespace kez
