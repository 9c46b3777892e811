/*
 * Builds the search window's client-list query. The sort-box texts map by index onto the sort key
 * and sort order enums. buildClientListQuery turns a request into SQL plus bound values, and the
 * SqlDialect supplies the column aliases, the name-contains condition and the case-insensitive
 * ordering. The left join with tests, counted over tests.client_UNID, gives each client one row,
 * with 0 for a client that has no tests.
 */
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

// Any index below 0 (such as -1 for no selection) or past TestCount gives UserId. An index in
// range maps directly, so 3 gives GroupTeam.
ClientSortKey clientSortKeyAt(int index) {
    if (index < 0 || index > static_cast<int>(ClientSortKey::TestCount))
        return ClientSortKey::UserId;
    return static_cast<ClientSortKey>(index);
}

ClientSortOrder clientSortOrderAt(int index) {
    // Only index 1 gives Descending; every other index, including -1, gives Ascending.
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
    // Qualified with the table name because tests also has a client_UNID column, which would make
    // a bare name ambiguous after the join.
    return QStringLiteral("clients.client_UNID");
}

// Only the three name and group columns are flagged as text for orderIgnoringCase; the id and the
// test count are not.
bool isTextColumn(ClientSortKey key) {
    return key == ClientSortKey::LastName || key == ClientSortKey::FirstName ||
           key == ClientSortKey::GroupTeam;
}

} // namespace

BoundStatement buildClientListQuery(const ClientListRequest& request, const SqlDialect& dialect) {
    BoundStatement statement;
    statement.sql =
        QStringLiteral("select clients.client_UNID as UserID, client_LASTNAME as %1, client_FIRSTNAME as %2, "
                       "client_GROUP as %3, count(tests.client_UNID) as %4 from clients left "
                       "join tests on clients.client_UNID=tests.client_UNID ")
            .arg(dialect.alias(QStringLiteral("Last Name")), dialect.alias(QStringLiteral("First Name")),
                 dialect.alias(QStringLiteral("Group/Team")), dialect.alias(QStringLiteral("Test Count")));

    const QString nameMatches = dialect.containsCondition(QStringLiteral("client_FIRSTNAME")) +
                                QStringLiteral(" or ") +
                                dialect.containsCondition(QStringLiteral("client_LASTNAME"));
    const bool filtered = !request.searchText.isEmpty();
    // When both conditions apply, the name condition is wrapped in parentheses so that its "or"
    // cannot bind to the objective test.
    if (request.adminMode && filtered)
        statement.sql += QStringLiteral("where (%1) and clients.objective_UNID = 1 ").arg(nameMatches);
    else if (request.adminMode)
        statement.sql += QStringLiteral("where clients.objective_UNID = 1 ");
    else if (filtered)
        statement.sql += QStringLiteral("where %1 ").arg(nameMatches);
    // The same pattern is bound twice, once for each contains condition (first name, then last
    // name). With empty search text no values are bound, matching a statement that has no
    // placeholders.
    if (filtered) {
        const QString pattern = likeContainsPattern(request.searchText);
        statement.values = {pattern, pattern};
    }

    // Grouping by the client id makes count() count tests per client.
    statement.sql += QStringLiteral("group by clients.client_UNID order by ") +
                     dialect.orderIgnoringCase(sortColumn(request.sortKey), isTextColumn(request.sortKey)) +
                     (request.sortOrder == ClientSortOrder::Ascending ? QStringLiteral(" asc;")
                                                                      : QStringLiteral(" desc;"));
    return statement;
}

} // namespace kez
