#include "data/sql_dialect.h"

#include "data/like_pattern.h"

namespace kez {

SqlDialect SqlDialect::of(const QSqlDatabase&) {
    return SqlDialect(Kind::SQLite);
}

QString SqlDialect::dateTimeOfSeconds(const QString& secondsExpr) const {
    return QStringLiteral("datetime(%1, 'unixepoch')").arg(secondsExpr);
}

QString SqlDialect::dateOfSeconds(const QString& secondsExpr) const {
    return QStringLiteral("date(%1, 'unixepoch')").arg(secondsExpr);
}

QString SqlDialect::wholeYearsSinceSeconds(const QString& secondsExpr) const {
    // The stored date is local wall-clock time, so today is taken in local time as well;
    // one year less while this year's birthday is still to come.
    const QString date = dateTimeOfSeconds(secondsExpr);
    return QStringLiteral("((strftime('%Y', 'now', 'localtime') - strftime('%Y', %1)) - "
                          "(strftime('%m-%d', 'now', 'localtime') < strftime('%m-%d', %1)))")
        .arg(date);
}

QString SqlDialect::asText(const QString& expr) const {
    return QStringLiteral("cast(%1 as text)").arg(expr);
}

QString SqlDialect::containsCondition(const QString& expr) const {
    return expr + QStringLiteral(" like ?") + LikeEscapeClause;
}

QString SqlDialect::containsPattern(const QString& typed) {
    return likeContainsPattern(typed);
}

QStringList SqlDialect::readerTuning() const {
    return {QStringLiteral("PRAGMA mmap_size=134217728"), QStringLiteral("PRAGMA cache_size=-16384")};
}

qint64 SqlDialect::lastInsertId(const QSqlQuery& query) const {
    return query.lastInsertId().toLongLong();
}

} // namespace kez
