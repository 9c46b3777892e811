/*
 * Talks to the RealtimeKit service over a given D-Bus connection: it reads the service's two
 * limits through the standard Properties interface and asks it to make one thread real-time. Each
 * call blocks for at most the configured timeout. A failed call is turned into a sentence for the
 * operator by explain(), and every public method hands that sentence back through an optional why
 * pointer rather than failing loudly.
 */
#include "realtime_kit.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>

namespace kez {

namespace {

// The operator's reading of a failed call: a missing service and a refusal read differently.
QString explain(const QDBusMessage& reply) {
    // A service nobody owns and a service that stays silent get their own wording; any other
    // error, such as a refusal, falls through to the service's own message.
    const QString name = reply.errorName();
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return QCoreApplication::translate("kez::RealtimeKit",
                                           "the service is not running on the system bus");
    if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        return QCoreApplication::translate("kez::RealtimeKit", "the service did not answer");
    // Example: message "denied" with error name N reads "denied (N)"; with an empty message only N
    // is shown.
    return reply.errorMessage().isEmpty() ? name : QStringLiteral("%1 (%2)").arg(reply.errorMessage(), name);
}

} // namespace

DBusRealtimeKit::DBusRealtimeKit(QDBusConnection connection, int timeoutMs)
    : m_connection(std::move(connection)), m_timeoutMs(timeoutMs) {}

std::optional<qint64> DBusRealtimeKit::property(const char* name, QString* why) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(RealtimeKitServiceName), QLatin1String(RealtimeKitObjectPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QString::fromLatin1(RealtimeKitInterface) << QString::fromLatin1(name);
    // QDBus::Block waits on the calling thread without running an event loop, so a timer thread
    // can make the call; a timeout comes back as an error reply, handled below.
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, m_timeoutMs);
    // A reply without arguments is treated like an error, so first() below always has an element
    // to read.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        if (why)
            *why = explain(reply);
        return std::nullopt;
    }
    bool ok = false;
    // Properties.Get answers with the value wrapped in a QDBusVariant; toLongLong accepts any
    // numeric type, and ok stays false otherwise.
    const qint64 value = reply.arguments().first().value<QDBusVariant>().variant().toLongLong(&ok);
    if (!ok) {
        if (why)
            *why = QCoreApplication::translate("kez::RealtimeKit", "the service's %1 is not a number")
                       .arg(QLatin1String(name));
        return std::nullopt;
    }
    return value;
}

std::optional<RealtimeService::Limits> DBusRealtimeKit::limits(QString* why) {
    // With no connection, no call is made, so the reason comes from the connection's last error
    // instead of from a reply.
    if (!m_connection.isConnected()) {
        if (why)
            *why = QCoreApplication::translate("kez::RealtimeKit", "no system D-Bus (%1)")
                       .arg(m_connection.lastError().message());
        return std::nullopt;
    }
    // The priority is read first; when that fails, RTTimeUSecMax is never asked and *why keeps the
    // first failure.
    const std::optional<qint64> maxPriority = property("MaxRealtimePriority", why);
    if (!maxPriority)
        return std::nullopt;
    const std::optional<qint64> rttime = property("RTTimeUSecMax", why);
    if (!rttime)
        return std::nullopt;
    return Limits{static_cast<int>(*maxPriority), *rttime};
}

bool DBusRealtimeKit::makeThreadRealtime(std::uint64_t threadId, int priority, QString* why) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(RealtimeKitServiceName), QLatin1String(RealtimeKitObjectPath),
        QLatin1String(RealtimeKitInterface), QStringLiteral("MakeThreadRealtime"));
    // The thread id goes out as an unsigned 64-bit value and the priority as an unsigned 32-bit
    // value.
    call << QVariant::fromValue(static_cast<qulonglong>(threadId))
         << QVariant::fromValue(static_cast<uint>(priority));
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, m_timeoutMs);
    // Any reply message counts as a grant; its contents are not read.
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    if (why)
        *why = explain(reply);
    return false;
}

} // namespace kez
