#include "results/results_table_model.h"

#include "results/grid_text.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace kez {

namespace {

bool isColourHeading(const QString& heading) {
    return heading.startsWith(QLatin1String("RGB "));
}

} // namespace

QString rgbText(qint64 stored) {
    const auto v = static_cast<quint32>(stored);
    return QStringLiteral("%1:%2:%3").arg(v & 0xFF).arg((v >> 8) & 0xFF).arg((v >> 16) & 0xFF);
}

ResultsTableModel::ResultsTableModel(QString connectionName, QObject* parent)
    : QAbstractTableModel(parent), m_connectionName(std::move(connectionName)) {
    m_headings = standardResultHeadings();
}

ResultsTableModel::Refresh ResultsTableModel::refresh(const ResultsFilter& filter) {
    const SqlDialect dialect = SqlDialect::of(QSqlDatabase::database(m_connectionName, false));
    const BoundStatement first = buildResultsQuery(filter, dialect, std::nullopt, m_pageSize);
    if (first == m_lastStatement)
        return {};
    m_lastStatement = first;

    ResultsFilter readFilter = filter;
    QString error = narrowToMatchingClients(readFilter);
    std::vector<Row> rows;
    bool full = false;
    if (error.isEmpty())
        error = readPage(buildResultsQuery(readFilter, dialect, std::nullopt, m_pageSize), m_pageSize, rows,
                         &full);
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
    m_rows = std::move(rows);
    m_complete = !full;
    endResetModel();
    return {true, {}};
}

BoundStatement ResultsTableModel::pageStatementAfter(const std::vector<Row>& rows, int limit) const {
    const SqlDialect dialect = SqlDialect::of(QSqlDatabase::database(m_connectionName, false));
    std::optional<ResultsKeyset> after;
    if (!rows.empty())
        after = ResultsKeyset{rows.back().sortValue, rows.back().testId};
    return buildResultsQuery(m_readFilter, dialect, after, limit);
}

QString ResultsTableModel::forEachRow(const std::function<void(const QStringList&)>& visit, int pageSize,
                                      const std::function<bool()>& betweenPages) const {
    if (m_extraColumns < 0)
        return {};
    const int limit = pageSize > 0 ? pageSize : ExportPageSize;
    std::vector<Row> page;
    bool full = true;
    while (full) {
        std::vector<Row> next;
        const QString error = readPage(pageStatementAfter(page, limit), limit, next, &full);
        if (!error.isEmpty())
            return error;
        for (const Row& row : next)
            visit(row.cells);
        if (!next.empty())
            page = {std::move(next.back())};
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
    BoundStatement statement = buildResultsQuery(m_readFilter, SqlDialect::of(db));
    if (statement.sql.endsWith(QLatin1Char(';')))
        statement.sql.chop(1);
    statement.sql = QStringLiteral("select count(*) from (%1) counted;").arg(statement.sql);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString error = execBound(query, statement);
    if (!error.isEmpty())
        return error;
    if (query.next())
        *count = query.value(0).toLongLong();
    return {};
}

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

QString ResultsTableModel::readPage(const BoundStatement& statement, int limit, std::vector<Row>& rows,
                                    bool* pageFull) const {
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        return tr("The database is not open.");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString error = execBound(query, statement);
    if (!error.isEmpty())
        return error;
    const QSqlRecord record = query.record();
    const int columns = record.count() - 1; // the last column is the keyset value
    const int testIdColumn = record.indexOf(QStringLiteral("TestID"));
    std::vector<bool> colour(columns);
    for (int c = 0; c < columns; ++c)
        colour[c] = isColourHeading(record.fieldName(c));
    int read = 0;
    while (query.next()) {
        Row row;
        row.cells.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const QVariant value = query.value(c);
            row.cells << (colour[c] && !value.isNull() ? rgbText(value.toLongLong()) : gridCellText(value));
        }
        row.sortValue = query.value(columns);
        row.testId = query.value(testIdColumn).toLongLong();
        rows.push_back(std::move(row));
        ++read;
    }
    if (query.lastError().isValid())
        return query.lastError().text();
    // The page is read whole and the statement finished: no read lock outlives it.
    query.finish();
    *pageFull = read == limit;
    return {};
}

QString ResultsTableModel::fetchAll() {
    while (!m_complete) {
        std::vector<Row> page;
        bool full = false;
        const QString error = readPage(pageStatementAfter(m_rows, m_pageSize), m_pageSize, page, &full);
        if (!error.isEmpty())
            return error;
        if (!page.empty()) {
            beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size()) - 1);
            for (Row& row : page)
                m_rows.push_back(std::move(row));
            endInsertRows();
        }
        m_complete = !full;
    }
    return {};
}

bool ResultsTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_complete;
}

void ResultsTableModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || m_complete)
        return;
    std::vector<Row> page;
    bool full = false;
    const QString error = readPage(pageStatementAfter(m_rows, m_pageSize), m_pageSize, page, &full);
    if (!error.isEmpty()) {
        // Stop asking: the view would retry on every scroll and show the error each time.
        m_complete = true;
        emit fetchFailed(error);
        return;
    }
    if (!page.empty()) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size()) - 1);
        for (Row& row : page)
            m_rows.push_back(std::move(row));
        endInsertRows();
    }
    m_complete = !full;
}

QString ResultsTableModel::cell(int row, const QString& heading) const {
    const int column = columnOf(heading);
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
    return cell(index.row(), m_headings.value(index.column()));
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_headings.value(section);
    return section + 1;
}

} // namespace kez
