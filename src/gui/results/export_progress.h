#pragma once
// Runs a results export on a worker thread behind a progress dialog ("N of M rows written",
// Cancel). The caller waits in a local event loop, as for a modal dialog: the window keeps
// painting and answering while the files are written, and the operator cannot change the
// filter under a running export.

#include <QDialog>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace kez {

inline const QString ExportProgressName = QStringLiteral("ExportProgress");

// What an export counts in its progress line.
enum class ExportProgressUnits { Rows, Files };

namespace detail {
// The dialog every export shows.
void prepareExportProgress(QProgressDialog& progress, const QString& label);
void showExportProgress(QProgressDialog& progress, qint64 done, qint64 total, ExportProgressUnits units);
QString cancellingExportText();
} // namespace detail

// `Export` is a worker with run(), cancel(), progressed(done, total) and finished(). It is moved
// to a thread of its own for the run and back to this thread afterwards.
template <typename Export>
void runExportWithProgress(QWidget* parent, Export& worker, const QString& label, ExportProgressUnits units) {
    QThread thread;
    thread.setObjectName(QStringLiteral("kez export"));
    worker.moveToThread(&thread);
    QProgressDialog progress(parent);
    detail::prepareExportProgress(progress, label);
    // Cancel only raises the export's flag (from this thread); it stops at the next page.
    auto cancel = [&worker, &progress] {
        worker.cancel();
        progress.setLabelText(detail::cancellingExportText());
    };
    // The Cancel button, and Esc or closing the dialog.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, cancel);
    QObject::connect(&progress, &QDialog::rejected, &progress, cancel);
    QObject::connect(&worker, &Export::progressed, &progress, [&progress, units](qint64 done, qint64 total) {
        detail::showExportProgress(progress, done, total, units);
    });
    QEventLoop loop;
    QObject::connect(&worker, &Export::finished, &loop, &QEventLoop::quit);
    QObject::connect(&thread, &QThread::started, &worker, &Export::run);
    progress.show();
    thread.start();
    loop.exec();
    thread.quit();
    thread.wait();
    progress.hide();
}

} // namespace kez
