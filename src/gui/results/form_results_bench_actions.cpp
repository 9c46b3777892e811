// The row actions of the results window: the CSV exports, Repeat Test, Edit Comment, Edit
// Admin and the doors to the analysis windows.

#include "common/message_presenter.h"
#include "common/status_note.h"
#include "reports/csv_writer.h"
#include "results/export_dialogs.h"
#include "results/export_progress.h"
#include "results/form_edit_text.h"
#include "results/form_results_bench.h"
#include "results/repeat_test.h"
#include "results/result_files_export.h"
#include "results/results_table_model.h"
#include "results/table_export.h"
#include "results/test_export.h"
#include "results/test_updates.h"
#include "settings/constants.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QTableView>

namespace kez {

// Returns -1 before the first statement ran, on an empty table, or when the row's TestID is empty.
// With no current index it uses row 0: five rows, nothing focused, and a TestID of "12" in row 0
// give 0.
int TFormResultsBench::selectedRow() const {
    if (m_model->extraColumns() < 0 || m_model->rowCount() == 0)
        return -1;
    const QModelIndex current = Grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    return m_model->cell(row, QStringLiteral("TestID")).isEmpty() ? -1 : row;
}

std::pair<int, int> TFormResultsBench::selectedRange() const {
    const int focused = selectedRow();
    // With no selected rows the range is the focused row alone, which is {-1, -1} when no test is
    // selected. Otherwise it is the lowest and highest selected row: rows 4, 2 and 3 give {2, 4}.
    const QModelIndexList rows = Grid->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {focused, focused};
    int top = rows.front().row();
    int bottom = top;
    for (const QModelIndex& index : rows) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
    }
    return {top, bottom};
}

QString TFormResultsBench::cellOf(int row, const QString& heading) const {
    return m_model->cell(row, heading);
}

QString TFormResultsBench::SelectedCell(const QString& heading) const {
    const int row = selectedRow();
    return row < 0 ? QString() : cellOf(row, heading);
}

// Each row's TestID and standard cells are copied into the job here, so the worker writes what the
// grid shows.
void TFormResultsBench::exportTests(int top, int bottom, const std::function<QString(int row)>& pathOf) {
    // The steps are read and the files written on a worker thread with a connection of its own;
    // the overwrite question is still asked here, file by file, as the export reaches it.
    ResultFilesExportJob job;
    // The first path is kept for the status note: the file itself for one test, its folder for
    // several.
    QString firstPath;
    job.databaseFile = m_deps.root.databaseFile();
    job.separator = m_separator;
    for (int row = top; row <= bottom; ++row) {
        ResultFileJob file;
        file.testId = cellOf(row, QStringLiteral("TestID")).toLongLong();
        for (const QString& heading : standardResultHeadings())
            file.cells.insert(heading, cellOf(row, heading));
        file.path = pathOf(row);
        if (row == top)
            firstPath = file.path;
        job.files.push_back(std::move(file));
    }
    // This lambda runs on the worker thread. BlockingQueuedConnection runs the question on this
    // window's thread and makes the worker wait for the answer, which is why capturing replace by
    // reference works.
    job.confirmOverwrite = [this](const QString& path) {
        bool replace = false;
        QMetaObject::invokeMethod(
            this, [&] { replace = m_dialogs.confirmOverwrite(this, path); }, Qt::BlockingQueuedConnection);
        return replace;
    };
    ResultFilesExport exporter(std::move(job));
    exporter.setBetweenFiles(m_exportBetweenPages);
    runExportWithProgress(this, exporter, tr("Exporting the selected test results ..."),
                          ExportProgressUnits::Files);
    // The outcome is read after the progress dialog closes. For example, rows 3 to 7 all written
    // give a note of 5 files in the folder of the first path.
    switch (exporter.outcome()) {
    case ResultFilesExport::Outcome::Written:
        if (top == bottom)
            showWritten(fileWrittenNote(firstPath));
        else
            showWritten(filesWrittenNote(bottom - top + 1, QFileInfo(firstPath).absolutePath()));
        break;
    case ResultFilesExport::Outcome::Cancelled:
        m_deps.messages.inform(this, tr("Export"),
                               tr("The export was cancelled after %1 of %2 files; the files "
                                  "written are whole, the others were not written.")
                                   .arg(exporter.filesDone())
                                   .arg(bottom - top + 1));
        break;
    case ResultFilesExport::Outcome::DatabaseFailed:
        m_deps.messages.databaseError(this, exporter.error());
        break;
    case ResultFilesExport::Outcome::FileFailed:
        m_deps.messages.inform(this, tr("Export"), exporter.error());
        break;
    }
}

// One selected test opens the save dialog with a suggested name, and the focused row is written to
// the chosen path. Several tests open the folder chooser instead, and each file is named from the
// naming choice and the row's ClientID, Client and TestID, plus ".csv". Cancelling either dialog
// writes nothing.
void TFormResultsBench::ButtonExportCSVClick() {
    const int focused = selectedRow();
    if (focused < 0)
        return;
    auto fileNameOf = [this](int row) {
        return exportFileName(m_namingChoice, cellOf(row, QStringLiteral("ClientID")),
                              cellOf(row, QStringLiteral("Client")), cellOf(row, QStringLiteral("TestID")));
    };
    const QString resultsFolder = m_deps.root.testResultsFolder();
    const auto [top, bottom] = selectedRange();
    if (top == bottom) {
        const std::optional<QString> path =
            m_dialogs.chooseSaveFile(this, tr("Export Test Result as CSV"), resultsFolder,
                                     fileNameOf(focused) + QStringLiteral(".csv"));
        if (path)
            exportTests(focused, focused, [&path](int) { return *path; });
        return;
    }
    const std::optional<QString> folder =
        m_dialogs.chooseFolder(this, tr("Select A Folder To Export Selected Test Results:"), resultsFolder);
    if (!folder)
        return;
    exportTests(top, bottom,
                [&](int row) { return QDir(*folder).filePath(fileNameOf(row) + QStringLiteral(".csv")); });
}

// Does nothing until the first statement has run. Unlike the per-test export, the overwrite
// question is asked here, before any work starts. The folder is made because the save dialog may
// start in a folder that does not exist yet.
void TFormResultsBench::ButtonExportTableClick() {
    if (m_model->extraColumns() < 0)
        return;
    // Where every export starts; the operator names the table.
    const std::optional<QString> path =
        m_dialogs.chooseSaveFile(this, tr("Export Table as CSV"), m_deps.root.testResultsFolder(), QString());
    if (!path)
        return;
    if (QFileInfo::exists(*path) && !m_dialogs.confirmOverwrite(this, *path))
        return;
    const QString fileFolder = QFileInfo(*path).absolutePath();
    if (!QDir().mkpath(fileFolder)) {
        m_deps.messages.inform(
            this, tr("Export"),
            tr("Cannot write \"%1\": the folder %2 cannot be created.").arg(*path, fileFolder));
        return;
    }
    // The table as shown, every row of the statement, streamed on a worker thread with a
    // connection of its own: a long history is neither loaded into the grid nor held in memory,
    // the window keeps answering, and other benches save while the file is written.
    TableExportJob job;
    job.databaseFile = m_deps.root.databaseFile();
    job.filter = m_model->filter();
    // The columns in the order the operator sees them (they may have been moved).
    const QHeaderView* header = Grid->horizontalHeader();
    // logicalIndex maps a position on screen to a model column: if column 3 was dragged to the
    // front, columnOrder starts with 3.
    for (int visual = 0; visual < header->count(); ++visual)
        job.columnOrder.push_back(header->logicalIndex(visual));
    job.path = *path;
    job.separator = m_separator;
    // Only a positive size set by tests replaces the job's own page size.
    if (m_exportPageSize > 0)
        job.pageSize = m_exportPageSize;
    TableExport exporter(std::move(job));
    exporter.setBetweenPages(m_exportBetweenPages);
    runExportWithProgress(this, exporter, tr("Exporting the table to \"%1\" ...").arg(*path),
                          ExportProgressUnits::Rows);
    switch (exporter.outcome()) {
    case TableExport::Outcome::Written:
        showWritten(fileWrittenNote(*path));
        break;
    case TableExport::Outcome::Cancelled:
        m_deps.messages.inform(
            this, tr("Export"),
            tr("The export was cancelled after %1 rows; the partly written file was removed and "
               "\"%2\" was not written.")
                .arg(exporter.rowsWritten())
                .arg(*path));
        break;
    case TableExport::Outcome::DatabaseFailed:
        // Nothing half-written stays: the file is dropped with the writer.
        m_deps.messages.databaseError(this, exporter.error());
        break;
    case TableExport::Outcome::FileFailed:
        m_deps.messages.inform(this, tr("Export"), exporter.error());
        break;
    }
}

void TFormResultsBench::showWritten(const QString& text) {
    ExportNote->setNote(text);
}

// Without a selected test the TestID is empty and nothing is emitted.
void TFormResultsBench::ButtonViewDataClick() {
    const QString testId = SelectedCell(QStringLiteral("TestID"));
    if (!testId.isEmpty())
        emit visualAnalysisRequested(testId.toInt());
}

void TFormResultsBench::ButtonProgressClick() {
    const QString clientId = SelectedCell(QStringLiteral("ClientID"));
    // Both ids come from the same selected row.
    if (!clientId.isEmpty())
        emit progressReportRequested(clientId.toInt(), SelectedCell(QStringLiteral("TestID")).toInt());
}

void TFormResultsBench::ButtonTestingResultClick() {
    const QString batchId = SelectedCell(QStringLiteral("BatchID"));
    if (batchId.isEmpty())
        return;
    // toInt gives 0 for a non-numeric BatchID, so this note covers that case as well as 0 or less.
    if (batchId.toInt() <= 0) {
        m_deps.messages.inform(
            nullptr, tr("No BatchID!"),
            tr("The highlighted test result is not part of a testing program. Highlight a test result "
               "whose BatchID is greater than 0 and try again."));
        return;
    }
    emit testingProgramReportRequested(batchId.toInt(), SelectedCell(QStringLiteral("Client")));
}

// Needs a selected test and an engine. For a modified test the stored colours are read into the
// request first, and a database error stops before the engine is touched. After applying, the
// result message is shown and the window is accepted.
void TFormResultsBench::ButtonRepeatClick() {
    const int row = selectedRow();
    if (row < 0 || !m_deps.engine)
        return;
    RepeatRequest request =
        repeatRequestFromRow([this, row](const QString& heading) { return cellOf(row, heading); });
    if (request.modified) {
        QString error;
        const QSqlDatabase db = database(&error);
        if (db.isOpen())
            error = readStoredColours(db, request);
        if (!error.isEmpty()) {
            m_deps.messages.databaseError(this, error);
            return;
        }
    }
    const BenchMessage message = applyRepeat(*m_deps.engine, request);
    m_deps.messages.inform(nullptr, message.caption, message.text);
    // The bench is left ready to run the test.
    accept();
}

void TFormResultsBench::ButtonEditCommentClick() {
    const int row = selectedRow();
    if (row < 0)
        return;
    // The TestID is read before the editor opens, and the editor starts with the stored comment.
    const qint64 testId = cellOf(row, QStringLiteral("TestID")).toLongLong();
    FormEditText->MemoEditText->setPlainText(cellOf(row, QStringLiteral("Comment")));
    FormEditText->exec();
    if (!FormEditText->Saved())
        return;
    QString error;
    const QSqlDatabase db = database(&error);
    if (db.isOpen())
        error = updateTestComment(db, testId, FormEditText->MemoEditText->toPlainText());
    if (!error.isEmpty()) {
        // The stored test and the grid stay as they were.
        m_deps.messages.databaseError(this, error);
        return;
    }
    // The grid is read again so that it shows the saved comment.
    refreshAfterChange();
}

void TFormResultsBench::ButtonEditAdminClick() {
    if (!m_deps.chooseClient)
        return;
    // The chooser opens before the selection is checked; a cancelled choice, an empty id or no
    // selected test all write nothing.
    const std::optional<ClientChoice> choice = m_deps.chooseClient(true);
    const int row = selectedRow();
    if (!choice || choice->id.isEmpty() || row < 0)
        return;
    const qint64 testId = cellOf(row, QStringLiteral("TestID")).toLongLong();
    QString error;
    const QSqlDatabase db = database(&error);
    if (db.isOpen())
        error = updateTestAdministrator(db, testId, choice->id.toLongLong());
    if (!error.isEmpty()) {
        m_deps.messages.databaseError(this, error);
        return;
    }
    // The grid is read again so that it shows the new administrator.
    refreshAfterChange();
}

} // namespace kez
