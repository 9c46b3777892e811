#pragma once

namespace kez {

// Puts the calling thread on real-time scheduling (SCHED_FIFO at `priority`) where the process
// may (root, or an rtprio limit), with the finest timer slack; silently leaves it as it is
// otherwise. True when real-time scheduling is in effect.
bool raiseCurrentThreadToRealtime(int priority);

} // namespace kez

#include <pthread.h>

namespace kez {

// A mutex with priority inheritance, for locks that real-time tick threads share with ordinary
// threads (the user-interface thread, the virtual athlete): a low-priority holder is raised
// while a tick thread waits, so another load on the machine cannot hold the tick up through it.
// Meets the standard Lockable requirements (std::lock_guard, std::unique_lock).
class PriorityInheritingMutex {
public:
    PriorityInheritingMutex();
    ~PriorityInheritingMutex();
    PriorityInheritingMutex(const PriorityInheritingMutex&) = delete;
    PriorityInheritingMutex& operator=(const PriorityInheritingMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();

private:
    pthread_mutex_t m_mutex;
};

} // namespace kez
