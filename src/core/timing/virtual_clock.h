#pragma once
// Virtual time for tests and demonstrations: time stands still until advance() moves it,
// one millisecond at a time. After each millisecond the observers run, first those of the
// World phase (virtual devices, the virtual athlete), then those of the Timers phase (the
// virtual timers), so a strike made at t is visible to a poll that falls due at t.

#include "timing/clock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace kez {

class VirtualClock final : public Clock {
public:
    enum class Phase { World, Timers };
    using Observer = std::function<void(std::int64_t nowMs)>;

    explicit VirtualClock(std::int64_t startMs = 0);

    // Safe to read from any thread; only the thread that advances it changes it.
    std::int64_t nowMs() const override { return now_.load(std::memory_order_acquire); }

    // Moves time forward by ms milliseconds, 1 ms per step, running the observers after each.
    // Calls from inside an observer are ignored (time cannot jump while it is being handed out).
    void advance(std::int64_t ms);
    // Advances until done() returns true (checked after every millisecond) or limitMs has
    // passed; returns whether done() became true.
    bool advanceUntil(const std::function<bool()>& done, std::int64_t limitMs);

    // Returns an id for removeObserver. Observers run in their phase in the order they were added.
    int addObserver(Phase phase, Observer observer);
    void removeObserver(int id);

private:
    struct Entry {
        int id;
        Phase phase;
        Observer observer;
    };
    void step();

    std::atomic<std::int64_t> now_;
    std::vector<Entry> observers_;
    int nextId_ = 1;
    bool advancing_ = false;
};

} // namespace kez
