// Writes the five cue sounds of the trainer as 16-bit PCM WAVE files into the folder given as
// the only argument. The build runs it and compiles the files into the program as resources,
// so the sounds are reviewable source rather than opaque binaries.
//
// Every cue is played back at 38000 Hz (44100 Hz for the second bench's client), faster than
// its own sample rate, so each sound is written slowed down and lowered by that ratio: the
// pitches and durations below are the ones the athlete hears on the first bench.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double PlaybackRate = 38000.0;

struct Partial {
    double ratio;     // multiple of the note's pitch
    double amplitude; // relative to the fundamental
};

struct Note {
    double pitch;  // Hz as heard
    double start;  // seconds as heard
    double length; // seconds as heard, including the decay
    double decay;  // seconds as heard for the level to fall to 1/e
    std::vector<Partial> partials;
};

struct CueSound {
    std::string name;
    int sampleRate;
    int channels;
    double duration; // seconds of the file at its own rate
    std::vector<Note> notes;
};

// A soft bell: a strong fundamental with quiet, quickly fading overtones.
const std::vector<Partial> Bell = {{1.0, 1.0}, {2.0, 0.22}, {3.0, 0.08}};
// A wooden bar: the fourth partial gives a short knock at the start.
const std::vector<Partial> Bar = {{1.0, 1.0}, {4.0, 0.18}};
// A muted square wave: low and buzzing, plainly different from the bell-like cues.
const std::vector<Partial> Buzz = {{1.0, 1.0}, {3.0, 0.33}, {5.0, 0.18}, {7.0, 0.1}};

std::vector<CueSound> cueSounds() {
    return {
        // A short soft beep, struck three times before a test.
        {"RES_SOUND_COUNT", 22050, 2, 1.0, {{880.0, 0.0, 0.30, 0.08, Bell}}},
        // "Go": a rising octave, brighter and longer than the count-in.
        {"RES_SOUND_GO", 22050, 2, 1.0, {{880.0, 0.0, 0.14, 0.06, Bell}, {1760.0, 0.10, 0.45, 0.16, Bell}}},
        // Correct hit: a quick high knock.
        {"RES_SOUND_GOOD", 32000, 1, 0.25, {{1568.0, 0.0, 0.21, 0.045, Bar}}},
        // Incorrect hit or miss: a short low buzz.
        {"RES_SOUND_BAD", 22050, 1, 0.15, {{196.0, 0.0, 0.087, 1.0, Buzz}}},
        // End of the test: a rising major arpeggio.
        {"RES_SOUND_FINISHED",
         32000,
         1,
         1.0,
         {{1046.5, 0.00, 0.40, 0.12, Bell},
          {1318.5, 0.11, 0.40, 0.12, Bell},
          {1568.0, 0.22, 0.40, 0.12, Bell},
          {2093.0, 0.33, 0.50, 0.20, Bell}}},
    };
}

// Renders the sound as heard and returns it at the file's own rate (slowed by the playback ratio).
std::vector<double> render(const CueSound& sound) {
    const double speed = PlaybackRate / sound.sampleRate; // heard seconds per file second
    const auto frames = static_cast<std::size_t>(std::lround(sound.duration * sound.sampleRate));
    std::vector<double> out(frames, 0.0);
    constexpr double Attack = 0.004;  // s, avoids a click at the start
    constexpr double Release = 0.012; // s, avoids a click at the end
    for (const Note& note : sound.notes) {
        for (std::size_t i = 0; i < frames; ++i) {
            const double heard = i * speed / sound.sampleRate - note.start;
            if (heard < 0.0 || heard >= note.length)
                continue;
            double level = std::exp(-heard / note.decay);
            level *= std::min(1.0, heard / Attack);
            level *= std::min(1.0, (note.length - heard) / Release);
            double value = 0.0;
            for (const Partial& partial : note.partials) {
                // Overtones fade faster than the fundamental, as in a struck bar or bell.
                const double overtoneFade = std::exp(-heard * (partial.ratio - 1.0) / (2.0 * note.decay));
                value += partial.amplitude * overtoneFade *
                         std::sin(2.0 * std::numbers::pi * note.pitch * partial.ratio * heard);
            }
            out[i] += level * value;
        }
    }
    // Peak at half of full scale, so two cues sounding together still do not clip.
    double peak = 0.0;
    for (double v : out)
        peak = std::max(peak, std::abs(v));
    if (peak > 0.0)
        for (double& v : out)
            v *= 0.5 / peak;
    return out;
}

void putLe(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string waveFile(const CueSound& sound, const std::vector<double>& samples) {
    const std::uint32_t blockAlign = 2u * sound.channels;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size()) * blockAlign;
    std::string bytes = "RIFF";
    putLe(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    putLe(bytes, 16, 4);
    putLe(bytes, 1, 2); // PCM
    putLe(bytes, sound.channels, 2);
    putLe(bytes, sound.sampleRate, 4);
    putLe(bytes, sound.sampleRate * blockAlign, 4);
    putLe(bytes, blockAlign, 2);
    putLe(bytes, 16, 2);
    bytes += "data";
    putLe(bytes, dataSize, 4);
    for (double v : samples) {
        const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        for (int c = 0; c < sound.channels; ++c)
            putLe(bytes, static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    for (const CueSound& sound : cueSounds()) {
        const std::string path = std::string(argv[1]) + "/" + sound.name + ".wav";
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        const std::string bytes = waveFile(sound, render(sound));
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
