#pragma once
// Runs a long job of a window (an export, a printout) on a worker thread behind a progress
// dialog ("N of M ...", Cancel). The caller waits in a local event loop, as for a modal dialog:
// the window keeps painting and answering while the job runs, and the operator cannot change
// what the job works on underneath it.

#include <QDialog>
#include <QEventLoop>
#include <QProgressDialog>
#include <QString>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <functional>

namespace kez {

// What the dialog says; the texts come translated from the window that runs the job.
struct WorkProgressTexts {
    QString objectName; // the dialog's, for the window's tests
    QString title;
    QString label; // until the first count comes
    QString cancelButton;
    QString cancelling; // after Cancel, until the job has stopped
    // The count: a whole sentence, since the word order differs between languages.
    std::function<QString(qint64 done, qint64 total)> count;
};

namespace detail {

inline void prepareWorkProgress(QProgressDialog& progress, const WorkProgressTexts& texts) {
    progress.setObjectName(texts.objectName);
    progress.setWindowTitle(texts.title);
    progress.setLabelText(texts.label);
    progress.setCancelButtonText(texts.cancelButton);
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setRange(0, 0); // busy until the count is known
}

inline void showWorkProgress(QProgressDialog& progress, qint64 done, qint64 total,
                             const WorkProgressTexts& texts) {
    // The dialog counts in int; a larger job is shown in proportion.
    const qint64 scale = std::max<qint64>(1, total / INT_MAX + 1);
    progress.setRange(0, int(std::max<qint64>(total, 1) / scale));
    progress.setValue(int(std::min(done, total) / scale));
    if (!progress.wasCanceled())
        progress.setLabelText(texts.count(done, total));
}

} // namespace detail

// `Work` is a worker with run(), cancel() (callable from any thread), progressed(done, total)
// and finished(). It is moved to a thread of its own for the run and back to this thread
// afterwards.
template <typename Work> void runWithProgress(QWidget* parent, Work& worker, const WorkProgressTexts& texts) {
    QThread thread;
    thread.setObjectName(QStringLiteral("kez ") + texts.objectName);
    worker.moveToThread(&thread);
    QProgressDialog progress(parent);
    detail::prepareWorkProgress(progress, texts);
    // Cancel only raises the job's flag (from this thread); the job stops where it can.
    auto cancel = [&worker, &progress, &texts] {
        worker.cancel();
        progress.setLabelText(texts.cancelling);
    };
    // The Cancel button, and Esc or closing the dialog.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, cancel);
    QObject::connect(&progress, &QDialog::rejected, &progress, cancel);
    QObject::connect(&worker, &Work::progressed, &progress, [&progress, &texts](qint64 done, qint64 total) {
        detail::showWorkProgress(progress, done, total, texts);
    });
    QEventLoop loop;
    QObject::connect(&worker, &Work::finished, &loop, &QEventLoop::quit);
    QObject::connect(&thread, &QThread::started, &worker, &Work::run);
    // Back to the caller's thread when the job is done, from the job's own thread (only the
    // thread an object lives in may move it).
    QThread* const caller = QThread::currentThread();
    QObject::connect(
        &worker, &Work::finished, &worker, [&worker, caller] { worker.moveToThread(caller); },
        Qt::DirectConnection);
    progress.show();
    thread.start();
    loop.exec();
    thread.quit();
    thread.wait();
    progress.hide();
}

} // namespace kez
