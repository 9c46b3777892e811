// How the bench's timing stands: a note in the status bar while a timer thread runs without
// real-time priority, and Help > Timing check.

#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "common/status_note.h"
#include "timing/form_timing_check.h"
#include "timing/realtime_priority.h"
#include "timingcheck/timing_check.h"
#include "touch/stored_touch_board_tests.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

namespace kez {

namespace {

constexpr int TouchBoardTestsShown = 10;

// Long enough to be read after the window that did the writing has closed.
constexpr int ConfirmationMs = 30000;

} // namespace

void TFormTestBench::buildTimingCheck() {
    MenuTimingCheck = MenuHelp->addAction(tr("Timing check"));
    MenuTimingCheck->setObjectName(QStringLiteral("MenuTimingCheck"));
    connect(MenuTimingCheck, &QAction::triggered, this, &TFormTestBench::MenuTimingCheckClick);
    FormTimingCheck = new TFormTimingCheck(station().timingCheckTimers(), this);

    TimingNote = new StatusNote(this);
    TimingNote->setObjectName(QStringLiteral("TimingNote"));
    StatusMessage = new StatusNote(this);
    StatusMessage->setObjectName(QStringLiteral("StatusMessage"));
    auto* bar = new NotesStatusBar(this);
    bar->setObjectName(QStringLiteral("TimingStatus"));
    bar->setSizeGripEnabled(false);
    bar->addWidget(TimingNote, 1);
    bar->addWidget(StatusMessage, 1);
    StatusMessage->hide();
    m_statusMessageEnd = new QTimer(this);
    m_statusMessageEnd->setSingleShot(true);
    connect(m_statusMessageEnd, &QTimer::timeout, this, [this] { showStatusMessage(QString(), 0); });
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
    if (normalPriority)
        // The manual is what an installed trainer has at hand (Help > User Manual).
        TimingNote->setNote(tr("Timers without real-time priority: lights and strike times may be late. "
                               "User manual: \"%1\"")
                                .arg(realtimeHelpChapter()),
                            weakest->detail);
    // A passing message takes the timing note's place while it shows.
    TimingNote->setVisible(StatusMessage->isHidden());
    // A note on the other test bench, the count of tests waiting to be stored, or a second
    // bench's test held for the first bench's save may be showing there too.
    const bool testsWait =
        (WaitingTestsNote && !WaitingTestsNote->isHidden()) || (HeldTestNote && !HeldTestNote->isHidden()) ||
        (SavedTestNote && !SavedTestNote->isHidden()) || (SoundOffNote && !SoundOffNote->isHidden()) ||
        (NoPanelNote && !NoPanelNote->isHidden());
    statusBar()->setVisible(normalPriority || testsWait || !StatusMessage->isHidden());
}

void TFormTestBench::showStatusMessage(const QString& text, int timeoutMs) {
    StatusMessage->setNote(text);
    StatusMessage->setVisible(!text.isEmpty());
    if (timeoutMs > 0 && !text.isEmpty())
        m_statusMessageEnd->start(timeoutMs);
    else
        m_statusMessageEnd->stop();
    updateTimingNote();
}

void TFormTestBench::showConfirmation(const QString& text) {
    showStatusMessage(text, ConfirmationMs);
}

QString TFormTestBench::statusMessage() const {
    return StatusMessage->isHidden() ? QString() : StatusMessage->note();
}

bool TFormTestBench::event(QEvent* event) {
    // A menu item's hint goes where every passing message goes, never cut inside a word (the
    // main window would write it over the status bar's own notes).
    if (event->type() == QEvent::StatusTip) {
        if (StatusMessage)
            showStatusMessage(static_cast<QStatusTipEvent*>(event)->tip(), 0);
        return true;
    }
    return QMainWindow::event(event);
}

void TFormTestBench::MenuTimingCheckClick() {
    // The touch board's tests beside the check; a database that cannot be read shows none.
    FormTimingCheck->showTouchBoardTests(
        readStoredTouchBoardTests(database(), TouchBoardTestsShown, nullptr));
    FormTimingCheck->open();
    FormTimingCheck->startCheck(static_cast<int>(settings().ScanResolution));
}

} // namespace kez
