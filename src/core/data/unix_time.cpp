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

QString StoredTimeText(std::int64_t seconds) {
    return FromUnixSeconds(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace kez
