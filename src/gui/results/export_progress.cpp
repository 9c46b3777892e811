#include "results/export_progress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <algorithm>
#include <climits>
#include <memory>

namespace kez {

ExportRun runTableExportWithProgress(QWidget* parent, TableExportJob job,
                                     const std::function<void(qint64)>& betweenPages) {
    const QString path = job.path;
    auto exporter = std::make_unique<TableExport>(std::move(job));
    exporter->setBetweenPages(betweenPages);
    QThread thread;
    thread.setObjectName(QStringLiteral("kez table export"));
    exporter->moveToThread(&thread);

    QProgressDialog progress(parent);
    progress.setObjectName(ExportProgressName);
    progress.setWindowTitle(QStringLiteral("导出"));
    progress.setLabelText(QStringLiteral("Exporting the table to \"%1\" ...").arg(path));
    progress.setCancelButtonText(QStringLiteral("Cancel"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setRange(0, 0); // busy until the count is known
    // Cancel only raises the export's flag (from this thread); it stops at the next page.
    TableExport* worker = exporter.get();
    auto cancel = [worker, &progress] {
        worker->cancel();
        progress.setLabelText(QStringLiteral("Cancelling the export ..."));
    };
    // The Cancel button, and Esc or closing the dialog.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, cancel);
    QObject::connect(&progress, &QDialog::rejected, &progress, cancel);
    QObject::connect(worker, &TableExport::progressed, &progress, [&progress](qint64 written, qint64 total) {
        // The dialog counts in int; a history beyond that is shown in proportion.
        const qint64 scale = std::max<qint64>(1, total / INT_MAX + 1);
        progress.setRange(0, int(std::max<qint64>(total, 1) / scale));
        progress.setValue(int(std::min(written, total) / scale));
        if (!progress.wasCanceled())
            progress.setLabelText(QStringLiteral("%1 of %2 rows written").arg(written).arg(total));
    });
    QEventLoop loop;
    QObject::connect(worker, &TableExport::finished, &loop, &QEventLoop::quit);
    QObject::connect(&thread, &QThread::started, worker, &TableExport::run);
    progress.show();
    thread.start();
    loop.exec();
    thread.quit();
    thread.wait();
    progress.hide();
    return {worker->outcome(), worker->error(), worker->rowsWritten()};
}

} // namespace kez
