/*
 * Opens OpenAL devices in one of two ways: the system default, or a loopback device from the
 * ALC_SOFT_loopback extension. It also renders the mixed samples of a loopback device and owns a
 * device together with its context. The loopback opener asks for a stereo float context at its
 * sample rate, so rendered frames always have a known layout. AudioOutput makes its context not
 * current, then destroys it, then closes the device.
 */
#include "audio/audio_output.h"

#include <AL/alext.h>

namespace kez {

ALCdevice* DefaultDeviceOpener::openDevice() {
    return alcOpenDevice(nullptr);
}

ALCdevice* LoopbackDeviceOpener::openDevice() {
    // Without the extension, or without its entry point, the opener reports no device, just as
    // when there is no sound card.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return open ? open(nullptr) : nullptr;
}

std::vector<ALCint> LoopbackDeviceOpener::contextAttributes() const {
    // Stereo float at m_sampleRate; the trailing 0 ends the attribute list.
    return {ALC_FORMAT_CHANNELS_SOFT,
            ALC_STEREO_SOFT,
            ALC_FORMAT_TYPE_SOFT,
            ALC_FLOAT_SOFT,
            ALC_FREQUENCY,
            m_sampleRate,
            0};
}

std::vector<float> LoopbackDeviceOpener::render(ALCdevice* device, int frames) {
    // The buffer is zero-filled first, two floats per frame, so a null device or a missing entry
    // point gives silence of the asked length.
    std::vector<float> samples(2 * static_cast<std::size_t>(frames), 0.0f);
    auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    if (device && renderSamples && frames > 0)
        renderSamples(device, samples.data(), frames);
    return samples;
}

AudioOutput::~AudioOutput() {
    // The context is made not current before it is destroyed, and the device is closed last, once
    // its context is gone.
    if (alcGetCurrentContext() == m_context)
        alcMakeContextCurrent(nullptr);
    if (m_context)
        alcDestroyContext(m_context);
    if (m_device)
        alcCloseDevice(m_device);
}

bool AudioOutput::makeCurrent() const {
    return alcGetCurrentContext() == m_context || alcMakeContextCurrent(m_context) == ALC_TRUE;
}

} // namespace kez
