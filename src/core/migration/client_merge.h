#pragma once
// "--merge-client LOCAL_ID=SERVER_ID": the operator's word that a client of the station's file
// is the same person as a client already on the server, so the file's client is not copied and
// its tests name the server's client instead.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace kez {

struct ClientMerge {
    qint64 local = 0;
    qint64 server = 0;
};

// Parses "LOCAL_ID=SERVER_ID" (two positive whole numbers). On a malformed text returns nothing
// and says why in `error`.
std::optional<ClientMerge> parseClientMerge(const QString& text, QString* error);

// Gathers the merges by local id. A local id given twice (even with the same server id) and the
// Administrator (client 1, who is the server's client 1) are refused.
std::optional<QHash<qint64, qint64>> collectClientMerges(const QList<ClientMerge>& merges, QString* error);

} // namespace kez
