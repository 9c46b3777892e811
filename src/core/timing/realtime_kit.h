#pragma once
// The desktop's RealtimeKit service on the D-Bus: its two limits (the highest priority it grants
// and the CPU time a real-time thread may use without sleeping) and its grant of real-time
// priority to one thread of the calling process. The service asks PolicyKit before every grant.

#include "timing/realtime_priority.h"

#include <QDBusConnection>

namespace kez {

inline constexpr const char* RealtimeKitServiceName = "org.freedesktop.RealtimeKit1";
inline constexpr const char* RealtimeKitObjectPath = "/org/freedesktop/RealtimeKit1";
inline constexpr const char* RealtimeKitInterface = "org.freedesktop.RealtimeKit1";

class DBusRealtimeKit final : public RealtimeService {
public:
    // The system bus for the trainer; tests pass a connection to a private bus. A call that gets
    // no answer within `timeoutMs` counts as a missing service.
    explicit DBusRealtimeKit(QDBusConnection connection, int timeoutMs = 3000);

    std::optional<Limits> limits(QString* why) override;
    bool makeThreadRealtime(std::uint64_t threadId, int priority, QString* why) override;

private:
    std::optional<qint64> property(const char* name, QString* why);

    QDBusConnection m_connection;
    int m_timeoutMs;
};

} // namespace kez
