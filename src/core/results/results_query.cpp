/*
 * Builds the SQL of the results search as BoundStatements, whose values follow the order of their
 * '?' marks. It covers the grid's rows page by page, their count, and the ids of clients matching
 * a keyword or a parameter. The column, look-in and sort tables fix what each entry of the search
 * window's lists selects. The entry lists returned here must keep the same order as those tables,
 * because a filter carries entry indexes. appendFilterConditions is shared by the rows and the
 * count so the two agree, and the SqlDialect supplies each piece of text that differs between
 * databases.
 */
#include "results/results_query.h"

#include "data/test_mode_filter.h"
#include "settings/constants.h"

#include <QHash>
#include <array>

namespace kez {

namespace {

// A grid column: its heading, which is also its SQL alias, and the expression selected under it.
struct Column {
    const char* heading;
    // %1 stands for the dialect's date-time of test_CREATION, %2 and %3 for its rounding of the
    // go and no-go hit rates.
    const char* expression;
};

// Grid order. Cells are read back by heading, so the alias of each expression is its heading.
constexpr std::array<Column, 29> StandardColumns{{
    {"DateTime", "%1"},
    {"Client", "clients.client_FIRSTNAME ||' '|| client_LASTNAME"},
    {"ClientID", "tests.client_UNID"},
    {"TestID", "test_UNID"},
    {"ProtoID", "protocol_UNID"},
    {"BatchID", "tests.batch_UNID"},
    {"Test Mode", "protocol_TYPE_NAME"},
    {"#Lights", "tests.test_LIGHT_COUNT"},
    {"Proto Mod", "case when tests.test_PROTOCOL_MOD = 1 then 'Yes' else 'No' end"},
    {"TI Fixed", "tests.test_INTERVAL"},
    {"TI Rnd Min", "tests.test_RAND_MIN"},
    {"TI Rnd Max", "tests.test_RAND_MAX"},
    {"RT Min", "tests.test_RT_MIN"},
    {"RT Max", "tests.test_RT_MAX"},
    {"RT Ave", "tests.test_RT_AVE"},
    {"RT Total", "tests.test_RT_TOTAL"},
    {"Hits Go%", "%2"},
    {"Hits NG%", "%3"},
    {"AdjX", "tests.test_ADJACENCY_X"},
    {"AdjY", "tests.test_ADJACENCY_Y"},
    {"Intensity%", "tests.test_INTENSITY * 10"},
    {"Go Col", "case when tests.test_GO_COLOUR = 0 then 'Red' when tests.test_GO_COLOUR = 1 then 'Green' "
               "when tests.test_GO_COLOUR = 2 then 'Blue' when tests.test_GO_COLOUR = 3 then 'G1' when "
               "tests.test_GO_COLOUR = 4 then 'G2' end"},
    {"NG Col", "case when tests.test_NOGO_COLOUR = 0 then 'Red' when tests.test_NOGO_COLOUR = 1 then 'Green' "
               "when tests.test_NOGO_COLOUR = 2 then 'Blue' when tests.test_NOGO_COLOUR = 3 then 'N1' when "
               "tests.test_NOGO_COLOUR = 4 then 'N2' end"},
    {"RGB G1", "tests.test_GO_CUSTOM1"},
    {"RGB G2", "tests.test_GO_CUSTOM2"},
    {"RGB N1", "tests.test_NOGO_CUSTOM1"},
    {"RGB N2", "tests.test_NOGO_CUSTOM2"},
    {"Panel", "case when tests.test_PANEL_TYPE = 0 then 'KEZ80' when tests.test_PANEL_TYPE = 1 then 'KEZ32P' "
              "when tests.test_PANEL_TYPE = 2 then 'KEZ32L' end"},
    {"Comment", "test_COMMENT"},
}};

// Look-in entries 1..5: the field searched and shown.
constexpr std::array<const char*, 5> LookInColumns{"countries.country_NAME", "clients.client_GROUP",
                                                   "objectives.objective_DESCRIPTION",
                                                   "clients.client_OCCUPATION", "clients.client_POSITION"};

// Indexed by sort entry, in the order of resultsSortEntries. Entry 0, "DateTime/TestID", sorts by
// creation time. Entry 6, "Hits Go%", sorts by the raw test_RT_GOHITS rather than the rounded
// value the grid shows.
constexpr std::array<const char*, 9> SortColumns{
    "tests.test_CREATION",  "tests.batch_UNID",       "tests.test_RT_AVE",
    "tests.test_RT_MIN",    "tests.test_RT_MAX",      "tests.test_RT_TOTAL",
    "tests.test_RT_GOHITS", "tests.test_RT_NOGOHITS", "tests.test_LIGHT_COUNT"};

// Left joins: a test is listed whatever row its mode, its client, or the client's objective or
// country lacks (a database from elsewhere may hold country ids without a row), its missing
// names shown empty; an inner join would hide the test from the search and from the exports.
const QString ClientsWithTheirRows =
    QStringLiteral("clients left join objectives on clients.objective_UNID = objectives.objective_UNID "
                   "left join countries on clients.client_COUNTRY = countries.country_ID");
// The tests, with their protocol type for the mode name. Both the rows and the count use it, so
// they cover the same tests.
const QString TestsWithTheirRows =
    QStringLiteral("tests left join protocoltypes on tests.test_TYPE = protocoltypes.protocol_TYPE "
                   "left join clients on clients.client_UNID = tests.client_UNID "
                   "left join objectives on clients.objective_UNID = objectives.objective_UNID "
                   "left join countries on clients.client_COUNTRY = countries.country_ID");

// Entry 1 (Age) is the whole years since client_DOB, from the dialect. Any other entry gets the
// gender expression, so only 1 or 2 should reach here.
QString parameterExpression(int entry, const SqlDialect& dialect) {
    if (entry == 1)
        return dialect.wholeYearsSinceSeconds(QStringLiteral("client_DOB"));
    // No gender at all, rather than 'F', for a test whose client row is missing.
    return QStringLiteral("case when clients.client_UNID is null then null when clients.client_GENDER = 1 "
                          "then 'M' else 'F' end");
}

// Indexed by the Protocol Source entry, in the order of resultsSourceEntries. Entry 0 adds
// nothing. Entry 5, "Designed Modified", keeps the user's protocols (id 105 and up) that carry the
// modified flag.
QString sourceCondition(int entry) {
    // Ids up to 104 are the built-in protocols, from 105 on the user's own.
    static const char* const conditions[] = {
        "",
        "and tests.protocol_UNID > 104 ",
        "and tests.protocol_UNID < 105 ",
        "and tests.test_PROTOCOL_MOD = 1 ",
        "and tests.test_PROTOCOL_MOD = 0 ",
        "and tests.protocol_UNID > 104 and tests.test_PROTOCOL_MOD = 1 ",
        "and tests.protocol_UNID > 104 and tests.test_PROTOCOL_MOD = 0 ",
        "and tests.protocol_UNID < 105 and tests.test_PROTOCOL_MOD = 1 ",
        "and tests.protocol_UNID < 105 and tests.test_PROTOCOL_MOD = 0 ",
    };
    // An entry outside the table adds no condition.
    if (entry < 0 || entry >= int(std::size(conditions)))
        return {};
    return QString::fromLatin1(conditions[entry]);
}

// The keyword and parameter conditions: both are fields of the client.
void appendClientFieldConditions(const ResultsFilter& filter, const SqlDialect& dialect,
                                 BoundStatement& statement) {
    QString& sql = statement.sql;
    // Only look-in entries 1..5 search; entry 0, "Nothing (Disabled)", ignores the keyword.
    // Likewise only parameter entries 1 and 2 search.
    const bool lookIn = filter.lookInEntry >= 1 && filter.lookInEntry <= int(LookInColumns.size());
    const bool parameter = filter.parameterEntry == 1 || filter.parameterEntry == 2;
    // LookInColumns has no entry for "Nothing", hence the index entry - 1: entry 3 (Objective)
    // searches objectives.objective_DESCRIPTION.
    if (lookIn && !filter.keyword.isEmpty()) {
        sql += QStringLiteral("and ") +
               dialect.containsCondition(QString::fromLatin1(LookInColumns[filter.lookInEntry - 1])) +
               QLatin1Char(' ');
        statement.values << SqlDialect::containsPattern(filter.keyword);
    }
    if (parameter && !filter.parameterText.isEmpty()) {
        // Matched on the text of the value: typing 2 for Age finds 2, 12, 20 to 29, 32, ...
        sql +=
            QStringLiteral("and ") +
            dialect.containsCondition(dialect.asText(parameterExpression(filter.parameterEntry, dialect))) +
            QLatin1Char(' ');
        statement.values << SqlDialect::containsPattern(filter.parameterText);
    }
}

// The filter's conditions after "where 1 = 1 ", each with its bound values: the same for the
// rows and for their count.
void appendFilterConditions(const ResultsFilter& filter, const SqlDialect& dialect,
                            BoundStatement& statement) {
    QString& sql = statement.sql;
    // Ids come from the search window as text; they are bound as integers all the same.
    if (!filter.clientId.isEmpty()) {
        sql += QStringLiteral("and tests.client_UNID=? ");
        statement.values << filter.clientId.toLongLong();
    }
    if (!filter.adminId.isEmpty()) {
        sql += QStringLiteral("and tests.test_SPARE_INT=? ");
        statement.values << filter.adminId.toLongLong();
    }
    appendClientFieldConditions(filter, dialect, statement);
    // The mode and source conditions are plain text with no bound values, so inserting them here
    // leaves the values in the same order as their marks.
    sql += testModeFilterCondition(filter.modeEntry);
    sql += sourceCondition(filter.sourceEntry);
    // A set that is present but empty becomes "in (-1)" and matches no test. An absent set adds no
    // condition at all.
    if (filter.clientSet) {
        // Never an empty list: "in ()" is not valid everywhere, and -1 is no client.
        sql += QStringLiteral("and tests.client_UNID in (-1");
        // One mark and one value per id: three ids give "in (-1, ?, ?, ?)" with three values.
        for (qint64 id : *filter.clientSet) {
            sql += QStringLiteral(", ?");
            statement.values << id;
        }
        sql += QStringLiteral(") ");
    }
    if (filter.testId) {
        sql += QStringLiteral("and tests.test_UNID = ? ");
        statement.values << *filter.testId;
    }
    // Bound as is and compared with test_CREATION, which the grid converts from seconds, so it is
    // expected in the same unit.
    if (filter.createdFrom) {
        sql += QStringLiteral("and tests.test_CREATION >= ? ");
        statement.values << *filter.createdFrom;
    }
}

} // namespace

// Uses the same tests as appendClientFieldConditions, so it is true exactly when that function
// adds a condition.
bool narrowsByClientFields(const ResultsFilter& filter) {
    const bool lookIn = filter.lookInEntry >= 1 && filter.lookInEntry <= int(LookInColumns.size());
    const bool parameter = filter.parameterEntry == 1 || filter.parameterEntry == 2;
    return (lookIn && !filter.keyword.isEmpty()) || (parameter && !filter.parameterText.isEmpty());
}

// Selects the ids of the clients that the keyword and parameter conditions alone match, capped at
// limit. Unlike buildResultsQuery, it always writes the limit.
BoundStatement buildMatchingClientsQuery(const ResultsFilter& filter, const SqlDialect& dialect, int limit) {
    BoundStatement statement;
    // "where 1 = 1" lets each appended condition begin with "and".
    statement.sql = QStringLiteral("select clients.client_UNID from ") + ClientsWithTheirRows +
                    QStringLiteral(" where 1 = 1 ");
    appendClientFieldConditions(filter, dialect, statement);
    statement.sql += QStringLiteral("limit %1;").arg(limit);
    return statement;
}

// Taken from testModeFilterEntries, so the entries stay in step with testModeFilterCondition,
// which appendFilterConditions applies.
QStringList resultsModeEntries() {
    return testModeFilterEntries();
}

// Same order as sourceCondition's table: entry 1, "Any Designed", keeps protocol ids above 104.
QStringList resultsSourceEntries() {
    return {QStringLiteral("Any Protocol Source"), QStringLiteral("Any Designed"),
            QStringLiteral("Any Preset"),          QStringLiteral("Any Modified"),
            QStringLiteral("Any Unmodified"),      QStringLiteral("Designed Modified"),
            QStringLiteral("Designed Unmodified"), QStringLiteral("Preset Modified"),
            QStringLiteral("Preset Unmodified")};
}

// Entry 0 disables the search. Entries 1..5 index LookInColumns at entry - 1, and the entry's text
// becomes the extra column's alias and heading.
QStringList resultsLookInEntries() {
    return {QStringLiteral("Nothing (Disabled)"), QStringLiteral("Country"),    QStringLiteral("Group/Team"),
            QStringLiteral("Objective"),          QStringLiteral("Occupation"), QStringLiteral("Position")};
}

QStringList resultsParameterEntries() {
    return {QStringLiteral("Nothing (Disabled)"), QStringLiteral("Age"), QStringLiteral("Gender")};
}

// Same order as SortColumns.
QStringList resultsSortEntries() {
    return {QStringLiteral("DateTime/TestID"), QStringLiteral("BatchID"),  QStringLiteral("RT Ave"),
            QStringLiteral("RT Min"),          QStringLiteral("RT Max"),   QStringLiteral("RT Total"),
            QStringLiteral("Hits Go%"),        QStringLiteral("Hits NG%"), QStringLiteral("#Lights")};
}

QStringList resultsSortOrderEntries() {
    return {QStringLiteral("Ascending"), QStringLiteral("Descending")};
}

// Built on the first call and kept, in StandardColumns order, which is the grid order.
const QStringList& standardResultHeadings() {
    static const QStringList headings = [] {
        QStringList list;
        for (const Column& column : StandardColumns)
            list << QString::fromLatin1(column.heading);
        return list;
    }();
    return headings;
}

// In the order buildResultsQuery selects them: look-in first, then parameter. Look-in 1 with
// parameter 2 gives "Country", "Gender".
QStringList extraResultHeadings(const ResultsFilter& filter) {
    QStringList headings;
    if (filter.lookInEntry >= 1 && filter.lookInEntry <= int(LookInColumns.size()))
        headings << resultsLookInEntries().at(filter.lookInEntry);
    if (filter.parameterEntry == 1 || filter.parameterEntry == 2)
        headings << resultsParameterEntries().at(filter.parameterEntry);
    return headings;
}

BoundStatement buildResultsQuery(const ResultsFilter& filter, const SqlDialect& dialect,
                                 const std::optional<ResultsKeyset>& after, int limit) {
    BoundStatement statement;
    QString& sql = statement.sql;
    sql = QStringLiteral("select ");

    const bool lookIn = filter.lookInEntry >= 1 && filter.lookInEntry <= int(LookInColumns.size());
    const bool parameter = filter.parameterEntry == 1 || filter.parameterEntry == 2;
    // The extra columns come first in the select list, ahead of the standard ones.
    if (lookIn) {
        sql += QString::fromLatin1(LookInColumns[filter.lookInEntry - 1]) + QStringLiteral(" as ") +
               dialect.alias(resultsLookInEntries().at(filter.lookInEntry)) + QStringLiteral(", ");
    }
    if (parameter) {
        sql += parameterExpression(filter.parameterEntry, dialect) + QStringLiteral(" as ") +
               dialect.alias(resultsParameterEntries().at(filter.parameterEntry)) + QStringLiteral(", ");
    }
    // Keyed by the whole expression text, so only an expression that is exactly "%1", "%2" or "%3"
    // is replaced.
    const QHash<QString, QString> placeholders = {
        {QStringLiteral("%1"), dialect.dateTimeOfSeconds(QStringLiteral("test_CREATION"))},
        {QStringLiteral("%2"), dialect.roundTo(QStringLiteral("tests.test_RT_GOHITS"), 3)},
        {QStringLiteral("%3"), dialect.roundTo(QStringLiteral("tests.test_RT_NOGOHITS"), 3)}};
    for (const Column& column : StandardColumns) {
        // Only whole placeholders are replaced; the other expressions hold '%' signs of their own.
        const QString expression = QString::fromLatin1(column.expression);
        // value(expression, expression) returns the expression itself when it is no placeholder.
        // "test_UNID" passes through unchanged, while "%1" becomes the dialect's date-time of
        // test_CREATION.
        sql += placeholders.value(expression, expression) + QStringLiteral(" as ") +
               dialect.alias(QString::fromLatin1(column.heading)) + QStringLiteral(", ");
    }
    // A sort entry outside the table falls back to 0, the creation time.
    const int sortEntry =
        filter.sortEntry >= 0 && filter.sortEntry < int(SortColumns.size()) ? filter.sortEntry : 0;
    const QString sortColumn = QString::fromLatin1(SortColumns[sortEntry]);
    // The sort value is selected once more under KeysetColumn, after every grid column. A page's
    // last row then carries it for the next page's ResultsKeyset, while "TestID" already carries
    // the id.
    sql += sortColumn + QStringLiteral(" as ") + KeysetColumn;

    sql += QStringLiteral(" from ") + TestsWithTheirRows + QStringLiteral(" where 1 = 1 ");

    // The filter values go in before the keyset values, matching the order of their marks in the
    // text.
    appendFilterConditions(filter, dialect, statement);

    const QString direction = filter.descending ? QStringLiteral("desc") : QStringLiteral("asc");
    if (after) {
        // Rows with no sort value sort first ascending and last descending; the page boundary
        // must step over them in the same order.
        if (after->sortValue.isNull()) {
            // Descending, the null rows come last, ordered by falling id, so only nulls with a
            // smaller id remain. Ascending, the nulls came first, so the rest is the nulls with a
            // larger id followed by every non-null row.
            if (filter.descending)
                sql += QStringLiteral("and %1 is null and tests.test_UNID < ? ").arg(sortColumn);
            else
                sql += QStringLiteral("and ((%1 is null and tests.test_UNID > ?) or %1 is not null) ")
                           .arg(sortColumn);
            statement.values << after->testId;
        } else {
            // After the pair (5, 90) ascending, (5, 91) and (6, 1) follow but (5, 90) does not. A
            // null compares as unknown and drops out, which is right because ascending nulls came
            // before. Descending adds the nulls back, since they come last.
            if (filter.descending)
                sql += QStringLiteral("and ((%1, tests.test_UNID) < (?, ?) or %1 is null) ").arg(sortColumn);
            else
                sql += QStringLiteral("and (%1, tests.test_UNID) > (?, ?) ").arg(sortColumn);
            statement.values << after->sortValue << after->testId;
        }
    }
    // The test id breaks ties in the same direction, which makes each (value, id) pair unique and
    // the order total. nullsOrder must place nulls first ascending and last descending, as the
    // boundary conditions above assume.
    sql += QStringLiteral("order by %1 %2%3, tests.test_UNID %2")
               .arg(sortColumn, direction, dialect.nullsOrder(filter.descending));
    // A limit of 0 or less writes no limit clause, so every row is returned.
    if (limit > 0)
        sql += QStringLiteral(" limit %1").arg(limit);
    sql += QLatin1Char(';');
    return statement;
}

BoundStatement buildResultsCountQuery(const ResultsFilter& filter, const SqlDialect& dialect) {
    // Without the columns and the order, a database counts from an index instead of walking the
    // rows in sort order and joining each to its client.
    BoundStatement statement;
    statement.sql =
        QStringLiteral("select count(*) from ") + TestsWithTheirRows + QStringLiteral(" where 1 = 1 ");
    // The same conditions and values as the rows query, but with no keyset, so the count covers
    // every page.
    appendFilterConditions(filter, dialect, statement);
    statement.sql += QLatin1Char(';');
    return statement;
}

} // namespace kez
