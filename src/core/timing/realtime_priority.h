#pragma once
// How a timer thread gets real-time priority, in order:
//   1. SCHED_FIFO directly, where the process may (root, or an rtprio limit from the shipped
//      limits file);
//   2. the desktop's RealtimeKit service over the system D-Bus, the way audio servers get
//      theirs: the service grants a modest priority and insists on an RLIMIT_RTTIME limit, so a
//      runaway real-time thread cannot freeze the desktop;
//   3. normal priority, and the trainer says so (status note, timing check).
// The chain remembers every thread's outcome, so the windows can tell the operator how the
// timing stands.

#include <QObject>
#include <QString>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace kez {

enum class RealtimeRoute {
    Direct,  // SCHED_FIFO set by the process itself
    Service, // granted by the RealtimeKit service
    None,    // normal priority
};

// "direct", "service", "none": the words kezctl prints.
QString routeName(RealtimeRoute route);

struct PriorityOutcome {
    RealtimeRoute route = RealtimeRoute::None;
    int priority = 0; // the real-time priority obtained (0 when none)
    // Why the thread stayed at normal priority (each route's reason), or how it got its priority.
    QString detail;

    bool realtime() const { return route != RealtimeRoute::None; }
    // "SCHED_FIFO 40 (direct)", "real-time 20 (RealtimeKit)", "normal (no real-time priority)".
    QString describe() const;
};

// True when `a` is weaker than `b`: normal priority is weaker than a service grant, a grant
// weaker than direct SCHED_FIFO; within a route, the lower priority is weaker.
bool weakerThan(const PriorityOutcome& a, const PriorityOutcome& b);
// `candidate` when it is weaker than what `weakest` holds (or when it holds nothing).
void keepWeakest(std::optional<PriorityOutcome>& weakest, const PriorityOutcome& candidate);

// The process's own scheduling calls, replaceable so tests can refuse SCHED_FIFO to a root
// process.
class DirectScheduling {
public:
    virtual ~DirectScheduling() = default;
    // Puts the calling thread on SCHED_FIFO at `priority`, or at the process's rtprio limit when
    // that is lower. The priority obtained, or nothing with the reason in *why.
    virtual std::optional<int> setFifo(int priority, QString* why) = 0;
    // The kernel id of the calling thread (what the service is told).
    virtual std::uint64_t currentThreadId() = 0;
    // Lowers RLIMIT_RTTIME (soft and hard) to at most `usec`; the service refuses a process
    // without that limit. False with the reason in *why.
    virtual bool limitRealtimeCpu(std::int64_t usec, QString* why) = 0;
};

class PosixScheduling final : public DirectScheduling {
public:
    std::optional<int> setFifo(int priority, QString* why) override;
    std::uint64_t currentThreadId() override;
    bool limitRealtimeCpu(std::int64_t usec, QString* why) override;
};

// The desktop's RealtimeKit service as the chain uses it.
class RealtimeService {
public:
    struct Limits {
        int maxPriority = 0;
        std::int64_t rttimeUsecMax = 0;
    };
    virtual ~RealtimeService() = default;
    // The service's limits; nothing with the reason in *why when the service cannot be reached.
    virtual std::optional<Limits> limits(QString* why) = 0;
    // Asks for real-time priority for thread `threadId` of this process. False with the
    // service's answer in *why.
    virtual bool makeThreadRealtime(std::uint64_t threadId, int priority, QString* why) = 0;
};

class RealtimePriorityChain : public QObject {
    Q_OBJECT

public:
    // `service` may be null (no D-Bus route). Both must outlive the chain.
    RealtimePriorityChain(DirectScheduling& direct, RealtimeService* service, QObject* parent = nullptr);

    // Gives the calling thread the best real-time priority it can get, at most `wanted`.
    // Thread-safe; blocks while the service answers.
    PriorityOutcome raiseCurrentThread(int wanted);

    // The weakest outcome of all threads raised so far (a single thread at normal priority is
    // enough to make the timing unreliable); nothing before the first thread.
    std::optional<PriorityOutcome> weakestOutcome() const;

signals:
    // A thread's outcome is known (emitted from that thread; connect queued).
    void outcomeKnown(const kez::PriorityOutcome& outcome);

private:
    PriorityOutcome askService(int wanted);

    DirectScheduling& m_direct;
    RealtimeService* m_service;
    mutable std::mutex m_mutex;
    // Once the service could not be reached, later threads do not wait for it again.
    bool m_serviceUnreachable = false;
    QString m_serviceUnreachableWhy;
    std::optional<RealtimeService::Limits> m_limits;
    std::vector<PriorityOutcome> m_outcomes;
};

} // namespace kez

Q_DECLARE_METATYPE(kez::PriorityOutcome)
