#include "save_coordinator.h"

#include "data/unix_time.h"

#include <QStringList>
#include <QTimer>

namespace kez {

SaveCoordinator::SaveCoordinator(SaveFunction save, int benchNumber, QObject* parent)
    : QObject(parent), m_save(std::move(save)),
      m_wallClock([] { return static_cast<qint64>(ToUnixSeconds(QDateTime::currentDateTime())); }),
      m_benchNumber(benchNumber) {}

void SaveCoordinator::requestSave(const CompletedTest& finished) {
    // The test ended now, however long its save (a retry, a second bench waiting) takes.
    CompletedTest test = finished;
    if (test.endedSeconds == 0)
        test.endedSeconds = m_wallClock();
    if (m_benchNumber == 2) {
        // A test still held (no Run or Stop of the first bench came since it ended: a bench
        // that runs on its own) has nothing left to wait for: it goes in now, so the new one
        // never replaces (and loses) it.
        if (m_armed)
            storeWaitingTest();
        setArmed(test);
        commitIfPeerSaved();
        return;
    }
    saveNow(test);
}

void SaveCoordinator::peerSaved(int value) {
    m_peerSaved = value;
    commitIfPeerSaved();
}

void SaveCoordinator::firstBenchRunStarts() {
    ++m_firstBenchRuns;
    m_peerSaved = 0;
    releaseHeldTest();
}

void SaveCoordinator::firstBenchStopped() {
    releaseHeldTest();
}

void SaveCoordinator::releaseHeldTest() {
    if (!m_armed)
        return;
    m_unsaved.push_back(std::move(*m_armed));
    setArmed(std::nullopt);
    QTimer::singleShot(0, this, [this] { retryUnsaved(); });
}

void SaveCoordinator::storeWaitingTest() {
    if (!m_armed)
        return;
    m_peerSaved = 1;
    commitIfPeerSaved();
}

void SaveCoordinator::commitIfPeerSaved() {
    if (!m_armed || m_peerSaved != 1)
        return;
    const CompletedTest test = std::move(*m_armed);
    setArmed(std::nullopt);
    m_peerSaved = 0;
    saveNow(test);
}

void SaveCoordinator::setArmed(std::optional<CompletedTest> test) {
    const bool wasWaiting = m_armed.has_value();
    m_armed = std::move(test);
    if (wasWaiting != m_armed.has_value())
        emit waitingForPeerChanged(m_armed.has_value());
}

void SaveCoordinator::saveNow(const CompletedTest& test) {
    // Behind any test whose save failed earlier, so the stored order is the order they were run in.
    m_unsaved.push_back(test);
    retryUnsaved();
}

bool SaveCoordinator::retryUnsaved(bool closing) {
    QString error;
    if (storeWaiting(&error))
        return true;
    announceFailure(error, closing);
    return false;
}

bool SaveCoordinator::retryUnsavedQuietly() {
    QString error;
    return storeWaiting(&error);
}

bool SaveCoordinator::storeWaiting(QString* error) {
    QStringList setAside;
    bool stored = true;
    while (!m_unsaved.empty()) {
        const SaveOutcome outcome = store(m_unsaved.front());
        if (outcome.setAside) {
            // The database refuses this test whatever is tried; it waits in its file for the
            // operator, and the tests behind it go on.
            setAside << outcome.error;
        } else if (!outcome.saved) {
            *error = outcome.error;
            m_notKept = 0;
            if (m_keepUnsaved)
                for (const CompletedTest& waiting : m_unsaved)
                    m_notKept += m_keepUnsaved(waiting) ? 0 : 1;
            stored = false;
            break;
        }
        m_unsaved.erase(m_unsaved.begin());
    }
    reportUnsavedCount();
    // Told once the queue is settled, so that a window showing the message finds it so.
    for (const QString& reason : setAside)
        emit saveFailed(BenchMessage{tr("The test was not saved; nothing was written to the database.") +
                                         QLatin1Char('\n') + reason,
                                     tr("Saving The Test Failed")});
    return stored;
}

void SaveCoordinator::reportUnsavedCount() {
    // Only settled counts: a new test is queued behind the waiting ones just before its first try.
    if (unsavedCount() == m_reportedUnsaved)
        return;
    m_reportedUnsaved = unsavedCount();
    emit unsavedCountChanged(m_reportedUnsaved);
}

SaveOutcome SaveCoordinator::store(const CompletedTest& test) {
    SaveOutcome outcome = m_save(test);
    if (!outcome.saved)
        return outcome;
    emit testSaved(outcome.testId, test);
    if (m_benchNumber == 1)
        emit peerCommand(8, 1);
    return outcome;
}

void SaveCoordinator::announceFailure(const QString& error, bool closing) {
    // With a keeper the waiting tests are in files, stored at the next start; without one, or
    // when the disk would not take their files, closing loses them.
    const int waiting = static_cast<int>(m_unsaved.size());
    QString kept;
    if (!closing) {
        kept = tr("The unsaved tests (%1) are kept; storing them is tried again at the next save or when the "
                  "program closes.")
                   .arg(waiting);
    } else if (!m_keepUnsaved) {
        kept = tr("When the program closes, %1 unsaved tests will be lost.").arg(waiting);
    } else {
        QStringList parts;
        if (waiting > m_notKept)
            parts << tr("When the program closes, %1 unsaved tests stay in files; storing them is tried again "
                        "at the next start.")
                         .arg(waiting - m_notKept);
        if (m_notKept > 0)
            parts << tr("When the program closes, %1 unsaved tests will be lost: they could not be written to "
                        "files either.")
                         .arg(m_notKept);
        kept = parts.join(QLatin1Char('\n'));
    }
    emit saveFailed(BenchMessage{tr("The test was not saved; nothing was written to the database.") +
                                     QLatin1Char('\n') + error + QLatin1Char('\n') + kept,
                                 tr("Saving The Test Failed")});
}

} // namespace kez
