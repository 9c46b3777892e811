/*
 * Writes one CSV file per ResultFileJob on whatever thread calls run(). run() picks a fresh
 * connection name and export_ opens the database under it. For each test, export_ reads the stored
 * steps, builds the file from the row's cells and those steps, and writes it. run() then closes
 * the connection and emits finished. The outcome, the error text and the count of files done are
 * left behind for the caller to read afterwards.
 */
#include "results/result_files_export.h"

#include "data/database.h"
#include "reports/csv_writer.h"
#include "results/test_export.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kez {

namespace {

// The atomic counter gives each run its own connection name, even when exports start on several
// threads at once. Qt keeps database connections by name.
QString nextResultFilesConnection() {
    static QAtomicInteger<int> counter;
    return QStringLiteral("kez_result_files_export_%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

ResultFilesExport::ResultFilesExport(ResultFilesExportJob job, QObject* parent)
    : QObject(parent), m_job(std::move(job)) {}

void ResultFilesExport::run() {
    const QString connection = nextResultFilesConnection();
    // The connection is closed whatever export_ ended with, so the early returns on failure also
    // release it.
    export_(connection);
    closeDatabase(connection);
    emit finished();
}

void ResultFilesExport::export_(const QString& connection) {
    QString error;
    const QSqlDatabase db = openDatabase(connection, m_job.databaseFile, &error);
    if (!db.isOpen()) {
        m_outcome = Outcome::DatabaseFailed;
        m_error = error;
        return;
    }
    const qint64 total = qint64(m_job.files.size());
    emit progressed(0, total);
    for (const ResultFileJob& file : m_job.files) {
        // Cancellation is checked only before a file, so a file that is already being built and
        // written is finished.
        if (m_cancelled) {
            m_outcome = Outcome::Cancelled;
            return;
        }
        const std::optional<StoredTestSteps> stored = readTestSteps(db, file.testId, &error);
        if (!stored) {
            m_outcome = Outcome::DatabaseFailed;
            m_error = error;
            return;
        }
        const QByteArray bytes = buildTestFile(
            [&file](const QString& heading) { return file.cells.value(heading); }, *stored, m_job.separator);
        // Answering No skips this file; the export goes on with the next test.
        const bool write =
            !QFileInfo::exists(file.path) || !m_job.confirmOverwrite || m_job.confirmOverwrite(file.path);
        if (write) {
            const QString folder = QFileInfo(file.path).absolutePath();
            if (!QDir().mkpath(folder)) {
                m_outcome = Outcome::FileFailed;
                m_error = QCoreApplication::translate("kez::ResultFilesExport",
                                                      "Cannot write \"%1\": the folder %2 cannot be created.")
                              .arg(file.path, folder);
                return;
            }
            // Each file appears whole or not at all.
            if (!writeFileWhole(file.path, bytes, &error)) {
                m_outcome = Outcome::FileFailed;
                m_error = error;
                return;
            }
        }
        // A skipped file is counted too, so the progress still reaches the total when files are
        // not replaced.
        ++m_done;
        emit progressed(m_done, total);
        if (m_betweenFiles)
            m_betweenFiles(m_done);
    }
    if (m_cancelled && m_done < total)
        m_outcome = Outcome::Cancelled;
}

} // namespace kez
