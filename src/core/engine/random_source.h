#pragma once
// The bench's pseudo-random numbers: random step intervals and the shuffle of a sequence.

#include <QStringList>
#include <cstdint>
#include <random>

namespace kez {

class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed) : m_engine(seed) {}

    void reseed(std::uint32_t seed) { m_engine.seed(seed); }

    // Uniform in 0..32767 (15 bits).
    int next15Bits();
    // Uniform in lo..hi (lo <= hi).
    int uniform(int lo, int hi);

    // One random interval in ms: Min + r mod (Max - Min + 1) rounded down to a multiple of 10,
    // r uniform in 0..32767; 0 when the range is empty (max below min).
    int drawInterval(int minMs, int maxMs);

    // Shuffles the light cells in place: for r = N down to 2, swap cell r with a cell j drawn
    // uniformly in 1..r (1-based, as the grid counts rows).
    void shuffle(QStringList& lightCells);

private:
    std::mt19937 m_engine;
};

} // namespace kez
