/*
 * Draws from a seeded Mersenne Twister, so the same seed reproduces the same intervals and
 * shuffles.
 */
#include "random_source.h"

namespace kez {

int RandomSource::next15Bits() {
    return uniform(0, 32767);
}

int RandomSource::uniform(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(m_engine);
}

int RandomSource::drawInterval(int minMs, int maxMs) {
    if (maxMs < minMs)
        return 0;
    const int r = next15Bits();
    const int value = minMs + r % (maxMs - minMs + 1);
    // With min 100, max 200 and r = 32767, the value is 100 + 32767 % 101 = 143, returned as 140.
    return value / 10 * 10;
}

void RandomSource::shuffle(QStringList& lightCells) {
    for (int r = static_cast<int>(lightCells.size()); r >= 2; --r) {
        const int j = uniform(1, r);
        lightCells.swapItemsAt(j - 1, r - 1);
    }
}

} // namespace kez
