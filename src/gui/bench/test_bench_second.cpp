// Two benches side by side: the first bench starts a second bench process beside it and leads
// it over a private channel (BenchPairing); the second bench comes up in its reduced form,
// follows the first and closes with it.
//
// The second process is started detached rather than owned by the first: an owned process is
// killed when its owner goes, and the second bench must outlive a closing first bench long
// enough to store a finished test that waited for the first bench's save. Its life is governed
// by the channel instead: the first bench's close (or its loss) makes it close itself.

#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "common/message_presenter.h"
#include "engine/run_engine.h"
#include "pairing/bench_pairing.h"
#include "panel/virtual_panel_view.h"
#include "panel/virtual_panel_window.h"
#include "panel/window_placement.h"
#include "programs/testing_program.h"
#include "settings/constants.h"
#include "sim/virtual_panel.h"
#include "test_bench_program.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace kez {

namespace {

constexpr int SecondBenchWidth = 566;
// A second bench that has not linked by then is taken to have failed to start; a loaded
// machine may need many seconds to bring a process up.
constexpr int SecondBenchStartLimitMs = 30000;
constexpr int PeerNoteMs = 30000;
// How long a linked second bench takes at most to show its window.
constexpr int SecondBenchShownMs = 1500;

// Below 200 pixels a squeezed panel's lights get too small to strike.
constexpr int SmallestPanelSide = 200;

// Moves and sizes a window so that its frame takes `frame`, as far as the window's smallest
// size allows; it never reaches past the screen's bottom or right edge.
void placeFrame(QWidget* window, const QRect& frame, const QRect& available) {
    const QSize frameExtra = window->frameGeometry().size() - window->size();
    window->resize(frame.size() - frameExtra);
    const QSize taken = window->size() + frameExtra;
    window->move(qMin(frame.left(), available.right() + 1 - taken.width()),
                 qMin(frame.top(), available.bottom() + 1 - taken.height()));
}

} // namespace

void TFormTestBench::setUpAsSecondBench() {
    BenchNumber = 2;
    for (QAction* item : {AdminSearch, MenuSecondPanel, mnSettings})
        item->setVisible(false);
    for (QMenu* menu : {MenuProtocol, MenuTest, MenuResults, MenuWorkspace, MenuHelp})
        menu->menuAction()->setVisible(false);
    PanelProtocol->hide();
    PanelModifiers->hide();
    ButtonAdministrator->hide();
    // The first bench beside this one still has its results there.
    m_fullBenchGridPlace = PanelGrid->geometry();
    PanelGrid->move(PanelProtocol->pos());
    centralWidget()->setFixedSize(SecondBenchWidth, ClientHeight);
    PeerLinked = true;
    setWindowTitle(VersionText + tr(" - Test Bench (Slave)"));
}

void TFormTestBench::buildPairing() {
    BenchStation& station = m_deps.station;
    Pairing = new BenchPairing(BenchNumber == 2 ? BenchRole::Second : BenchRole::First, station.engine(),
                               station.saves(), {}, this);
    connect(Pairing, &BenchPairing::linkedChanged, this, &TFormTestBench::followPeerLink);
    connect(Pairing, &BenchPairing::peerLost, this, &TFormTestBench::showPeerNote);
    connect(Pairing, &BenchPairing::firstBenchGone, this, &QWidget::close);
    // The disabled item says why, in its hint and, when its menu opens, in the status bar: a
    // disabled menu item shows no status tip of its own.
    MenuWorkspace->setToolTipsVisible(true);
    connect(MenuSecondPanel, &QAction::enabledChanged, this, &TFormTestBench::updateSecondBenchHint);
    connect(MenuWorkspace, &QMenu::aboutToShow, this, [this] {
        updateSecondBenchHint();
        const QString reason = secondBenchUnavailableReason();
        if (!reason.isEmpty())
            showPeerNote(reason);
    });
    updateSecondBenchHint();
    m_secondBenchStart = new QTimer(this);
    m_secondBenchStart->setObjectName(QStringLiteral("SecondBenchStart"));
    m_secondBenchStart->setSingleShot(true);
    m_secondBenchStart->setInterval(SecondBenchStartLimitMs);
    connect(m_secondBenchStart, &QTimer::timeout, this, [this] {
        if (PeerLinked)
            return;
        lendSecondVirtualPanel(false);
        showPeerNote(tr("The second test bench did not start in time; choose \"%1\" again, or close a second "
                        "bench window that may have stayed open.")
                         .arg(MenuSecondPanel->text()));
    });
}

QString TFormTestBench::secondBenchUnavailableReason() const {
    if (BenchNumber != 1 || MenuSecondPanel->isEnabled())
        return {};
    if (PeerLinked)
        return tr("The slave test bench is already open.");
    if (secondBenchStarting())
        return tr("The slave test bench is starting.");
    if (mnAddVirtualPanel && mnAddVirtualPanel->isVisible())
        return tr("The slave test bench needs a second panel with ID 2: add one with Options > \"%1\".")
            .arg(mnAddVirtualPanel->text());
    return tr("The slave test bench needs a second panel with ID 2: plug it in.");
}

void TFormTestBench::updateSecondBenchHint() {
    const QString reason = secondBenchUnavailableReason();
    const QString hint =
        reason.isEmpty() ? tr("Opens a second test bench beside this one, for the panel with ID 2.") : reason;
    MenuSecondPanel->setToolTip(hint);
    MenuSecondPanel->setStatusTip(hint);
}

bool TFormTestBench::linkToFirstBench(quint32 channelId, QString* error) {
    return Pairing->linkToFirstBench(channelId, error);
}

bool TFormTestBench::secondBenchStarting() const {
    return m_secondBenchStart && m_secondBenchStart->isActive();
}

void TFormTestBench::MenuSecondPanelClick() {
    if (BenchNumber != 1 || PeerLinked || secondBenchStarting())
        return;
    QString error;
    if (!Pairing->openChannel(&error)) {
        m_deps.messages.inform(this, tr("Slave Test Bench"), error);
        return;
    }
    lendSecondVirtualPanel(true);
    const QPoint second = placeForSecondBench();
    const QString place =
        QStringLiteral("%1,%2.%3").arg(second.x()).arg(second.y()).arg(Pairing->channelId());
    const QString program = m_deps.secondBench.program.isEmpty() ? QCoreApplication::applicationFilePath()
                                                                 : m_deps.secondBench.program;
    if (!QProcess::startDetached(program, m_deps.secondBench.arguments + QStringList{place}, QString(),
                                 &m_secondBenchPid)) {
        lendSecondVirtualPanel(false);
        m_deps.messages.inform(
            this, tr("Slave Test Bench"), tr("The second test bench could not be started (%1).").arg(program));
        return;
    }
    MenuSecondPanel->setEnabled(false);
    m_secondBenchStart->start();
}

void TFormTestBench::followPeerLink(bool linked) {
    m_deps.station.setPeerLinked(linked);
    if (BenchNumber != 1)
        return;
    PeerLinked = linked;
    m_secondBenchStart->stop();
    if (linked) {
        showStatusMessage(QString(), 0);
        MenuSecondPanel->setEnabled(false);
        // Also when the second bench took longer than its start limit and got its panel back.
        lendSecondVirtualPanel(true);
        // The second bench's window comes up just after it links, above this bench's Virtual
        // Panel window where that stands over its picture: raised again once it is up (a window
        // manager keeps it above by itself; without one, this does).
        QTimer::singleShot(SecondBenchShownMs, this, [this] {
            if (PeerLinked && FormVirtualPanel && FormVirtualPanel->isVisible())
                FormVirtualPanel->raise();
        });
        // Two benches run no testing program: the one under way ends here, and the operator is
        // told why. The box waits for the next turn of the event loop: the link's own message
        // handling (its acknowledgement) must not wait for the operator.
        if (TestingProgram && TestingProgram->program().abandon())
            QTimer::singleShot(0, this, [this] {
                m_deps.messages.inform(this, tr("Testing Program"),
                                       tr("The slave test bench has connected, so the testing program has "
                                          "ended: no testing program runs while two benches are linked."));
            });
    } else {
        lendSecondVirtualPanel(false);
    }
    // The testing program and protocol modification follow the link at once, not a second
    // later; never during a test, when detection rests.
    if (TimerUSBDetect->isActive())
        TimerUSBDetectTimer();
}

void TFormTestBench::showPeerNote(const QString& text) {
    showStatusMessage(text, PeerNoteMs);
}

std::optional<TwoBenchPlaces> TFormTestBench::twoBenchPlaces() const {
    const QScreen* desktop = screen();
    if (!desktop || !FormVirtualPanel)
        return std::nullopt;
    const QRect frame = frameGeometry();
    const QSize frameExtra = frame.size() - size();
    const QSize clientExtra = size() - centralWidget()->size();
    const QSize first(ClientWidth, ClientHeight);
    const QSize second(SecondBenchWidth, ClientHeight);
    // The panel picture and its legend keep their place on both benches.
    const QPoint client = geometry().topLeft() - frame.topLeft() + centralWidget()->pos();
    const QRect picture = PanelTest->geometry().united(PanelLegend->geometry()).translated(client);
    const QSize panelsExtra = FormVirtualPanel->frameGeometry().size() - FormVirtualPanel->size();
    const QSize panelsSmallest =
        FormVirtualPanel->minimumSizeHint().expandedTo(QSize(SmallestPanelSide, SmallestPanelSide));
    return placeTwoBenches(desktop->availableGeometry(), first + clientExtra + frameExtra,
                           second + clientExtra + frameExtra, picture,
                           FormVirtualPanel->sizeHint() + panelsExtra, panelsSmallest + panelsExtra);
}

QPoint TFormTestBench::placeForSecondBench() {
    const std::optional<TwoBenchPlaces> places = twoBenchPlaces();
    if (!places)
        return frameGeometry().topRight() + QPoint(1, 0);
    m_tiledForSecondBench = true;
    move(places->firstBench.topLeft());
    // This bench's Virtual Panel window, now with panel 1 only.
    if (FormVirtualPanel->isVisible()) {
        FormVirtualPanel->setKeptAbove(places->firstPanels.intersects(places->secondBench));
        placeFrame(FormVirtualPanel, places->firstPanels, screen()->availableGeometry());
    }
    return places->secondBench.topLeft();
}

void TFormTestBench::showAsSecondBench(const QPoint& place) {
    move(place);
    show();
    if (!FormVirtualPanel)
        return;
    FormVirtualPanel->show();
    placeVirtualPanelsClearOfBenches();
}

void TFormTestBench::placeVirtualPanelsClearOfBenches() {
    const QScreen* desktop = screen();
    if (!FormVirtualPanel || !desktop)
        return;
    const QRect frame = frameGeometry();
    // A second bench where its first bench put it: its panel window goes where the two benches'
    // tiling puts it, as the first bench's window did.
    if (BenchNumber == 2) {
        if (const std::optional<TwoBenchPlaces> places = twoBenchPlaces();
            places && places->secondBench.topLeft() == frame.topLeft()) {
            FormVirtualPanel->setKeptAbove(places->secondPanels.intersects(places->firstBench));
            placeFrame(FormVirtualPanel, places->secondPanels, desktop->availableGeometry());
            return;
        }
    }
    const QPoint clientOffset = geometry().topLeft() - frame.topLeft();
    QList<QRect> benches{frame};
    QList<QRect> results{QRect(PanelGrid->mapTo(this, QPoint(0, 0)) + geometry().topLeft(), PanelGrid->size())};
    if (BenchNumber == 2) {
        // The first bench stands at this bench's left, top aligned, in its full width.
        const int firstWidth = ClientWidth + frame.width() - width();
        const QRect first(frame.left() - firstWidth, frame.top(), firstWidth, frame.height());
        benches.append(first);
        results.append(m_fullBenchGridPlace.translated(first.topLeft() + clientOffset + centralWidget()->pos()));
    }
    const QRect available = desktop->availableGeometry();
    placeFrame(FormVirtualPanel,
               placeClearOfBenches(available, FormVirtualPanel->sizeHint(), benches, results, SmallestPanelSide),
               available);
}

void TFormTestBench::lendSecondVirtualPanel(bool lent) {
    for (VirtualPanel* panel : m_deps.station.virtualPanels()) {
        if (panel->config().unitByte != 1)
            continue;
        panel->setPlugged(!lent);
        if (!FormVirtualPanel)
            continue;
        if (!lent) {
            FormVirtualPanel->setKeptAbove(false);
            m_tiledForSecondBench = false;
        }
        for (int i = 0; i < FormVirtualPanel->viewCount(); ++i) {
            if (FormVirtualPanel->view(i)->objectName() == QLatin1String("VirtualPanelView2"))
                FormVirtualPanel->view(i)->parentWidget()->setVisible(!lent);
        }
        // The window's smallest size follows at once, not at the next layout pass.
        FormVirtualPanel->layout()->activate();
        // Both panels back: the Virtual Panel window grows beside the bench, which stays where
        // the operator has it (a test may be under way).
        if (!lent && FormVirtualPanel->isVisible())
            placeVirtualPanelsClearOfBenches();
    }
}

} // namespace kez
