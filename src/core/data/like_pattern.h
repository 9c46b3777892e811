#pragma once
// Substring matching with SQLite's LIKE where the typed text is taken literally.

#include <QString>

namespace kez {

// Goes after "column like ?" so that the escaped wildcards below mean themselves.
inline const QString LikeEscapeClause = QStringLiteral(" escape '\\'");

// The LIKE pattern matching every text that contains `typed` (ASCII letters in any case):
// '%', '_' and the escape character itself are escaped, so a typed "50%" finds "50%" only.
inline QString likeContainsPattern(const QString& typed) {
    QString pattern;
    pattern.reserve(typed.size() + 2);
    pattern += QLatin1Char('%');
    for (const QChar c : typed) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

} // namespace kez
