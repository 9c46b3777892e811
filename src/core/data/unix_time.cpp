#include "unix_time.h"

#include <QTimeZone>
#include <cmath>

namespace kez {

std::int64_t ToUnixSeconds(const QDateTime& localDateTime) {
    // Read the wall clock as if it were UTC: that is exactly "no time-zone shift".
    const QDateTime wall(localDateTime.date(), localDateTime.time(), Qt::UTC);
    return static_cast<std::int64_t>(std::llround(wall.toMSecsSinceEpoch() / 1000.0));
}

QDateTime FromUnixSeconds(std::int64_t seconds) {
    const QDateTime wall = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return QDateTime(wall.date(), wall.time());
}

// The two texts read the wall clock straight from the seconds: they already hold the local
// reading, and a local date-time would ask the C library for the time zone (a file check) once
// per test of a long listing.
QString StoredTimeText(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString StoredTimeIsoText(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

} // namespace kez
