#pragma once
// Settings the bench refuses to run, whatever holds them: the bench's own boxes at Run, a
// protocol about to be stored, a protocol file being imported. One rule, so that nothing can be
// stored that the bench then refuses.

#include "adjacency_picker.h"

namespace kez {

enum class UnrunnableSetting {
    None,
    // A two-light mode with the offset (0, 0): both lights are the same one, no strike counts.
    SelfPairedLights,
    // A random-interval mode whose minimum lies above its maximum: no interval can be drawn.
    ReversedRandomRange,
};

// The first setting that keeps a test of mode `modeCode` from running, or None. The second
// light is judged before the random range, the order in which Run reports them.
UnrunnableSetting unrunnableSetting(int modeCode, int randomMinMs, int randomMaxMs,
                                    const AdjacencyOffset& offset);

} // namespace kez
