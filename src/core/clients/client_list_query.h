#pragma once
// The client list of the search window: which clients, in which order.

#include "data/bound_statement.h"
#include "data/sql_dialect.h"

#include <QStringList>

namespace kez {

// In the order of the sort-key box.
enum class ClientSortKey { UserId, LastName, FirstName, GroupTeam, TestCount };
enum class ClientSortOrder { Ascending, Descending };

struct ClientListRequest {
    bool adminMode = false; // true lists administrators (objective 1) only
    QString searchText;     // part of a first or last name, taken literally
    ClientSortKey sortKey = ClientSortKey::UserId;
    ClientSortOrder sortOrder = ClientSortOrder::Ascending;
};

// The sort-key box's items, index = ClientSortKey; also the grid's column headings.
QStringList clientSortKeyTexts();
QStringList clientSortOrderTexts();
// Out-of-range indexes (no selection) fall back to UserID / Ascending.
ClientSortKey clientSortKeyAt(int index);
ClientSortOrder clientSortOrderAt(int index);

// One row per client: UserID, Last Name, First Name, Group/Team, Test Count (stored tests).
BoundStatement buildClientListQuery(const ClientListRequest& request,
                                    const SqlDialect& dialect = SqlDialect::sqlite());

} // namespace kez
