#pragma once
// Runs the built kezctl (KEZCTL_PATH, set by kez_add_kezctl_test) as the end-to-end tests do:
// its exit code and both outputs, or exit code -1 and "timed out" when it does not finish.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kez::testing {

struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// `root`, when given, is the KEZ_ROOT of the run; otherwise the test's own.
inline Outcome kezctl(const QStringList& args, int timeoutMs = 120000, const QString& root = QString()) {
    QProcess process;
    if (!root.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KEZ_ROOT"), root);
        process.setProcessEnvironment(environment);
    }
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

} // namespace kez::testing
