#pragma once
// Ending the trainer on a signal (SIGTERM at logout or shutdown, `kill`, Ctrl-C) in whatever
// state it is: a modal box or dialog waiting for an answer would otherwise hold the close for
// ever, since nobody is there to answer it. The trainer closes the way its close button closes
// it (the lights go off, a finished test is stored or kept, the settings are written), with
// every open box closed unanswered and every box it would still show written to the log
// (stderr) instead. If the close itself hangs, a deadline ends the process anyway.

#include "common/message_presenter.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

class QWidget;

namespace kez {

// Shows boxes through `shown` until the trainer begins to end; from then on writes their texts
// to the log, so the close never waits for an answer.
class ShutdownPresenter : public MessagePresenter {
public:
    using Log = std::function<void(const QString&)>;
    ShutdownPresenter(MessagePresenter& shown, Log log) : m_shown(shown), m_log(std::move(log)) {}

    void beginEnding() { m_ending = true; }
    bool ending() const { return m_ending; }

    void inform(QWidget* parent, const QString& caption, const QString& text) override;
    void databaseError(QWidget* parent, const QString& sqliteText) override;
    void error(QWidget* parent, const QString& caption, const QString& text) override;
    // While ending, nobody answers: the last button (the one a closed box counts as).
    int ask(QWidget* parent, const QString& caption, const QString& text,
            const QStringList& buttons) override;

private:
    MessagePresenter& m_shown;
    Log m_log;
    bool m_ending = false;
};

class TrainerShutdown : public QObject {
    Q_OBJECT

public:
    using DeadlineAction = std::function<void()>;
    TrainerShutdown(QWidget& bench, ShutdownPresenter& messages, ShutdownPresenter::Log log,
                    std::chrono::milliseconds deadline, DeadlineAction onDeadline, QObject* parent = nullptr);

    bool ending() const { return m_messages.ending(); }

public slots:
    // Begins the end: from here every box goes to the log, open ones are closed unanswered and
    // the bench is closed. A second call changes nothing.
    void begin();

private:
    void closeModalWindows();

    QPointer<QWidget> m_bench;
    ShutdownPresenter& m_messages;
    ShutdownPresenter::Log m_log;
    std::chrono::milliseconds m_deadline;
    DeadlineAction m_onDeadline;
    // While ending, closes boxes that code opens directly (not through the presenter).
    QTimer m_sweep;
};

} // namespace kez
