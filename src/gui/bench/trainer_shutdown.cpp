/*
 * Routes message boxes to a log once the trainer begins to end, and drives that ending.
 * ShutdownPresenter forwards each box to the shown presenter until beginEnding sets its flag, and
 * TrainerShutdown reads the same flag through ending(). begin sets the flag first and may arm a
 * detached deadline thread. It then closes any modal window now and every 100 ms after, and
 * finally queues the bench's close. Because the flag is set first, a box raised while windows are
 * being closed goes to the log instead of blocking again.
 */
#include "bench/trainer_shutdown.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSet>
#include <QWidget>
#include <thread>

namespace kez {

namespace {

QString boxText(const QString& caption, const QString& text) {
    // simplified() collapses line breaks and runs of spaces, so each box becomes one log line of
    // the form caption, colon, text.
    return QStringLiteral("%1: %2").arg(caption, text.simplified());
}

} // namespace

void ShutdownPresenter::inform(QWidget* parent, const QString& caption, const QString& text) {
    if (m_ending)
        m_log(boxText(caption, text));
    else
        m_shown.inform(parent, caption, text);
}

void ShutdownPresenter::databaseError(QWidget* parent, const QString& sqliteText) {
    if (m_ending)
        m_log(boxText(QStringLiteral("Database error"), sqliteText));
    else
        m_shown.databaseError(parent, sqliteText);
}

void ShutdownPresenter::error(QWidget* parent, const QString& caption, const QString& text) {
    if (m_ending)
        m_log(boxText(caption, text));
    else
        m_shown.error(parent, caption, text);
}

int ShutdownPresenter::ask(QWidget* parent, const QString& caption, const QString& text,
                           const QStringList& buttons) {
    if (!m_ending)
        return m_shown.ask(parent, caption, text, buttons);
    m_log(boxText(caption, text));
    // Returns the last index, for example 2 for three buttons; an empty list gives -1.
    return int(buttons.size()) - 1;
}

TrainerShutdown::TrainerShutdown(QWidget& bench, ShutdownPresenter& messages, ShutdownPresenter::Log log,
                                 std::chrono::milliseconds deadline, DeadlineAction onDeadline,
                                 QObject* parent)
    : QObject(parent), m_bench(&bench), m_messages(messages), m_log(std::move(log)), m_deadline(deadline),
      m_onDeadline(std::move(onDeadline)) {
    m_sweep.setInterval(100);
    connect(&m_sweep, &QTimer::timeout, this, &TrainerShutdown::closeModalWindows);
}

void TrainerShutdown::begin() {
    // Repeat calls stop here, since the flag is set just below.
    if (m_messages.ending())
        return;
    m_messages.beginEnding();
    // Its own thread, so a close stuck in this thread (a database that does not answer) still
    // ends. The process normally ends long before; the thread then ends with it.
    if (m_onDeadline)
        std::thread([deadline = m_deadline, action = m_onDeadline] {
            std::this_thread::sleep_for(deadline);
            action();
        }).detach();
    // This closes the windows already open; the timer catches those opened later.
    closeModalWindows();
    m_sweep.start();
    // Queued: the boxes' own event loops unwind first, then the bench closes as its close
    // button closes it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_bench)
                m_bench->close();
        },
        Qt::QueuedConnection);
}

void TrainerShutdown::closeModalWindows() {
    QSet<QWidget*> closed;
    // Closing one modal window can bring up another, so the loop runs until no modal widget is
    // active.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        // A window still active after being closed would make the loop spin; once seen twice, the
        // sweep stops and tries again on the next tick.
        if (closed.contains(modal))
            break;
        closed.insert(modal);
        if (const auto* box = qobject_cast<QMessageBox*>(modal))
            m_log(boxText(box->windowTitle(), box->text() + QLatin1Char(' ') + box->informativeText()));
        else
            m_log(QStringLiteral("the window \"%1\" was closed without an answer").arg(modal->windowTitle()));
        // reject() ends a dialog's exec() with a rejected result; other modal widgets get a plain
        // close.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

} // namespace kez
