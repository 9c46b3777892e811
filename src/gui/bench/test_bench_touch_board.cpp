// The bench beside its touch board: Options > Touch Board (and `kez --touch-board[=SCREEN]`) shows
// this bench's virtual panel full-screen on a touch screen, standing in for the panel as the
// virtual panel does. While it is shown the engine times strikes by the touches' own times and
// takes the display delay off each reaction time; a test run on it says its stray touches in the
// status bar.

#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "common/message_presenter.h"
#include "engine/run_engine.h"
#include "engine/save_coordinator.h"
#include "panel/touch_board_window.h"
#include "sim/virtual_panel.h"
#include "touch/board_screen_choice.h"
#include "touch/touch_board_session.h"
#include "touch/touch_board_settings.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace kez {

// Adds the checkable Options > Touch Board item, sets whether it can be used, and has each
// completed test reported through showTouchBoardRecord.
void TFormTestBench::buildTouchBoard() {
    mnTouchBoard = MenuOptions->addAction(tr("Touch Board"));
    mnTouchBoard->setObjectName(QStringLiteral("mnTouchBoard"));
    mnTouchBoard->setCheckable(true);
    connect(mnTouchBoard, &QAction::triggered, this, &TFormTestBench::mnTouchBoardClick);
    followTouchBoardAvailability();
    connect(&m_deps.station.engine(), &RunEngine::testCompleted, this, &TFormTestBench::showTouchBoardRecord);
}

// The board needs this bench's own virtual panel. Without one the item is disabled, and its
// tooltip says how to get one; showTouchBoard shows that same tooltip when it refuses.
void TFormTestBench::followTouchBoardAvailability() {
    const bool available = m_deps.station.ownVirtualPanel() != nullptr;
    mnTouchBoard->setEnabled(available);
    if (available)
        mnTouchBoard->setToolTip(QString());
    else if (mnUseVirtualPanel->isVisible())
        mnTouchBoard->setToolTip(tr("The touch board stands in for the light panel: choose Options > \"%1\" "
                                    "first, or start the trainer with kez --touch-board.")
                                     .arg(mnUseVirtualPanel->text()));
    else
        mnTouchBoard->setToolTip(tr("The touch board stands in for the light panel: start the trainer with "
                                    "kez --touch-board to use a touch screen as the board."));
}

// The item toggles: a visible board is left, otherwise the board is shown on the screen remembered
// from an earlier call.
void TFormTestBench::mnTouchBoardClick() {
    if (FormTouchBoard && FormTouchBoard->isVisible())
        leaveTouchBoard();
    else
        showTouchBoard();
}

// Returns false with a message when there is no panel, no matching screen, or the window cannot
// show. The check mark is then reset to whether the board is still visible, because a checkable
// action has already flipped it on the click.
bool TFormTestBench::showTouchBoard(const QString& screen) {
    VirtualPanel* panel = m_deps.station.ownVirtualPanel();
    const QString title = tr("Touch Board");
    // A screen given here is remembered, so later menu clicks, which pass none, pick it ahead of
    // the screen named in the touch board settings.
    if (!screen.isEmpty())
        m_touchBoardScreen = screen;
    auto refuse = [&](const QString& why) {
        mnTouchBoard->setChecked(FormTouchBoard && FormTouchBoard->isVisible());
        m_deps.messages.inform(this, title, why);
        return false;
    };
    if (!panel)
        return refuse(mnTouchBoard->toolTip());
    const TouchBoardSettings settings = loadTouchBoardSettings(m_deps.root);
    QStringList names;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* each : screens)
        names << each->name();
    QString why;
    // Picks among the current screens' names by the remembered or configured screen, given this
    // bench's number; a negative index means none fits, and why then holds the reason.
    const int index = boardScreenIndex(
        names, m_touchBoardScreen.isEmpty() ? settings.screen : m_touchBoardScreen, BenchNumber, &why);
    if (index < 0)
        return refuse(why);
    // The window is made once and kept. Its left signal runs the same leaveTouchBoard as the menu
    // item, so both ways out reset the engine and the check mark.
    if (!FormTouchBoard) {
        FormTouchBoard =
            new TouchBoardWindow(*panel, m_deps.station.touchBoard(), m_deps.station.clock(), this);
        connect(FormTouchBoard, &TouchBoardWindow::left, this, &TFormTestBench::leaveTouchBoard);
    }
    why = FormTouchBoard->showOn(screens[index], settings, m_deps.settings.Landscape32 != 0,
                                 m_deps.settings.Rotate180 != 0);
    if (!why.isEmpty())
        return refuse(why);
    // The delay is set before the engine is given the board, so the first test timed by touches
    // already has it.
    m_deps.station.touchBoard().setDisplayDelayMs(settings.displayDelayMs);
    m_deps.station.engine().setTouchBoard(&m_deps.station.touchBoard());
    mnTouchBoard->setChecked(true);
    // Screens are counted from 1 for the operator: index 0 shows as screen 1.
    showPeerNote(
        tr("Touch board on screen %1 (%2): Esc, or a finger held two seconds in a corner, leaves it.")
            .arg(index + 1)
            .arg(names[index]));
    return true;
}

void TFormTestBench::leaveTouchBoard() {
    // A test under way keeps the board's timing to its end; the next test runs without it.
    m_deps.station.engine().setTouchBoard(nullptr);
    if (FormTouchBoard && FormTouchBoard->isVisible())
        FormTouchBoard->hide();
    mnTouchBoard->setChecked(false);
}

// Runs after Apply between tests. The display delay is always reloaded, but the window is laid out
// again only while it shows, on the screen it already has. If it can no longer show there, the
// board is left and the reason is shown.
void TFormTestBench::followSettingsOnTouchBoard() {
    const TouchBoardSettings settings = loadTouchBoardSettings(m_deps.root);
    m_deps.station.touchBoard().setDisplayDelayMs(settings.displayDelayMs);
    if (!FormTouchBoard || !FormTouchBoard->isVisible())
        return;
    const QString why = FormTouchBoard->showOn(
        FormTouchBoard->screen(), settings, m_deps.settings.Landscape32 != 0, m_deps.settings.Rotate180 != 0);
    if (why.isEmpty())
        return;
    leaveTouchBoard();
    m_deps.messages.inform(this, tr("Touch Board"), why);
}

// Only a test the engine timed with the board carries touch data. The median and p99 light lags
// show with one decimal, so 12.34 ms shows as 12.3.
void TFormTestBench::showTouchBoardRecord(const CompletedTest& test) {
    if (!test.touchBoard)
        return;
    showPeerNote(
        tr("Touch board: stray touches in this test: %1; step start to light on %2 ms (median), %3 ms "
           "(p99).")
            .arg(test.touchBoard->strayTouches)
            .arg(test.touchBoard->lightLagMs.median, 0, 'f', 1)
            .arg(test.touchBoard->lightLagMs.p99, 0, 'f', 1));
}

} // namespace kez
