/*
 * Loads WAVE sounds from a file or a built-in resource into one OpenAL buffer and one source each,
 * and plays them with a rate, gain and side chosen per call. Init opens the output and must
 * succeed before LoadSound can add anything. Play does nothing until the player is marked ready.
 * One mutex guards the output, the sound list and the OpenAL calls, so Play may come from any
 * thread. Files are read and parsed outside that lock.
 */
#include "audio/sound_player.h"

#include "audio/wave_data.h"

#include <QFile>
#include <QtGlobal>
#include <cmath>

namespace kez {

namespace {

bool readSoundBytes(const QString& name, QByteArray* bytes, QString* error) {
    // A file of that name wins over the built-in resource, so a sound can be replaced without
    // rebuilding; the resources are filed under their type, "WAVE" or "WAV".
    const QStringList candidates = {name, QStringLiteral(":/WAVE/") + name, QStringLiteral(":/WAV/") + name};
    // The candidates are tried in order and the first that exists is used; one that exists but
    // cannot be opened fails at once, without trying the rest.
    for (const QString& path : candidates) {
        QFile file(path);
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1: cannot be read (%2)").arg(path, file.errorString());
            return false;
        }
        *bytes = file.readAll();
        return true;
    }
    *error = QStringLiteral("%1: there is no such sound file or resource").arg(name);
    return false;
}

ALenum alFormat(const WaveSound& sound) {
    // Any sample size other than 8 bits is taken as 16-bit.
    if (sound.channels == 1)
        return sound.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return sound.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// Clamped to -100..0 dB: 0 gives gain 1.0, -2000 gives 0.1, -10000 gives 0.00001, and a positive
// value gives full gain.
float gainFromVolume(int hundredthsOfDecibel) {
    return static_cast<float>(std::pow(10.0, qBound(-10000, hundredthsOfDecibel, 0) / 2000.0));
}

} // namespace

CSoundPlayer::CSoundPlayer() = default;

CSoundPlayer::~CSoundPlayer() {
    // Taking the lock keeps any Play from running while the sources are deleted.
    std::lock_guard lock(m_mutex);
    releaseAll();
}

void CSoundPlayer::releaseAll() {
    // Cleared first, so a later Play returns before taking the lock; one already waiting on the
    // lock finds no output afterwards.
    m_ready = false;
    // Sources and buffers are deleted only when the context can be made current; otherwise their
    // names are simply dropped with the list.
    if (m_manager && m_manager->makeCurrent()) {
        for (const auto& sound : m_soundVector) {
            alSourceStop(sound->source);
            alDeleteSources(1, &sound->source);
            alDeleteBuffers(1, &sound->buffer);
        }
    }
    m_soundVector.clear();
    // Destroys the context and closes the device, after the sources and buffers that belong to
    // them are gone.
    m_manager.reset();
}

int CSoundPlayer::Init(AudioDeviceOpener& opener) {
    std::lock_guard lock(m_mutex);
    // Init again drops every loaded sound, so ids from an earlier Init no longer name anything.
    releaseAll();
    ALCdevice* device = opener.openDevice();
    if (!device)
        return NoDevice;
    const std::vector<ALCint> attributes = opener.contextAttributes();
    // An empty attribute list is passed as null, so the device chooses its own format.
    ALCcontext* context = alcCreateContext(device, attributes.empty() ? nullptr : attributes.data());
    auto output = std::make_unique<AudioOutput>(device, context);
    // m_manager stays null here, so every later LoadSound fails with "no sound device is open".
    if (!context || !output->makeCurrent())
        return FormatRefused; // `output` closes the device
    m_manager = std::move(output);
    return 0;
}

bool CSoundPlayer::LoadSound(const QString& filename, int* id, QString* error) {
    Q_ASSERT(id != nullptr && !filename.isEmpty());
    QString why;
    QString* reason = error ? error : &why;
    // Checked again after the assertion, so a build without assertions returns a reason instead of
    // writing through a null id.
    if (!id || filename.isEmpty()) {
        *reason = QStringLiteral("no sound name given");
        return false;
    }
    // The file is read before taking the lock so a slow disk never holds up Play.
    QByteArray bytes;
    if (!readSoundBytes(filename, &bytes, reason))
        return false;
    WaveSound wave;
    if (!parseWave(bytes, &wave, reason)) {
        *reason = filename + QStringLiteral(": ") + *reason;
        return false;
    }

    std::lock_guard lock(m_mutex);
    // Every al* call below acts on the current context, so this output's context is made current
    // under the lock first.
    if (!m_manager || !m_manager->makeCurrent()) {
        *reason = filename + QStringLiteral(": no sound device is open");
        return false;
    }
    auto sound = std::make_unique<CSound>();
    sound->name = filename;
    sound->sampleRate = wave.sampleRate;
    sound->channels = wave.channels;
    // Clears any earlier error, so the checks below see only what these calls raise.
    alGetError();
    alGenBuffers(1, &sound->buffer);
    // Data is filled and a source created only when the buffer exists; the one check after this
    // covers both calls.
    if (alGetError() == AL_NO_ERROR) {
        alBufferData(sound->buffer, alFormat(wave), wave.samples.constData(),
                     static_cast<ALsizei>(wave.samples.size()), wave.sampleRate);
        alGenSources(1, &sound->source);
    }
    if (alGetError() != AL_NO_ERROR) {
        // A name still 0 was never generated and is not deleted, so on failure nothing is left
        // behind and the list is unchanged.
        if (sound->source)
            alDeleteSources(1, &sound->source);
        if (sound->buffer)
            alDeleteBuffers(1, &sound->buffer);
        *reason = filename + QStringLiteral(": the sound device refused the sound");
        return false;
    }
    alSourcei(sound->source, AL_BUFFER, static_cast<ALint>(sound->buffer));
    // The side comes from the position around the listener only, never from distance.
    alSourcei(sound->source, AL_SOURCE_RELATIVE, AL_TRUE);
    // With rolloff 0 the distance never lowers the gain, so only the direction set in Play decides
    // the side.
    alSourcef(sound->source, AL_ROLLOFF_FACTOR, 0.0f);
    m_soundVector.push_back(std::move(sound));
    *id = static_cast<int>(m_soundVector.size()) - 1;
    return true;
}

bool CSoundPlayer::Play(int id, bool loop, bool restart, int frequency, int volume, int pan) {
    // Not ready counts as a failure and is checked before taking the lock, so an unready player
    // never holds up the caller.
    if (!isReady())
        return true;
    std::lock_guard lock(m_mutex);
    Q_ASSERT_X(id >= 0 && id < int(m_soundVector.size()), "CSoundPlayer::Play",
               "id>=0 && id< int(m_soundVector.size())");
    if (id < 0 || id >= int(m_soundVector.size()) || !m_manager || !m_manager->makeCurrent())
        return true;
    // A rate of zero, or a negative one other than -1, is a failure, and nothing on the source is
    // changed.
    if (frequency <= 0 && frequency != -1)
        return true;
    const CSound& sound = *m_soundVector[id];
    alGetError();
    if (restart) {
        alSourceStop(sound.source);
        alSourceRewind(sound.source);
    }
    if (frequency != -1)
        alSourcef(sound.source, AL_PITCH,
                  static_cast<float>(frequency) / static_cast<float>(sound.sampleRate));
    alSourcef(sound.source, AL_GAIN, gainFromVolume(volume));
    // A position on the unit circle in front of the listener: -1 is hard left, +1 hard right.
    // Only mono sounds are placed; stereo sounds keep their own two channels.
    const float x = static_cast<float>(qBound(-10000, pan, 10000)) / 10000.0f;
    // Example: pan 5000 gives x 0.5 and z about -0.866, a point 30 degrees right of straight ahead
    // at distance 1.
    alSource3f(sound.source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
    alSourcei(sound.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    ALint state = AL_STOPPED;
    alGetSourcei(sound.source, AL_SOURCE_STATE, &state);
    // alSourcePlay on a playing source would start it over; without restart it carries on.
    if (state != AL_PLAYING)
        alSourcePlay(sound.source);
    // Any OpenAL error raised since the reset above is reported as a failure (true).
    return alGetError() != AL_NO_ERROR;
}

int CSoundPlayer::soundCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_soundVector.size());
}

ALCdevice* CSoundPlayer::device() const {
    std::lock_guard lock(m_mutex);
    return m_manager ? m_manager->device() : nullptr;
}

} // namespace kez
