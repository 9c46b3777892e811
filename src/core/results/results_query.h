#pragma once
// The statement behind the results search: the stored tests with their summary in the 29
// standard columns, narrowed by the window's filters, sorted by one key, and read one page at
// a time (keyset paging on the sort key and the test id, so no cursor stays open while the
// operator scrolls).

#include "data/bound_statement.h"
#include "data/sql_dialect.h"

#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace kez {

// The entries of the window's combo boxes, in order; a filter holds the entry's index.
QStringList resultsModeEntries();      // "All Protocol Types", the eight modes, three batch entries
QStringList resultsSourceEntries();    // "Any Protocol Source" ... "Preset Unmodified"
QStringList resultsLookInEntries();    // "Nothing (Disabled)", "Country", ... "Position"
QStringList resultsParameterEntries(); // "Nothing (Disabled)", "Age", "Gender"
QStringList resultsSortEntries();      // "DateTime/TestID" ... "#Lights"
QStringList resultsSortOrderEntries(); // "Ascending", "Descending"

// The 29 standard headings in grid order (the cells are read back by these).
const QStringList& standardResultHeadings();

struct ResultsFilter {
    int modeEntry = 0;
    int sourceEntry = 0;
    QString clientId; // decimal text from the client search; empty: every client
    QString adminId;  // decimal text from the administrator search; empty: every administrator
    int lookInEntry = 0;
    QString keyword; // part of the look-in field, taken literally
    int parameterEntry = 0;
    QString parameterText; // part of the age or gender text, taken literally
    int sortEntry = 0;
    bool descending = false;
    // Only tests stored at or after this time (stored seconds); the command line's --since.
    std::optional<qint64> createdFrom;
    // Only this test (the command line's export of one test).
    std::optional<qint64> testId;
    // Only the tests of these clients: the clients the keyword and parameter match, found
    // first when they are few, so that SQLite reads their tests by client instead of walking
    // the whole history in sort order (see ResultsTableModel).
    std::optional<std::vector<qint64>> clientSet;

    bool operator==(const ResultsFilter&) const = default;
};

// The headings of the extra columns that stand before the standard ones (keyword column
// first): the caption of the chosen look-in and parameter entries.
QStringList extraResultHeadings(const ResultsFilter& filter);

// Where the previous page ended: its last row's sort value and test id.
struct ResultsKeyset {
    QVariant sortValue;
    qint64 testId = 0;
};

// The alias of the trailing column that carries the raw sort value for the keyset (never shown).
inline const QString KeysetColumn = QStringLiteral("KeysetValue");

// The next page of rows after `after` (the first page without it); `limit` 0 reads every row.
// Columns: the extra columns, the 29 standard columns, then KeysetColumn.
// True when the filter narrows by a client's fields (a typed keyword or parameter).
bool narrowsByClientFields(const ResultsFilter& filter);

// The ids of the clients whose fields match the keyword and parameter, at most `limit`.
BoundStatement buildMatchingClientsQuery(const ResultsFilter& filter, const SqlDialect& dialect, int limit);

BoundStatement buildResultsQuery(const ResultsFilter& filter, const SqlDialect& dialect,
                                 const std::optional<ResultsKeyset>& after = std::nullopt, int limit = 0);

// How many rows buildResultsQuery gives for the filter in all (an export's progress).
BoundStatement buildResultsCountQuery(const ResultsFilter& filter, const SqlDialect& dialect);

} // namespace kez
