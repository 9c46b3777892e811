#pragma once
// SIGTERM (logout, shutdown, `kill`) and SIGINT (Ctrl-C in a terminal) close the bench the way
// its close button does: the lights go off, a finished test is stored, the settings are
// written and a linked bench is told. Without this the process would just die.

#include <QObject>

class QSocketNotifier;

namespace kez {

class TerminationSignal : public QObject {
    Q_OBJECT

public:
    // Installs the handlers; one instance per process.
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

signals:
    // Emitted on the user-interface thread, once per signal received.
    void received();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace kez
