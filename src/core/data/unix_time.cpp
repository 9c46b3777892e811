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

namespace {

// The years whose texts are worked out here; Qt writes the others (a sign, more digits).
constexpr std::int64_t FirstFastSecond = -30610224000; // 1000-01-01 00:00:00
constexpr std::int64_t LastFastSecond = 253402300799;  // 9999-12-31 23:59:59

// "yyyy-MM-dd?HH:mm:ss" (19 characters) with `separator` for '?', the calendar worked out from
// the day count (the proleptic Gregorian one QDate keeps): a long listing writes one per test,
// and QDateTime's formatting costs a good part of the listing.
void writeWallClock(std::int64_t seconds, char separator, char* text) {
    std::int64_t days = seconds / 86400;
    std::int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // Days since 1970-01-01 to year, month and day: years counted from a March 1st, so the leap
    // day ends a year; eras of 400 years repeat the calendar.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthFromMarch = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const unsigned month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const auto year = unsigned(std::int64_t(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
    auto twoDigits = [](char* at, unsigned value) {
        at[0] = char('0' + value / 10);
        at[1] = char('0' + value % 10);
    };
    twoDigits(text, year / 100);
    twoDigits(text + 2, year % 100);
    text[4] = '-';
    twoDigits(text + 5, month);
    text[7] = '-';
    twoDigits(text + 8, day);
    text[10] = separator;
    twoDigits(text + 11, unsigned(secondOfDay / 3600));
    text[13] = ':';
    twoDigits(text + 14, unsigned(secondOfDay / 60 % 60));
    text[16] = ':';
    twoDigits(text + 17, unsigned(secondOfDay % 60));
}

// The two texts read the wall clock straight from the seconds: they already hold the local
// reading, and a local date-time would ask the C library for the time zone (a file check) once
// per test of a long listing.
QString wallClockText(std::int64_t seconds, char separator, const QString& format) {
    if (seconds < FirstFastSecond || seconds > LastFastSecond)
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(format);
    char text[19];
    writeWallClock(seconds, separator, text);
    return QString::fromLatin1(text, sizeof text);
}

} // namespace

QString StoredTimeText(std::int64_t seconds) {
    return wallClockText(seconds, ' ', QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString StoredTimeIsoText(std::int64_t seconds) {
    return wallClockText(seconds, 'T', QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

} // namespace kez
