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
#include "programs/testing_program.h"
#include "settings/constants.h"
#include "sim/virtual_panel.h"
#include "test_bench_program.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace kez {

namespace {

const QString SecondBenchCaptionSuffix = QStringLiteral(" - 测试面板（辅助）");
const QString SecondBenchCaption = QStringLiteral("副控制台");
constexpr int SecondBenchWidth = 566;
// A second bench that has not linked by then is taken to have failed to start; a loaded
// machine may need many seconds to bring a process up.
constexpr int SecondBenchStartLimitMs = 30000;
constexpr int PeerNoteMs = 30000;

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
    PanelGrid->move(PanelProtocol->pos());
    centralWidget()->setFixedSize(SecondBenchWidth, ClientHeight);
    PeerLinked = true;
    setWindowTitle(VersionText + SecondBenchCaptionSuffix);
}

void TFormTestBench::buildPairing() {
    BenchStation& station = m_deps.station;
    Pairing = new BenchPairing(BenchNumber == 2 ? BenchRole::Second : BenchRole::First, station.engine(),
                               station.saves(), {}, this);
    connect(Pairing, &BenchPairing::linkedChanged, this, &TFormTestBench::followPeerLink);
    connect(Pairing, &BenchPairing::peerLost, this, &TFormTestBench::showPeerNote);
    connect(Pairing, &BenchPairing::firstBenchGone, this, &QWidget::close);
    m_secondBenchStart = new QTimer(this);
    m_secondBenchStart->setObjectName(QStringLiteral("SecondBenchStart"));
    m_secondBenchStart->setSingleShot(true);
    m_secondBenchStart->setInterval(SecondBenchStartLimitMs);
    connect(m_secondBenchStart, &QTimer::timeout, this, [this] {
        if (PeerLinked)
            return;
        lendSecondVirtualPanel(false);
        showPeerNote(QStringLiteral("The second test bench did not start in time; choose \"Open Slave Test "
                                    "Bench\" again, or close a second bench window that may have stayed "
                                    "open."));
    });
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
        m_deps.messages.inform(this, SecondBenchCaption, error);
        return;
    }
    // Beside this bench, top aligned; a window partly off the screen's top or left comes back.
    if (x() < 0 || y() < 0)
        move(qMax(0, x()), qMax(0, y()));
    const QRect frame = frameGeometry();
    const QString place =
        QStringLiteral("%1,%2.%3").arg(frame.x() + frame.width()).arg(frame.y()).arg(Pairing->channelId());
    const QString program = m_deps.secondBench.program.isEmpty() ? QCoreApplication::applicationFilePath()
                                                                 : m_deps.secondBench.program;
    lendSecondVirtualPanel(true);
    if (!QProcess::startDetached(program, m_deps.secondBench.arguments + QStringList{place}, QString(),
                                 &m_secondBenchPid)) {
        lendSecondVirtualPanel(false);
        m_deps.messages.inform(
            this, SecondBenchCaption,
            QStringLiteral("The second test bench could not be started (%1).").arg(program));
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
        statusBar()->clearMessage();
        MenuSecondPanel->setEnabled(false);
        // Two benches run no testing program: the one under way ends here.
        if (TestingProgram)
            TestingProgram->program().cancel();
    } else {
        lendSecondVirtualPanel(false);
    }
    // The testing program and protocol modification follow the link at once, not a second later.
    TimerUSBDetectTimer();
}

void TFormTestBench::showPeerNote(const QString& text) {
    statusBar()->show();
    statusBar()->showMessage(text, PeerNoteMs);
}

void TFormTestBench::showAsSecondBench(const QPoint& place) {
    move(place);
    show();
    if (!FormVirtualPanel)
        return;
    // Below the second bench when the screen has room there, else at its right.
    FormVirtualPanel->fitToContents();
    const QRect frame = frameGeometry();
    const QRect desktop = screen() ? screen()->availableGeometry() : QRect();
    QPoint panelPlace(frame.left(), frame.bottom() + 1);
    if (!desktop.isEmpty() && panelPlace.y() + FormVirtualPanel->height() > desktop.bottom())
        panelPlace =
            QPoint(qMin(frame.right() + 1, desktop.right() - FormVirtualPanel->width()), frame.top());
    FormVirtualPanel->move(panelPlace);
    FormVirtualPanel->show();
}

void TFormTestBench::lendSecondVirtualPanel(bool lent) {
    for (VirtualPanel* panel : m_deps.station.virtualPanels()) {
        if (panel->config().unitByte != 1)
            continue;
        panel->setPlugged(!lent);
        if (!FormVirtualPanel)
            continue;
        for (int i = 0; i < FormVirtualPanel->viewCount(); ++i) {
            if (FormVirtualPanel->view(i)->objectName() == QLatin1String("VirtualPanelView2"))
                FormVirtualPanel->view(i)->parentWidget()->setVisible(!lent);
        }
    }
}

} // namespace kez
