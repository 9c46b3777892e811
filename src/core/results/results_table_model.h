#pragma once
// The results grid's rows: a table model that reads the results statement one page at a time
// (keyset paging), so that a clinic's whole history neither sits in memory nor keeps a
// cursor open on the file while the operator scrolls (an open cursor holds SQLite's read lock
// and every other connection's save would fail after the busy timeout).

#include "results/results_query.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

namespace kez {

class ResultsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A screen shows some 25 rows; a page of 100 fills it with room to scroll.
    static constexpr int DefaultPageSize = 100;
    // Up to this many clients matching a keyword or parameter, their tests are read by client
    // (and sorted); beyond it matches are dense enough that walking the sort order finds a
    // page quickly.
    static constexpr int MaxClientSet = 300;

    explicit ResultsTableModel(QString connectionName, QObject* parent = nullptr);

    void setPageSize(int rows) { m_pageSize = rows > 0 ? rows : DefaultPageSize; }

    struct Refresh {
        bool ran = false; // false: the statement was the one shown, nothing was read
        QString error;    // SQLite's text when it failed; the rows shown stay unchanged
    };
    // Reads the first page of `filter` unless that statement is the one last run.
    Refresh refresh(const ResultsFilter& filter);
    // The next refresh runs even when the statement did not change (a stored test changed).
    void forgetLastStatement() { m_lastStatement = BoundStatement{}; }

    const ResultsFilter& filter() const { return m_filter; }
    // Extra columns before the standard ones: 0, 1 or 2; -1 until a statement has run.
    int extraColumns() const { return m_extraColumns; }
    const QStringList& headings() const { return m_headings; }
    int columnOf(const QString& heading) const { return int(m_headings.indexOf(heading)); }
    // The text shown in `row` under `heading` (empty for an unknown row or heading).
    QString cell(int row, const QString& heading) const;
    QStringList rowTexts(int row) const;
    // True when every row of the statement has been read.
    bool complete() const { return m_complete; }
    // Reads the remaining pages into the grid. Returns SQLite's text on failure.
    QString fetchAll();
    // Rows an export reads at a time: larger than the grid's pages, fewer statements.
    static constexpr int ExportPageSize = 2000;
    // One row of the statement as read, before its cells' texts are made: an export of a long
    // history writes the texts from these (gridCellChars) without a QString per cell.
    struct RowValues {
        const QVariant* values;          // in the order of headings()
        const std::vector<bool>& colour; // per column: a colour, read "red:green:blue"
        int size() const { return int(colour.size()); }
        // The cell as the grid shows it.
        QString text(int column) const;
    };
    // Every row of the statement, page by page, handed to `visit` without keeping them
    // (Export Table of a long history). `betweenPages` runs after each page, once its statement
    // has finished and its rows were visited; returning false stops the reading there. Returns
    // SQLite's text on failure.
    QString forEachRow(const std::function<void(const RowValues& row)>& visit, int pageSize = ExportPageSize,
                       const std::function<bool()>& betweenPages = {}) const;
    // How many rows the statement gives in all (for an export's progress). SQLite's text on
    // failure.
    QString countRows(qint64* count) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // Reading a further page failed; the rows read so far stay.
    void fetchFailed(const QString& sqliteText);

private:
    struct Row {
        QStringList cells;
        QVariant sortValue;
        qint64 testId = 0;
    };
    // One page as the statement gave it: each row's shown values, then its keyset value.
    struct Page {
        std::vector<QVariant> values; // the rows one after the other, `stride` values each
        std::vector<bool> colour;     // per shown column
        int stride = 0;
        int testIdColumn = -1;
        int rows() const { return stride > 0 ? int(values.size()) / stride : 0; }
        const QVariant* row(int row) const { return values.data() + std::size_t(row) * stride; }
        ResultsKeyset keysetOf(int row) const;
    };
    // Reads one page of `statement`. Returns SQLite's text on failure.
    QString readPage(const BoundStatement& statement, int limit, Page& page, bool* pageFull) const;
    BoundStatement pageStatementAfter(const std::optional<ResultsKeyset>& after, int limit) const;
    // The page's rows with their cells' texts, as the grid keeps them.
    static std::vector<Row> gridRows(const Page& page);
    // Where the grid's rows end, for the page after them.
    std::optional<ResultsKeyset> lastRowKeyset() const;
    // Adds the page's rows to the grid.
    void appendRows(const Page& page);
    // The filter with the matching clients looked up first when they are few.
    QString narrowToMatchingClients(ResultsFilter& filter) const;

    QString m_connectionName;
    int m_pageSize = DefaultPageSize;
    ResultsFilter m_filter;
    ResultsFilter m_readFilter; // m_filter with its client set, as the pages are read
    BoundStatement m_lastStatement;
    int m_extraColumns = -1;
    QStringList m_headings;
    std::vector<Row> m_rows;
    bool m_complete = true;
};

// A stored colour value 0x00BBGGRR as the grid shows it: "red:green:blue".
QString rgbText(qint64 stored);

} // namespace kez
