// How many finished tests wait to be stored (the database server away, a locked database file):
// in the status bar for as long as any waits, so the operator knows without the failure's message
// box, which is shown only once per failed save. And, on a second bench, that its finished test
// waits for the first bench's test of the same run to be stored first. And, after each stored
// test, which test went in for whom, so the coach sees the save happened without opening Results.
// And that the cues are silent for want of a sound device.

#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "common/status_note.h"
#include "data/unix_time.h"
#include "engine/save_coordinator.h"
#include "keeping/unsaved_tests.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace kez {

void TFormTestBench::buildWaitingTestsNote() {
    SavedTestNote = new StatusNote(this);
    SavedTestNote->setObjectName(QStringLiteral("SavedTestNote"));
    statusBar()->addPermanentWidget(SavedTestNote);
    SavedTestNote->hide();
    connect(&m_deps.station.saves(), &SaveCoordinator::testSaved, this, &TFormTestBench::showSavedTest);
    // A later save that fails must not leave the earlier confirmation standing as if it were this one.
    connect(&m_deps.station.saves(), &SaveCoordinator::saveFailed, this, [this] {
        SavedTestNote->hide();
        updateTimingNote();
    });

    // Short, so a status message beside it keeps its room; the hint says why.
    SoundOffNote = new StatusNote(this);
    SoundOffNote->setNote(tr("Sound off"));
    SoundOffNote->setObjectName(QStringLiteral("SoundOffNote"));
    statusBar()->addPermanentWidget(SoundOffNote);
    SoundOffNote->hide();

    WaitingTestsNote = new StatusNote(this);
    WaitingTestsNote->setObjectName(QStringLiteral("WaitingTestsNote"));
    // Permanent: the timed notes on the other test bench do not hide it.
    statusBar()->addPermanentWidget(WaitingTestsNote);
    WaitingTestsNote->hide();
    connect(&m_deps.station.saves(), &SaveCoordinator::unsavedCountChanged, this,
            &TFormTestBench::showWaitingTests);
    showWaitingTests(m_deps.station.saves().unsavedCount());

    HeldTestNote = new StatusNote(this);
    HeldTestNote->setObjectName(QStringLiteral("HeldTestNote"));
    HeldTestNote->setNote(tr("Test finished; stored after the first bench's test of this run"),
                          tr("This test goes into the database right after the first bench's test of this "
                             "run; also when the first bench stops its test or starts the next run."));
    statusBar()->addPermanentWidget(HeldTestNote);
    HeldTestNote->hide();
    connect(&m_deps.station.saves(), &SaveCoordinator::waitingForPeerChanged, this,
            &TFormTestBench::showHeldTest);
}

void TFormTestBench::showSavedTest(int testId, const CompletedTest& test) {
    // A waiting test stored later may belong to a client no longer on the bench: then its id.
    const QString client = EditUID->text() == test.clientId && !EditName->text().trimmed().isEmpty()
                               ? EditName->text().trimmed()
                               : test.clientId;
    SavedTestNote->setNote(
        tr("Test %1 saved for %2 at %3")
            .arg(testId)
            .arg(client, FromUnixSeconds(test.endedSeconds).toString(QStringLiteral("HH:mm"))));
    SavedTestNote->show();
    updateTimingNote();
}

void TFormTestBench::updateSoundOffNote() {
    SoundOffNote->setNote(tr("Sound off"), m_soundMessage);
    SoundOffNote->setVisible(!m_soundMessage.isEmpty() && !mnMuteSounds->isChecked());
    updateTimingNote();
}

void TFormTestBench::showHeldTest(bool held) {
    HeldTestNote->setVisible(held);
    updateTimingNote();
}

void TFormTestBench::showWaitingTests(int count) {
    WaitingTestsNote->setNote(
        tr("Tests waiting to be stored: %1").arg(count),
        tr("%1 finished tests are not in the database yet (the database server cannot be reached, or the "
           "database file is locked). They are kept in %2; while no test runs, storing them is tried again "
           "every %3 seconds, and each is deleted there once stored.")
            .arg(count)
            .arg(QDir::toNativeSeparators(unsavedTestsFolder(m_deps.root) + QLatin1Char('/')))
            .arg(WaitingTestsRetryMs / 1000));
    WaitingTestsNote->setVisible(count > 0);
    // The status bar shows while any of its notes does.
    updateTimingNote();
}

} // namespace kez
