#pragma once
// The OpenAL output the sound player plays into, and the ways of opening one.

#include <AL/alc.h>
#include <vector>

namespace kez {

// Opens the device the player sounds on. The player opens it once at start-up; tests hand in
// a loopback opener (no sound card needed) or one that fails, so no test touches a real device.
class AudioDeviceOpener {
public:
    virtual ~AudioDeviceOpener() = default;
    // Null when there is no device to open.
    virtual ALCdevice* openDevice() = 0;
    // Zero-terminated context attributes, or empty to let the device choose its own format.
    virtual std::vector<ALCint> contextAttributes() const { return {}; }
};

// The system's default output device.
class DefaultDeviceOpener final : public AudioDeviceOpener {
public:
    ALCdevice* openDevice() override;
};

// A device with no sound card behind it: nothing sounds until render() pulls the mixed
// samples, which makes what was played exactly checkable.
class LoopbackDeviceOpener : public AudioDeviceOpener {
public:
    explicit LoopbackDeviceOpener(int sampleRate = 48000) : m_sampleRate(sampleRate) {}

    ALCdevice* openDevice() override;
    std::vector<ALCint> contextAttributes() const override;
    int sampleRate() const { return m_sampleRate; }

    // Mixes the next `frames` frames of the device as interleaved stereo floats (left, right).
    static std::vector<float> render(ALCdevice* device, int frames);

private:
    int m_sampleRate;
};

// An open device with its one context; closes both when destroyed.
class AudioOutput {
public:
    AudioOutput(ALCdevice* device, ALCcontext* context) : m_device(device), m_context(context) {}
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    ALCdevice* device() const { return m_device; }
    // Makes this output's context the one that al* calls act on.
    bool makeCurrent() const;

private:
    ALCdevice* m_device;
    ALCcontext* m_context;
};

} // namespace kez
