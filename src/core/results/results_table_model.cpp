/*
 * Shows the results statement as a grid read one page at a time, and reruns it page by page for
 * exports. refresh builds the first page's statement, skips it when it equals the last one run,
 * and can swap a keyword or parameter filter for a short list of matching client ids before
 * reading. fetchMore and fetchAll then read the page after the last grid row's keyset (sort value,
 * test id), and forEachRow and countRows run the same narrowed filter without keeping rows.
 * readPage is the one reader: it finishes each query before returning, so no statement stays open
 * between pages.
 */
#include "results/results_table_model.h"

#include "results/grid_text.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace kez {

namespace {

// readPage tests each result field's name with this to choose which cells gridCellText writes as a
// colour.
bool isColourHeading(const QString& heading) {
    return heading.startsWith(QLatin1String("RGB "));
}

} // namespace

QString rgbText(qint64 stored) {
    return gridCellText(stored, true);
}

// `values` and `colour` share column indexes, so `column` must be below size(), which leaves out
// the trailing keyset value.
QString ResultsTableModel::RowValues::text(int column) const {
    return gridCellText(values[column], colour[column]);
}

// The keyset value is always the last value of a row (stride - 1); with one extra column, stride
// is 1 + 29 + 1 = 31 and values[30] is the sort value. A statement without a TestID column gives
// test id 0.
ResultsKeyset ResultsTableModel::Page::keysetOf(int row) const {
    const QVariant* values = this->row(row);
    return {values[stride - 1], testIdColumn >= 0 ? values[testIdColumn].toLongLong() : 0};
}

ResultsTableModel::ResultsTableModel(QString connectionName, QObject* parent)
    : QAbstractTableModel(parent), m_connectionName(std::move(connectionName)) {
    // The grid has the standard columns before any statement has run; m_extraColumns stays -1
    // until refresh succeeds.
    m_headings = standardResultHeadings();
}

ResultsTableModel::Refresh ResultsTableModel::refresh(const ResultsFilter& filter) {
    const SqlDialect dialect = SqlDialect::of(QSqlDatabase::database(m_connectionName, false));
    // The comparison uses the unnarrowed filter's statement, so an unchanged filter is found
    // without the client lookup.
    const BoundStatement first = buildResultsQuery(filter, dialect, std::nullopt, m_pageSize);
    if (first == m_lastStatement)
        return {};
    m_lastStatement = first;

    // m_filter keeps the filter as given, for filter(); the copy gets the client set, and later
    // pages and exports read with it so they see the same rows as the first page.
    ResultsFilter readFilter = filter;
    QString error = narrowToMatchingClients(readFilter);
    Page page;
    bool full = false;
    if (error.isEmpty())
        error = readPage(buildResultsQuery(readFilter, dialect, std::nullopt, m_pageSize), m_pageSize, page,
                         &full);
    // Clearing the remembered statement means the next refresh with this same filter reads again
    // instead of returning ran = false.
    if (!error.isEmpty()) {
        // The grid keeps what it showed; the same statement may be tried again.
        m_lastStatement = BoundStatement{};
        return {true, error};
    }
    const QStringList extras = extraResultHeadings(filter);
    beginResetModel();
    m_filter = filter;
    m_readFilter = std::move(readFilter);
    m_extraColumns = int(extras.size());
    m_headings = extras + standardResultHeadings();
    m_rows = gridRows(page);
    // Only a short page proves the end. With 200 rows and pages of 100, the first two pages are
    // full, and one further fetch reads zero rows and sets complete.
    m_complete = !full;
    endResetModel();
    return {true, {}};
}

BoundStatement ResultsTableModel::pageStatementAfter(const std::optional<ResultsKeyset>& after,
                                                     int limit) const {
    const SqlDialect dialect = SqlDialect::of(QSqlDatabase::database(m_connectionName, false));
    return buildResultsQuery(m_readFilter, dialect, after, limit);
}

// With no rows the next statement has no keyset and reads from the first row.
std::optional<ResultsKeyset> ResultsTableModel::lastRowKeyset() const {
    if (m_rows.empty())
        return std::nullopt;
    return ResultsKeyset{m_rows.back().sortValue, m_rows.back().testId};
}

QString ResultsTableModel::forEachRow(const std::function<void(const RowValues&)>& visit, int pageSize,
                                      const std::function<bool()>& betweenPages) const {
    // Nothing has run yet, so there is nothing to visit and no error.
    if (m_extraColumns < 0)
        return {};
    const int limit = pageSize > 0 ? pageSize : ExportPageSize;
    std::optional<ResultsKeyset> after;
    Page page;
    // Starting true makes the loop read at least the first page; `after` starts empty for it.
    bool full = true;
    while (full) {
        const QString error = readPage(pageStatementAfter(after, limit), limit, page, &full);
        if (!error.isEmpty())
            return error;
        for (int row = 0; row < page.rows(); ++row)
            visit(RowValues{page.row(row), page.colour});
        // An empty page is never full, so the loop ends and the unchanged keyset is not used
        // again.
        if (page.rows() > 0)
            after = page.keysetOf(page.rows() - 1);
        // betweenPages runs only when another page may follow, after readPage has finished the
        // statement.
        if (full && betweenPages && !betweenPages())
            break;
    }
    return {};
}

QString ResultsTableModel::countRows(qint64* count) const {
    *count = 0;
    if (m_extraColumns < 0)
        return {};
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        return tr("The database is not open.");
    const BoundStatement statement = buildResultsCountQuery(m_readFilter, SqlDialect::of(db));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString error = execBound(query, statement);
    if (!error.isEmpty())
        return error;
    if (query.next())
        *count = query.value(0).toLongLong();
    return {};
}

// Asks for one id more than MaxClientSet: 301 ids means too many, so the filter keeps reading by
// the keyword and parameter, while 0 to 300 ids become the client set. SQL errors stop refresh.
QString ResultsTableModel::narrowToMatchingClients(ResultsFilter& filter) const {
    if (!narrowsByClientFields(filter))
        return {};
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        return tr("The database is not open.");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString error =
        execBound(query, buildMatchingClientsQuery(filter, SqlDialect::of(db), MaxClientSet + 1));
    if (!error.isEmpty())
        return error;
    std::vector<qint64> ids;
    while (query.next())
        ids.push_back(query.value(0).toLongLong());
    if (int(ids.size()) <= MaxClientSet)
        filter.clientSet = std::move(ids);
    return {};
}

QString ResultsTableModel::readPage(const BoundStatement& statement, int limit, Page& page,
                                    bool* pageFull) const {
    page.values.clear(); // its capacity serves the next page
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        return tr("The database is not open.");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString error = execBound(query, statement);
    if (!error.isEmpty())
        return error;
    const QSqlRecord record = query.record();
    // The record comes from the executed query, so stride matches the statement's columns even
    // when no row follows.
    page.stride = record.count(); // the shown columns, then the keyset value
    page.testIdColumn = record.indexOf(QStringLiteral("TestID"));
    // The last column is the keyset value and is never shown, so it gets no colour flag.
    page.colour.resize(std::max(0, page.stride - 1));
    for (int c = 0; c < int(page.colour.size()); ++c)
        page.colour[c] = isColourHeading(record.fieldName(c));
    // The reservation is capped at ExportPageSize rows so that a large limit does not reserve
    // memory the page may never fill.
    page.values.reserve(std::size_t(std::min(limit, ExportPageSize)) * page.stride);
    while (query.next()) {
        for (int c = 0; c < page.stride; ++c)
            page.values.push_back(query.value(c));
    }
    // next() returns false both at the end and on a failed step; lastError tells them apart.
    if (query.lastError().isValid())
        return query.lastError().text();
    // The page is read whole and the statement finished: no read lock outlives it.
    query.finish();
    *pageFull = page.rows() == limit;
    return {};
}

// Each cell's text is made once here, so data() only looks strings up; the keyset values are kept
// beside them for lastRowKeyset.
std::vector<ResultsTableModel::Row> ResultsTableModel::gridRows(const Page& page) {
    std::vector<Row> rows;
    rows.reserve(page.rows());
    for (int r = 0; r < page.rows(); ++r) {
        const RowValues values{page.row(r), page.colour};
        Row row;
        row.cells.reserve(values.size());
        for (int c = 0; c < values.size(); ++c)
            row.cells << values.text(c);
        const ResultsKeyset keyset = page.keysetOf(r);
        row.sortValue = keyset.sortValue;
        row.testId = keyset.testId;
        rows.push_back(std::move(row));
    }
    return rows;
}

QString ResultsTableModel::fetchAll() {
    while (!m_complete) {
        Page page;
        bool full = false;
        const QString error =
            readPage(pageStatementAfter(lastRowKeyset(), m_pageSize), m_pageSize, page, &full);
        if (!error.isEmpty())
            return error;
        // appendRows announces each page to the views before the next is read.
        appendRows(page);
        m_complete = !full;
    }
    return {};
}

void ResultsTableModel::appendRows(const Page& page) {
    // beginInsertRows needs last >= first, which an empty page cannot give.
    if (page.rows() == 0)
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()) + page.rows() - 1);
    for (Row& row : gridRows(page))
        m_rows.push_back(std::move(row));
    endInsertRows();
}

bool ResultsTableModel::canFetchMore(const QModelIndex& parent) const {
    // The table is flat: only the root index has rows to fetch.
    return !parent.isValid() && !m_complete;
}

void ResultsTableModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || m_complete)
        return;
    Page page;
    bool full = false;
    const QString error = readPage(pageStatementAfter(lastRowKeyset(), m_pageSize), m_pageSize, page, &full);
    if (!error.isEmpty()) {
        // Stop asking: the view would retry on every scroll and show the error each time.
        m_complete = true;
        emit fetchFailed(error);
        return;
    }
    appendRows(page);
    m_complete = !full;
}

QString ResultsTableModel::cell(int row, const QString& heading) const {
    const int column = columnOf(heading);
    // The row and the heading's column are both checked, so an unknown heading or row gives an
    // empty text.
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= m_rows[row].cells.size())
        return {};
    return m_rows[row].cells[column];
}

QStringList ResultsTableModel::rowTexts(int row) const {
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    return m_rows[row].cells;
}

int ResultsTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ResultsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant ResultsTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // The column is mapped to its heading and back through cell(), the same lookup the callers of
    // cell() use.
    return cell(index.row(), m_headings.value(index.column()));
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_headings.value(section);
    // Rows are numbered from 1 in the vertical header.
    return section + 1;
}

} // namespace kez
