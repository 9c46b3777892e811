#include "results/table_export.h"

#include "data/database.h"
#include "reports/csv_writer.h"
#include "results/grid_text.h"
#include "results/results_indexes.h"

#include <QAtomicInteger>

namespace kez {

namespace {

// Each export gets a connection name of its own: two windows may export at the same time.
QString nextTableExportConnection() {
    static QAtomicInteger<int> counter;
    return QStringLiteral("kez_table_export_%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

TableExport::TableExport(TableExportJob job, QObject* parent) : QObject(parent), m_job(std::move(job)) {}

void TableExport::run() {
    const QString connection = nextTableExportConnection();
    export_(connection);
    // Every statement and the model are gone by now; the connection can go with them.
    closeDatabase(connection);
    emit finished();
}

void TableExport::export_(const QString& connection) {
    auto failDatabase = [this](const QString& text) {
        m_outcome = Outcome::DatabaseFailed;
        m_error = text;
    };
    QString error;
    {
        const QSqlDatabase db = openDatabase(connection, m_job.databaseFile, &error);
        if (!db.isOpen())
            return failDatabase(error);
        // The same reading set-up as the grid's connection: a long walk in sort order.
        tuneForReading(db);
    }
    ResultsTableModel model(connection);
    model.setPageSize(m_job.pageSize);
    const ResultsTableModel::Refresh refreshed = model.refresh(m_job.filter);
    if (!refreshed.error.isEmpty())
        return failDatabase(refreshed.error);
    qint64 total = 0;
    error = model.countRows(&total);
    if (!error.isEmpty())
        return failDatabase(error);

    // The file appears whole when every row is written, or not at all (cancelled, failed).
    CsvFileWriter file(m_job.separator);
    if (!file.open(m_job.path, &error)) {
        m_outcome = Outcome::FileFailed;
        m_error = error;
        return;
    }
    // The grid's columns in the order shown; a column the statement does not have stays empty.
    std::vector<int> order = m_job.columnOrder;
    if (order.empty()) {
        for (int column = 0; column < model.headings().size(); ++column)
            order.push_back(column);
    }
    QStringList headings;
    for (int column : order)
        headings << model.headings().value(column);
    file.addLine(headings);
    emit progressed(0, total);
    const CsvLineWriter& csv = file.lineWriter();
    error = model.forEachRow(
        [&](const ResultsTableModel::RowValues& row) {
            // Each cell's text goes straight into the file's buffer: numbers as the grid writes
            // them without a QString, texts as the database gave them.
            QByteArray& line = file.lineBuffer();
            bool firstCell = true;
            for (int column : order) {
                char number[GridCellCharsSize];
                const int length = column >= 0 && column < row.size()
                                       ? gridCellChars(row.values[column], row.colour[column], number)
                                       : 0;
                if (length >= 0)
                    csv.appendField(line, QLatin1StringView(number, length), firstCell);
                else
                    csv.appendField(line, row.values[column].toString(), firstCell);
                firstCell = false;
            }
            file.endLine();
            ++m_written;
        },
        m_job.pageSize,
        [&] {
            emit progressed(m_written, total);
            if (m_betweenPages)
                m_betweenPages(m_written);
            return !m_cancelled;
        });
    if (!error.isEmpty())
        return failDatabase(error);
    if (m_cancelled) {
        // The writer drops its temporary file: nothing half-written stays.
        m_outcome = Outcome::Cancelled;
        return;
    }
    if (!file.commit(&error)) {
        m_outcome = Outcome::FileFailed;
        m_error = error;
        return;
    }
    emit progressed(m_written, total);
}

} // namespace kez
