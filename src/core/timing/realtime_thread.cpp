/*
 * Gives the calling thread SCHED_FIFO without asking any service, and wraps a pthread mutex set to
 * priority inheritance behind lock, try_lock and unlock.
 */
#include "realtime_thread.h"

#include <algorithm>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

namespace kez {

bool raiseCurrentThreadToRealtime(int priority) {
    // Timer slack is set first and stays set even when SCHED_FIFO is refused.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    sched_param param{};
    param.sched_priority =
        std::clamp(priority, sched_get_priority_min(SCHED_FIFO), sched_get_priority_max(SCHED_FIFO));
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

} // namespace kez

namespace kez {

PriorityInheritingMutex::PriorityInheritingMutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // Falls back to a plain mutex where the protocol is not supported.
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

PriorityInheritingMutex::~PriorityInheritingMutex() {
    pthread_mutex_destroy(&m_mutex);
}

void PriorityInheritingMutex::lock() {
    pthread_mutex_lock(&m_mutex);
}

bool PriorityInheritingMutex::try_lock() {
    // Any nonzero result, whether busy or an error, reads as not locked.
    return pthread_mutex_trylock(&m_mutex) == 0;
}

void PriorityInheritingMutex::unlock() {
    pthread_mutex_unlock(&m_mutex);
}

} // namespace kez
