#pragma once
// Stored times: whole seconds since 1970-01-01 of the *local wall-clock* time, with no
// time-zone shift, so SQLite's datetime(x, 'unixepoch') shows the same local time back.

#include <QDateTime>
#include <cstdint>

namespace kez {

// seconds = round((t - 25569) * 86400), t the local date-time as a day count from 1899-12-30.
std::int64_t ToUnixSeconds(const QDateTime& localDateTime);
// The inverse: the local date-time whose wall-clock reading the seconds encode.
QDateTime FromUnixSeconds(std::int64_t seconds);
// Stored seconds as people read them: the local "yyyy-MM-dd HH:mm:ss", the form the results
// grid's DateTime column shows, so a listing and the grid can be read side by side.
QString StoredTimeText(std::int64_t seconds);
// The same as ISO 8601 without a zone, "yyyy-MM-ddTHH:mm:ss" (the JSON's created_local).
QString StoredTimeIsoText(std::int64_t seconds);

} // namespace kez
