#pragma once
// One turn of the run engine: holds the engine lock for a command, tick or strike, and when
// the turn ends hands its results out (model state, messages, finished tests, peer commands,
// signals) and brings the real timers in line, with the lock released.

#include "run_engine.h"

namespace kez {

class RunEngine::Turn {
public:
    explicit Turn(RunEngine& engine) : m_engine(engine), m_lock(engine.m_mutex) {}
    ~Turn() { finish(); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

    // Ends the turn early (idempotent).
    void finish();

private:
    RunEngine& m_engine;
    std::unique_lock<PriorityInheritingMutex> m_lock;
};

} // namespace kez
