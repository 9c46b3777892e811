#pragma once
// Runs the built kezctl (KEZCTL_PATH, set by kez_add_kezctl_test) as the end-to-end tests do:
// its exit code and both outputs, or exit code -1 and "timed out" when it does not finish.
// kezctlOnTerminal runs it with stderr on a pseudo-terminal, as an operator at a terminal does.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace kez::testing {

struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline void useRoot(QProcess& process, const QString& root) {
    if (root.isEmpty())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KEZ_ROOT"), root);
    process.setProcessEnvironment(environment);
}

// `root`, when given, is the KEZ_ROOT of the run; otherwise the test's own.
inline Outcome kezctl(const QStringList& args, int timeoutMs = 120000, const QString& root = QString()) {
    QProcess process;
    useRoot(process, root);
    process.start(QStringLiteral(KEZCTL_PATH), args);
    Outcome outcome;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        outcome.err = "timed out";
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

// The same with kezctl's stderr on a pseudo-terminal (stdout stays a pipe): `err` holds what the
// terminal received, its line ends as a terminal sends them ("\r\n").
inline Outcome kezctlOnTerminal(const QStringList& args, int timeoutMs = 120000,
                                const QString& root = QString()) {
    Outcome outcome;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        if (master >= 0)
            ::close(master);
        outcome.err = "no pseudo-terminal";
        return outcome;
    }
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    // Read as the command writes: a full terminal buffer would stop it.
    const auto drain = [&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            outcome.err.append(buffer, n);
    };
    QProcess process;
    useRoot(process, root);
    process.setChildProcessModifier([terminal] { ::dup2(terminal, STDERR_FILENO); });
    process.start(QStringLiteral(KEZCTL_PATH), args);
    ::close(terminal);
    const QDeadlineTimer deadline(timeoutMs);
    bool finished = false;
    while (!(finished = process.waitForFinished(20)) && !deadline.hasExpired() &&
           process.state() != QProcess::NotRunning)
        drain();
    drain();
    ::close(master);
    if (!finished && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        outcome.err = "timed out";
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAllStandardOutput();
    return outcome;
}

} // namespace kez::testing
