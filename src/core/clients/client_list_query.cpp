#include "clients/client_list_query.h"

#include "data/like_pattern.h"

namespace kez {

QStringList clientSortKeyTexts() {
    return {QStringLiteral("UserID"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
            QStringLiteral("Group/Team"), QStringLiteral("Test Count")};
}

QStringList clientSortOrderTexts() {
    return {QStringLiteral("Ascending"), QStringLiteral("Descending")};
}

ClientSortKey clientSortKeyAt(int index) {
    if (index < 0 || index > static_cast<int>(ClientSortKey::TestCount))
        return ClientSortKey::UserId;
    return static_cast<ClientSortKey>(index);
}

ClientSortOrder clientSortOrderAt(int index) {
    return index == 1 ? ClientSortOrder::Descending : ClientSortOrder::Ascending;
}

namespace {

QString sortColumn(ClientSortKey key) {
    switch (key) {
    case ClientSortKey::LastName:
        return QStringLiteral("client_LASTNAME");
    case ClientSortKey::FirstName:
        return QStringLiteral("client_FIRSTNAME");
    case ClientSortKey::GroupTeam:
        return QStringLiteral("client_GROUP");
    case ClientSortKey::TestCount:
        // The alias, as a quoted identifier: a single-quoted 'Test Count' would be a constant.
        return QStringLiteral("\"Test Count\"");
    case ClientSortKey::UserId:
        break;
    }
    return QStringLiteral("clients.client_UNID");
}

} // namespace

BoundStatement buildClientListQuery(const ClientListRequest& request) {
    BoundStatement statement;
    statement.sql = QStringLiteral(
        "select clients.client_UNID as UserID, client_LASTNAME as 'Last Name', client_FIRSTNAME as 'First "
        "Name', client_GROUP as 'Group/Team', count(tests.client_UNID) as 'Test Count' from clients left "
        "join tests on clients.client_UNID=tests.client_UNID ");

    const QString nameMatches =
        QStringLiteral("client_FIRSTNAME like ?%1 or client_LASTNAME like ?%1").arg(LikeEscapeClause);
    const bool filtered = !request.searchText.isEmpty();
    if (request.adminMode && filtered)
        statement.sql += QStringLiteral("where (%1) and clients.objective_UNID = 1 ").arg(nameMatches);
    else if (request.adminMode)
        statement.sql += QStringLiteral("where clients.objective_UNID = 1 ");
    else if (filtered)
        statement.sql += QStringLiteral("where %1 ").arg(nameMatches);
    if (filtered) {
        const QString pattern = likeContainsPattern(request.searchText);
        statement.values = {pattern, pattern};
    }

    statement.sql +=
        QStringLiteral("group by clients.client_UNID order by ") + sortColumn(request.sortKey) +
        (request.sortOrder == ClientSortOrder::Ascending ? QStringLiteral(" collate nocase asc;")
                                                         : QStringLiteral(" collate nocase desc;"));
    return statement;
}

} // namespace kez
