/*
 * Turns the operator's LOCAL_ID=SERVER_ID texts into merges, then gathers a list of them into one
 * map from the file's client id to the server's. Parsing refuses malformed or non-positive ids,
 * and collecting refuses a duplicated local id or the Administrator.
 */
#include "migration/client_merge.h"

#include <QRegularExpression>

namespace kez {

std::optional<ClientMerge> parseClientMerge(const QString& text, QString* error) {
    // At most 18 digits, so toLongLong cannot overflow a qint64; spaces around either number and
    // the equals sign are allowed, e.g. " 7 = 12 " gives local 7, server 12.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,18})\\s*=\\s*(\\d{1,18})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        *error = QStringLiteral("'%1' is not LOCAL_ID=SERVER_ID (two client ids, e.g. 7=12)").arg(text);
        return std::nullopt;
    }
    const ClientMerge merge{match.captured(1).toLongLong(), match.captured(2).toLongLong()};
    // The pattern lets "0=5" through, so zero is caught here.
    if (merge.local <= 0 || merge.server <= 0) {
        *error = QStringLiteral("'%1': client ids start at 1").arg(text);
        return std::nullopt;
    }
    return merge;
}

std::optional<QHash<qint64, qint64>> collectClientMerges(const QList<ClientMerge>& merges, QString* error) {
    QHash<qint64, qint64> byLocal;
    for (const ClientMerge& merge : merges) {
        if (merge.local == 1) {
            *error = QStringLiteral("client 1 is the Administrator, who is always the server's client 1; "
                                    "it cannot be merged");
            return std::nullopt;
        }
        if (byLocal.contains(merge.local)) {
            *error = QStringLiteral("local client %1 is given twice").arg(merge.local);
            return std::nullopt;
        }
        byLocal.insert(merge.local, merge.server);
    }
    return byLocal;
}

} // namespace kez
