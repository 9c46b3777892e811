/*
 * Moves virtual time forward one millisecond per step. advance and advanceUntil refuse to be
 * re-entered from an observer, then call step repeatedly. step publishes the new time and runs the
 * World observers before the Timers observers, each phase from a snapshot of ids so observers may
 * add or remove others.
 */
#include "virtual_clock.h"

#include <algorithm>

namespace kez {

VirtualClock::VirtualClock(std::int64_t startMs) : now_(startMs) {}

void VirtualClock::advance(std::int64_t ms) {
    if (advancing_)
        return;
    advancing_ = true;
    for (std::int64_t i = 0; i < ms; ++i)
        step();
    advancing_ = false;
}

bool VirtualClock::advanceUntil(const std::function<bool()>& done, std::int64_t limitMs) {
    if (advancing_)
        return done();
    advancing_ = true;
    // Checked once before the first step, so a condition already true returns without moving time,
    // and limitMs 0 never steps.
    bool reached = done();
    for (std::int64_t i = 0; i < limitMs && !reached; ++i) {
        step();
        reached = done();
    }
    advancing_ = false;
    return reached;
}

void VirtualClock::step() {
    const std::int64_t now = now_.load() + 1;
    now_.store(now, std::memory_order_release);
    for (Phase phase : {Phase::World, Phase::Timers}) {
        // Observers may add or remove observers while they run: walk by id, not by iterator.
        std::vector<int> ids;
        for (const Entry& entry : observers_)
            if (entry.phase == phase)
                ids.push_back(entry.id);
        for (int id : ids) {
            auto it = std::find_if(observers_.begin(), observers_.end(),
                                   [id](const Entry& e) { return e.id == id; });
            // Skipped when an earlier observer removed it this millisecond; one added now is not
            // in ids and first runs next step.
            if (it == observers_.end())
                continue;
            Observer observer = it->observer; // the entry may go away while it runs
            observer(now);
        }
    }
}

int VirtualClock::addObserver(Phase phase, Observer observer) {
    const int id = nextId_++;
    observers_.push_back(Entry{id, phase, std::move(observer)});
    return id;
}

void VirtualClock::removeObserver(int id) {
    std::erase_if(observers_, [id](const Entry& e) { return e.id == id; });
}

} // namespace kez
