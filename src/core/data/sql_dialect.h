#pragma once
// What differs between database servers in the statements the trainer sends: turning stored
// seconds into dates, whole years since a stored date, a typed substring match, and the id of
// the row just inserted. Every statement that needs one of these asks here, so a second server
// is one more case in this file instead of an edit in every query.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kez {

class SqlDialect {
public:
    enum class Kind { SQLite };

    // The dialect of an open connection (SQLite for every driver the trainer uses so far).
    static SqlDialect of(const QSqlDatabase& db);
    static SqlDialect sqlite() { return SqlDialect(Kind::SQLite); }

    Kind kind() const { return m_kind; }

    // Stored times are local wall-clock seconds with no zone shift (see unix_time.h), so the
    // date functions must not shift them either.
    // "YYYY-MM-DD HH:MM:SS" of a seconds column or expression.
    QString dateTimeOfSeconds(const QString& secondsExpr) const;
    // "YYYY-MM-DD" of a seconds column or expression.
    QString dateOfSeconds(const QString& secondsExpr) const;
    // Whole years from the stored date to today's local date (a person's age).
    QString wholeYearsSinceSeconds(const QString& secondsExpr) const;
    // The expression read as text, so that a number can be matched as a substring.
    QString asText(const QString& expr) const;

    // "expr like ? escape '\'": true when expr contains the text bound with containsPattern.
    QString containsCondition(const QString& expr) const;
    // The value to bind for containsCondition: the typed text taken literally.
    static QString containsPattern(const QString& typed);

    // Statements that speed up a connection reading large lists (the results search), run once
    // after it opens. SQLite: the file mapped into memory and a larger page cache, so a page of
    // rows scattered over a large file is read without a system call per database page.
    QStringList readerTuning() const;

    // The id of the row the query just inserted (0 when none).
    qint64 lastInsertId(const QSqlQuery& query) const;

private:
    explicit SqlDialect(Kind kind) : m_kind(kind) {}
    Kind m_kind;
};

} // namespace kez
