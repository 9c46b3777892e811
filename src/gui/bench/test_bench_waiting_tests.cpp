// How many finished tests wait to be stored (the database server away, a locked database file):
// in the status bar for as long as any waits, so the operator knows without the failure's message
// box, which is shown only once per failed save. And, on a second bench, that its finished test
// waits for the first bench's test of the same run to be stored first.

#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "engine/save_coordinator.h"
#include "keeping/unsaved_tests.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>

namespace kez {

void TFormTestBench::buildWaitingTestsNote() {
    WaitingTestsNote = new QLabel(this);
    WaitingTestsNote->setObjectName(QStringLiteral("WaitingTestsNote"));
    // Permanent: the timed notes on the other test bench do not hide it.
    statusBar()->addPermanentWidget(WaitingTestsNote);
    WaitingTestsNote->hide();
    connect(&m_deps.station.saves(), &SaveCoordinator::unsavedCountChanged, this,
            &TFormTestBench::showWaitingTests);
    showWaitingTests(m_deps.station.saves().unsavedCount());

    HeldTestNote = new QLabel(tr("Test finished; stored after the first bench's test of this run"), this);
    HeldTestNote->setObjectName(QStringLiteral("HeldTestNote"));
    HeldTestNote->setToolTip(
        tr("This test goes into the database right after the first bench's test of this run; also when the first "
           "bench stops its test or starts the next run."));
    statusBar()->addPermanentWidget(HeldTestNote);
    HeldTestNote->hide();
    connect(&m_deps.station.saves(), &SaveCoordinator::waitingForPeerChanged, this,
            &TFormTestBench::showHeldTest);
}

void TFormTestBench::showHeldTest(bool held) {
    HeldTestNote->setVisible(held);
    updateTimingNote();
}

void TFormTestBench::showWaitingTests(int count) {
    WaitingTestsNote->setText(tr("Tests waiting to be stored: %1").arg(count));
    WaitingTestsNote->setToolTip(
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
