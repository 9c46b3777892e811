// How the bench's timing stands: a note in the status bar while a timer thread runs without
// real-time priority, and Help > Timing check.

#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "timing/form_timing_check.h"
#include "timing/realtime_priority.h"
#include "timingcheck/timing_check.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace kez {

void TFormTestBench::buildTimingCheck() {
    MenuTimingCheck = MenuHelp->addAction(tr("Timing check"));
    MenuTimingCheck->setObjectName(QStringLiteral("MenuTimingCheck"));
    connect(MenuTimingCheck, &QAction::triggered, this, &TFormTestBench::MenuTimingCheckClick);
    FormTimingCheck = new TFormTimingCheck(station().timingCheckTimers(), this);

    TimingNote = new QLabel(this);
    TimingNote->setObjectName(QStringLiteral("TimingNote"));
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("TimingStatus"));
    bar->setSizeGripEnabled(false);
    bar->addWidget(TimingNote, 1);
    setStatusBar(bar);
    bar->hide();
    // The timer threads ask for their priority on their own; each answer comes queued.
    connect(&station().priorityChain(), &RealtimePriorityChain::outcomeKnown, this,
            [this] { updateTimingNote(); });
    updateTimingNote();
}

void TFormTestBench::updateTimingNote() {
    const std::optional<PriorityOutcome> weakest = station().priorityChain().weakestOutcome();
    const bool normalPriority = weakest && !weakest->realtime();
    // Only with something to say, so the other notes have the bar's room.
    TimingNote->setVisible(normalPriority);
    if (normalPriority) {
        // The manual is what an installed trainer has at hand (Help > User Manual).
        TimingNote->setText(tr("Timers without real-time priority: lights and strike times may be late. "
                               "User manual: \"%1\"")
                                .arg(realtimeHelpChapter()));
        TimingNote->setToolTip(weakest->detail);
    }
    // A note on the other test bench, the count of tests waiting to be stored, or a second
    // bench's test held for the first bench's save may be showing there too.
    const bool testsWait = (WaitingTestsNote && !WaitingTestsNote->isHidden()) ||
                           (HeldTestNote && !HeldTestNote->isHidden()) ||
                           (SavedTestNote && !SavedTestNote->isHidden()) ||
                           (SoundOffNote && !SoundOffNote->isHidden()) ||
                           (NoPanelNote && !NoPanelNote->isHidden());
    statusBar()->setVisible(normalPriority || testsWait || !statusBar()->currentMessage().isEmpty());
}

void TFormTestBench::MenuTimingCheckClick() {
    FormTimingCheck->open();
    FormTimingCheck->startCheck(static_cast<int>(settings().ScanResolution));
}

} // namespace kez
