#pragma once
// Paints the engine's bench state onto the bench window's controls. Only the aspects that
// changed are touched; controls are set with their signals blocked, so showing the state never
// sends a command back to the engine.

#include "engine/bench_model.h"

namespace kez {

class TFormTestBench;

// What the window adds to the engine's state: the panel detection's verdict on the testing
// program and on protocol modification (a panel in test mode, a second bench's panel).
struct BenchViewExtras {
    bool detectionAllowsTesting = true;
};

void renderBench(TFormTestBench& bench, const BenchState& state, BenchAspects aspects,
                 const BenchViewExtras& extras);

} // namespace kez
