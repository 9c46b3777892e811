/*
 * Raises a timer thread's priority: raiseCurrentThread tries SCHED_FIFO through DirectScheduling
 * first, falls back to the RealtimeKit route in askService, and records each outcome.
 * PosixScheduling makes the actual pthread and rlimit calls, always for the calling thread. The
 * chain's shared state (the cached limits, the unreachable flag and every recorded outcome) sits
 * under one mutex. weakestOutcome reduces the recorded outcomes with weakerThan to the one that
 * decides how far the timing can be relied on.
 */
#include "realtime_priority.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kez {

QString routeName(RealtimeRoute route) {
    switch (route) {
    case RealtimeRoute::Direct:
        return QStringLiteral("direct");
    case RealtimeRoute::Service:
        return QStringLiteral("service");
    case RealtimeRoute::None:
        break;
    }
    return QStringLiteral("none");
}

QString PriorityOutcome::describe() const {
    switch (route) {
    case RealtimeRoute::Direct:
        return QCoreApplication::translate("kez::RealtimePriority",
                                           "real-time (SCHED_FIFO %1, set by the trainer)")
            .arg(priority);
    case RealtimeRoute::Service:
        return QCoreApplication::translate("kez::RealtimePriority",
                                           "real-time (priority %1, granted by RealtimeKit)")
            .arg(priority);
    case RealtimeRoute::None:
        break;
    }
    return QCoreApplication::translate("kez::RealtimePriority", "normal (no real-time priority)");
}

// Ranks None 0, Service 1, Direct 2; priority only breaks ties within a route, so Service 99 is
// still weaker than Direct 1.
bool weakerThan(const PriorityOutcome& a, const PriorityOutcome& b) {
    const auto rank = [](const PriorityOutcome& o) {
        return o.route == RealtimeRoute::None ? 0 : o.route == RealtimeRoute::Service ? 1 : 2;
    };
    return rank(a) != rank(b) ? rank(a) < rank(b) : a.priority < b.priority;
}

void keepWeakest(std::optional<PriorityOutcome>& weakest, const PriorityOutcome& candidate) {
    // weakerThan is strict, so between outcomes of equal strength the one already held stays.
    if (!weakest || weakerThan(candidate, *weakest))
        weakest = candidate;
}

std::optional<int> PosixScheduling::setFifo(int priority, QString* why) {
    // Clamped to the kernel's SCHED_FIFO range, so a priority below or above it becomes the
    // nearest bound.
    const int wanted =
        std::clamp(priority, sched_get_priority_min(SCHED_FIFO), sched_get_priority_max(SCHED_FIFO));
    sched_param param{};
    param.sched_priority = wanted;
    int error = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    if (error == 0)
        return wanted;
    // An rtprio limit below the wanted priority still allows real-time scheduling at the limit.
    rlimit limit{};
    // Only EPERM with a readable soft rtprio limit of at least 1 and below the wanted priority
    // gets a second try: wanted 50 with limit 20 retries at 20 and returns 20. A limit of 0, or
    // one at or above the wanted value, leaves the first refusal standing.
    if (error == EPERM && getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur >= 1 &&
        limit.rlim_cur < static_cast<rlim_t>(wanted)) {
        param.sched_priority = static_cast<int>(limit.rlim_cur);
        error = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
        if (error == 0)
            return param.sched_priority;
    }
    // error holds the last failure, the retry's when one was made.
    if (why)
        *why = error == EPERM
                   ? QCoreApplication::translate("kez::RealtimePriority",
                                                 "SCHED_FIFO not permitted (not root, no rtprio limit)")
                   : QCoreApplication::translate("kez::RealtimePriority", "SCHED_FIFO failed: %1")
                         .arg(QString::fromLocal8Bit(strerror(error)));
    return std::nullopt;
}

std::uint64_t PosixScheduling::currentThreadId() {
    // gettid gives the kernel thread id, not the pthread handle, which is the id the service is
    // told.
    return static_cast<std::uint64_t>(gettid());
}

bool PosixScheduling::limitRealtimeCpu(std::int64_t usec, QString* why) {
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0) {
        if (why)
            *why = QCoreApplication::translate("kez::RealtimePriority", "cannot read RLIMIT_RTTIME: %1")
                       .arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // Only ever lowered: a stricter limit set by the operator stays.
    const rlim_t ceiling = static_cast<rlim_t>(std::max<std::int64_t>(usec, 1));
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > ceiling)
        limit.rlim_max = ceiling;
    // The soft limit may not exceed the hard one, so it is pulled down to the new hard limit
    // whenever it is unlimited or above it.
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > limit.rlim_max)
        limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_RTTIME, &limit) != 0) {
        if (why)
            *why = QCoreApplication::translate("kez::RealtimePriority", "cannot set RLIMIT_RTTIME: %1")
                       .arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    return true;
}

RealtimePriorityChain::RealtimePriorityChain(DirectScheduling& direct, RealtimeService* service,
                                             QObject* parent)
    : QObject(parent), m_direct(direct), m_service(service) {
    // Registering the type lets outcomeKnown be delivered over queued connections, which copy the
    // argument.
    qRegisterMetaType<kez::PriorityOutcome>();
}

PriorityOutcome RealtimePriorityChain::raiseCurrentThread(int wanted) {
    // The finest timer slack: a real-time thread's sleeps end on time anyway, a normal thread's
    // would otherwise end up to 50 us late.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    PriorityOutcome outcome;
    QString directWhy;
    if (const std::optional<int> priority = m_direct.setFifo(wanted, &directWhy)) {
        outcome.route = RealtimeRoute::Direct;
        outcome.priority = *priority;
        outcome.detail =
            QCoreApplication::translate("kez::RealtimePriority", "SCHED_FIFO set by the trainer itself");
    } else {
        // When the service route fails as well, the detail carries both reasons, the direct one
        // first, joined by "; ".
        outcome = askService(wanted);
        if (!outcome.realtime())
            outcome.detail = directWhy + QStringLiteral("; ") + outcome.detail;
    }
    {
        // The lock is released before the signal, so a slot connected directly that calls
        // weakestOutcome does not block on m_mutex.
        std::lock_guard lock(m_mutex);
        m_outcomes.push_back(outcome);
    }
    emit outcomeKnown(outcome);
    return outcome;
}

PriorityOutcome RealtimePriorityChain::askService(int wanted) {
    PriorityOutcome none;
    if (!m_service) {
        none.detail = QCoreApplication::translate("kez::RealtimePriority", "no RealtimeKit route");
        return none;
    }
    // One request at a time: the limits are read once and a missing service is asked only once.
    std::lock_guard lock(m_mutex);
    if (m_serviceUnreachable) {
        none.detail = m_serviceUnreachableWhy;
        return none;
    }
    QString why;
    // The limits are read once and cached; failing to read them marks the service unreachable for
    // all later threads, whereas a refused grant does not.
    if (!m_limits) {
        m_limits = m_service->limits(&why);
        if (!m_limits) {
            m_serviceUnreachable = true;
            m_serviceUnreachableWhy =
                QCoreApplication::translate("kez::RealtimePriority", "RealtimeKit unavailable: %1").arg(why);
            none.detail = m_serviceUnreachableWhy;
            return none;
        }
    }
    // Example: wanted 40 with maxPriority 20 asks for 20; a maximum of 0 gives priority 0, which
    // ends here.
    const int priority = std::min(wanted, m_limits->maxPriority);
    if (priority < 1) {
        none.detail =
            QCoreApplication::translate("kez::RealtimePriority",
                                        "RealtimeKit grants no real-time priority (its maximum is %1)")
                .arg(m_limits->maxPriority);
        return none;
    }
    // The service refuses a process whose real-time threads could run unbounded.
    if (!m_direct.limitRealtimeCpu(m_limits->rttimeUsecMax, &why)) {
        none.detail =
            QCoreApplication::translate("kez::RealtimePriority", "RealtimeKit not asked: %1").arg(why);
        return none;
    }
    if (!m_service->makeThreadRealtime(m_direct.currentThreadId(), priority, &why)) {
        none.detail =
            QCoreApplication::translate("kez::RealtimePriority", "RealtimeKit refused: %1").arg(why);
        return none;
    }
    PriorityOutcome granted;
    granted.route = RealtimeRoute::Service;
    granted.priority = priority;
    granted.detail =
        QCoreApplication::translate("kez::RealtimePriority",
                                    "granted by RealtimeKit (at most %1 us of CPU without sleeping)")
            .arg(m_limits->rttimeUsecMax);
    return granted;
}

std::optional<PriorityOutcome> RealtimePriorityChain::weakestOutcome() const {
    std::lock_guard lock(m_mutex);
    std::optional<PriorityOutcome> weakest;
    // No outcomes recorded yet leaves weakest empty, which is what is returned.
    for (const PriorityOutcome& outcome : m_outcomes)
        keepWeakest(weakest, outcome);
    return weakest;
}

} // namespace kez
