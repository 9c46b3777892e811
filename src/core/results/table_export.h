#pragma once
// Export Table off the window's thread: the results statement read in keyset pages on a
// database connection of its own and written to a CSV file as it is read. Run it on a worker
// thread (moveToThread, then run()); it reports its progress and can be cancelled between
// pages. No statement stays open between pages, so another bench or process can save while a
// long history is being written.

#include "results/results_query.h"
#include "results/results_table_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

namespace kez {

struct TableExportJob {
    // The station's database file (or the file whose station is configured for a server).
    QString databaseFile;
    // The grid's filter: the rows of this statement are written.
    ResultsFilter filter;
    // The grid's columns in the order shown: the logical column written first, second, ...
    // Empty: the statement's own order.
    std::vector<int> columnOrder;
    QString path;
    QString separator = QStringLiteral(", ");
    int pageSize = ResultsTableModel::ExportPageSize;
};

class TableExport : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Written, Cancelled, DatabaseFailed, FileFailed };

    explicit TableExport(TableExportJob job, QObject* parent = nullptr);

    // Stops the export at the next page border; the partial file is removed. Any thread.
    void cancel() { m_cancelled = true; }
    // Runs on the export's thread after each page (its statement finished, its rows written),
    // before the next is read. Tests hold the export there; set it before run().
    void setBetweenPages(std::function<void(qint64 written)> hook) { m_betweenPages = std::move(hook); }

    Outcome outcome() const { return m_outcome; }
    // The cause of a failure: the database's text or a message that names the file.
    const QString& error() const { return m_error; }
    qint64 rowsWritten() const { return m_written; }

public slots:
    // Writes the file; ends with finished(). Call it on the thread the object lives in.
    void run();

signals:
    // Rows written so far of `total` (the statement's count, read before the first page).
    void progressed(qint64 written, qint64 total);
    void finished();

private:
    void export_(const QString& connection);

    TableExportJob m_job;
    std::atomic_bool m_cancelled = false;
    std::function<void(qint64)> m_betweenPages;
    Outcome m_outcome = Outcome::Written;
    QString m_error;
    qint64 m_written = 0;
};

} // namespace kez
