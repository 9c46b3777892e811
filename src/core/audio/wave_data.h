#pragma once
// Reading RIFF WAVE sounds: uncompressed PCM, 8 or 16 bits, mono or stereo.

#include <QByteArray>
#include <QString>

namespace kez {

struct WaveSound {
    int channels = 0;
    int bitsPerSample = 0;
    int sampleRate = 0;
    QByteArray samples; // whole frames, interleaved, as stored in the file

    int frameCount() const { return samples.size() / (channels * bitsPerSample / 8); }
};

// Parses the bytes of a WAVE file. On failure returns false and says why in `error`; the bytes
// may come from anywhere, so any content is safe to pass. A data chunk that claims more bytes
// than the file holds is cut to the frames actually present.
bool parseWave(const QByteArray& bytes, WaveSound* sound, QString* error);

} // namespace kez
