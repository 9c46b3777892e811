#pragma once
// Connects the bench window's modifier controls, comment box and colour pickers to the run
// engine's commands. What the engine decides comes back through the bench view, never by the
// controls changing themselves.

namespace kez {

class RunEngine;
class TFormTestBench;

void connectBenchControls(TFormTestBench& bench, RunEngine& engine);

} // namespace kez
