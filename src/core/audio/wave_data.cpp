/*
 * Parses a RIFF WAVE byte array into a WaveSound. It walks the chunks, keeps the first "fmt " and
 * the first "data" chunk, checks the format fields one by one and then copies out whole frames.
 * The little-endian helpers read at a given offset with no bounds check, so each read comes only
 * after a size test has shown the bytes exist. fail stores the reason only when an error string is
 * given, and it always returns false.
 */
#include "audio/wave_data.h"

#include <QtEndian>

namespace kez {

namespace {

constexpr int WavePcmFormat = 1;
constexpr qint64 FmtMinimumSize = 16;
constexpr int MaxSampleRate = 384000;

quint32 le32(const QByteArray& bytes, qint64 at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
quint16 le16(const QByteArray& bytes, qint64 at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

bool fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

} // namespace

bool parseWave(const QByteArray& bytes, WaveSound* sound, QString* error) {
    const qint64 size = bytes.size();
    if (size < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return fail(error, QStringLiteral("not a RIFF WAVE file"));

    qint64 fmtAt = -1, fmtSize = 0, dataAt = -1, dataSize = 0;
    // The loop needs eight bytes for a chunk's id and size. A size that reaches past the end stops
    // the walk, and the kept sizes are clamped to the bytes present. Example: a chunk of size 5 at
    // offset 12 has its body at 20, and the next chunk starts at 26 because of the pad byte.
    for (qint64 at = 12; at + 8 <= size;) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 chunkSize = le32(bytes, at + 4);
        const qint64 body = at + 8;
        if (id == "fmt " && fmtAt < 0) {
            fmtAt = body;
            fmtSize = qMin(chunkSize, size - body);
        } else if (id == "data" && dataAt < 0) {
            dataAt = body;
            dataSize = qMin(chunkSize, size - body);
        }
        at = body + chunkSize + (chunkSize & 1); // chunks are padded to an even size
    }
    // A format chunk with at least 16 bytes actually present keeps the reads at offsets up to 14
    // inside the array.
    if (fmtAt < 0 || fmtSize < FmtMinimumSize)
        return fail(error, QStringLiteral("the WAVE file has no complete format chunk"));

    const int formatTag = le16(bytes, fmtAt);
    const int channels = le16(bytes, fmtAt + 2);
    // Kept as qint64 because a 32-bit field can exceed the range of int before the range check
    // runs.
    const qint64 sampleRate = le32(bytes, fmtAt + 4);
    const int blockAlign = le16(bytes, fmtAt + 12);
    const int bits = le16(bytes, fmtAt + 14);
    if (formatTag != WavePcmFormat)
        return fail(error, QStringLiteral("not a PCM WAVE file (format %1)").arg(formatTag));
    if (channels != 1 && channels != 2)
        return fail(error,
                    QStringLiteral("%1 channels; only mono and stereo sounds can be played").arg(channels));
    if (bits != 8 && bits != 16)
        return fail(error, QStringLiteral("%1 bits per sample; only 8 and 16 bits can be played").arg(bits));
    if (sampleRate < 1 || sampleRate > MaxSampleRate)
        return fail(error, QStringLiteral("sample rate %1 Hz is out of range").arg(sampleRate));
    const int frameBytes = channels * bits / 8;
    if (blockAlign != frameBytes)
        return fail(error, QStringLiteral("block size %1 does not match %2 channels of %3 bits")
                               .arg(blockAlign)
                               .arg(channels)
                               .arg(bits));
    if (dataAt < 0)
        return fail(error, QStringLiteral("the WAVE file has no data chunk"));
    // A trailing partial frame is dropped. For example, 1001 data bytes of 16-bit stereo (4-byte
    // frames) keep 1000.
    const qint64 wholeFrameBytes = dataSize - dataSize % frameBytes;
    if (wholeFrameBytes == 0)
        return fail(error, QStringLiteral("the WAVE file holds no samples"));

    // sound is written only after every check has passed, so on failure it keeps its earlier
    // contents.
    sound->channels = channels;
    sound->bitsPerSample = bits;
    sound->sampleRate = static_cast<int>(sampleRate);
    sound->samples = bytes.mid(dataAt, wholeFrameBytes);
    return true;
}

} // namespace kez
