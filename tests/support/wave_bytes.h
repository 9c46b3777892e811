#pragma once
// Builds small WAVE files in memory for tests: any header values, any samples.

#include <QByteArray>
#include <QtEndian>
#include <cmath>
#include <numbers>

namespace kez::test {

struct WaveHeader {
    int formatTag = 1; // PCM
    int channels = 1;
    int sampleRate = 22050;
    int bitsPerSample = 16;
    int blockAlign = -1;  // -1: channels * bits / 8
    qint64 dataSize = -1; // -1: the real size of the samples
};

inline QByteArray le(quint32 value, int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

inline QByteArray waveBytes(const WaveHeader& h, const QByteArray& samples) {
    const int blockAlign = h.blockAlign >= 0 ? h.blockAlign : h.channels * h.bitsPerSample / 8;
    const quint32 dataSize = h.dataSize >= 0 ? quint32(h.dataSize) : quint32(samples.size());
    QByteArray fmt = le(h.formatTag, 2) + le(h.channels, 2) + le(h.sampleRate, 4) +
                     le(h.sampleRate * blockAlign, 4) + le(blockAlign, 2) + le(h.bitsPerSample, 2);
    QByteArray body =
        "WAVE" + QByteArray("fmt ") + le(fmt.size(), 4) + fmt + "data" + le(dataSize, 4) + samples;
    return "RIFF" + le(body.size(), 4) + body;
}

// Mono 16-bit samples of a sine tone, `gateSeconds` of it sounding and the rest silent
// (gateSeconds < 0: sounding throughout).
inline QByteArray toneSamples(double frequency, int sampleRate, double seconds, double gateSeconds = -1.0,
                              double amplitude = 0.5) {
    const int frames = int(std::lround(seconds * sampleRate));
    QByteArray samples(frames * 2, '\0');
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / sampleRate;
        const double v = gateSeconds >= 0 && t >= gateSeconds
                             ? 0.0
                             : amplitude * std::sin(2 * std::numbers::pi * frequency * t);
        qToLittleEndian<qint16>(qint16(std::lround(v * 32767)), samples.data() + 2 * i);
    }
    return samples;
}

} // namespace kez::test
