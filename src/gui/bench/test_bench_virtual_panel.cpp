// The bench beside its virtual panels: the Virtual Panel window follows the bench's layout, can
// always be brought back (Options > Virtual Panel, F8, a click on the status line; also during a
// test), and stands beside the bench on the screen. And the count-in, shown large over the panel
// picture. And virtual panels plugged in at run time: one on a bench without a light panel, a
// second one for two benches.

#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "engine/bench_model.h"
#include "panel/cusb.h"
#include "panel/virtual_panel_window.h"
#include "panel/window_placement.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace kez {

namespace {

// Runs an action when the widget it watches is clicked.
class ClickAction : public QObject {
public:
    ClickAction(QWidget* watched, std::function<void()> action)
        : QObject(watched), m_action(std::move(action)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_action();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

void TFormTestBench::buildVirtualPanelWindow() {
    LabelCountIn = new QLabel(GroupLightPanel);
    LabelCountIn->setObjectName(QStringLiteral("LabelCountIn"));
    LabelCountIn->setAlignment(Qt::AlignCenter);
    LabelCountIn->setGeometry(GroupLightPanel->rect());
    QFont big = LabelCountIn->font();
    big.setPixelSize(120);
    big.setBold(true);
    LabelCountIn->setFont(big);
    LabelCountIn->setStyleSheet(QStringLiteral("color: rgba(200, 0, 0, 190);"));
    // Strikes on the picture's lights still reach them.
    LabelCountIn->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabelCountIn->hide();

    // On the Options menu beside Mute, which stays enabled while a test runs.
    mnVirtualPanel = MenuOptions->addAction(tr("Virtual Panel"));
    mnVirtualPanel->setObjectName(QStringLiteral("mnVirtualPanel"));
    mnVirtualPanel->setShortcut(QKeySequence(Qt::Key_F8));
    connect(mnVirtualPanel, &QAction::triggered, this, &TFormTestBench::mnVirtualPanelClick);
    // Started on the USB panel link: a virtual panel instead, without a restart (no panel at
    // hand, or the panel was unplugged). The first bench only: a second bench follows its panels.
    mnUseVirtualPanel = MenuOptions->addAction(tr("Use a Virtual Panel"));
    mnUseVirtualPanel->setObjectName(QStringLiteral("mnUseVirtualPanel"));
    mnUseVirtualPanel->setToolTip(
        tr("Plugs in a virtual panel of the type the settings name (a window of lights to strike with the "
           "mouse), for working without a light panel."));
    connect(mnUseVirtualPanel, &QAction::triggered, this, &TFormTestBench::mnUseVirtualPanelClick);
    mnUseVirtualPanel->setVisible(m_deps.station.benchNumber() == 1 &&
                                  m_deps.station.virtualPanels().empty());
    // Two benches on virtual panels without a restart with "--virtual-panel=80,80".
    mnAddVirtualPanel = MenuOptions->addAction(tr("Add Second Virtual Panel"));
    mnAddVirtualPanel->setObjectName(QStringLiteral("mnAddVirtualPanel"));
    mnAddVirtualPanel->setToolTip(
        tr("Plugs in a second virtual panel (ID 2), so that Test Bench > \"%1\" can open a second test "
           "bench.")
            .arg(MenuSecondPanel->text()));
    MenuOptions->setToolTipsVisible(true);
    connect(mnAddVirtualPanel, &QAction::triggered, this, &TFormTestBench::mnAddVirtualPanelClick);

    NoPanelNote = new StatusNote(this);
    NoPanelNote->setObjectName(QStringLiteral("NoPanelNote"));
    statusBar()->addWidget(NoPanelNote, 1);
    NoPanelNote->hide();
    attachVirtualPanelWindow();
}

void TFormTestBench::attachVirtualPanelWindow() {
    const std::vector<VirtualPanel*> panels = m_deps.station.virtualPanels();
    mnVirtualPanel->setVisible(!panels.empty());
    mnAddVirtualPanel->setVisible(m_deps.station.benchNumber() == 1 && panels.size() == 1);
    if (panels.empty() || FormVirtualPanel)
        return;
    FormVirtualPanel = new VirtualPanelWindow(panels, this);
    // The shortcut works whatever the menus' state; a click on the status line works too.
    addAction(mnVirtualPanel);
    PanelUSBStatus->setToolTip(tr("Click to show the Virtual Panel window (F8)"));
    PanelUSBStatus->setCursor(Qt::PointingHandCursor);
    new ClickAction(PanelUSBStatus, [this] { mnVirtualPanelClick(); });
}

void TFormTestBench::showPanelPresence(bool connected) {
    // On virtual panels there is always a panel; on the USB link the note says what to do.
    const bool missing = !connected && m_deps.station.virtualPanels().empty();
    NoPanelNote->setNote(mnUseVirtualPanel->isVisible()
                             ? tr("No light panel found: check its USB cable, or choose Options > \"%1\".")
                                   .arg(mnUseVirtualPanel->text())
                             : tr("No light panel found: check its USB cable."));
    NoPanelNote->setVisible(missing);
    mnUseVirtualPanel->setEnabled(!connected && !m_deps.station.model().snapshot().running);
    updateTimingNote();
}

void TFormTestBench::mnUseVirtualPanelClick() {
    if (m_deps.station.model().snapshot().running)
        return;
    if (!m_deps.station.plugInVirtualPanel())
        return;
    mnUseVirtualPanel->setVisible(false);
    // A second bench started from here builds the same virtual panels.
    useVirtualPanelsForSecondBench();
    attachVirtualPanelWindow();
    followLayoutOnVirtualPanels();
    followTouchBoardAvailability();
    // The panel is found at once, not at the next detection pass a second later.
    if (TimerUSBDetect->isActive())
        TimerUSBDetectTimer();
    showPanelPresence(m_deps.station.usb().connected());
    if (isVisible())
        showWithVirtualPanels();
}

void TFormTestBench::useVirtualPanelsForSecondBench() {
    const QString option = QStringLiteral("--virtual-panel=");
    QStringList& arguments = m_deps.secondBench.arguments;
    arguments.erase(std::remove_if(arguments.begin(), arguments.end(),
                                   [&](const QString& argument) { return argument.startsWith(option); }),
                    arguments.end());
    arguments.prepend(option + m_deps.station.virtualPanelDescription());
}

void TFormTestBench::followLayoutOnVirtualPanels() {
    if (FormVirtualPanel)
        FormVirtualPanel->setOrientation(m_deps.settings.Landscape32 != 0, m_deps.settings.Rotate180 != 0);
}

void TFormTestBench::mnVirtualPanelClick() {
    if (!FormVirtualPanel)
        return;
    if (!m_panelsPlacedAgain) {
        showWithVirtualPanels(); // never placed yet
        return;
    }
    // Back where the operator left it.
    FormVirtualPanel->show();
    FormVirtualPanel->raise();
    FormVirtualPanel->activateWindow();
}

void TFormTestBench::mnAddVirtualPanelClick() {
    VirtualPanel* added = m_deps.station.addSecondVirtualPanel();
    if (!added)
        return;
    mnAddVirtualPanel->setVisible(false);
    // The second bench process builds the same two panels and keeps the second.
    useVirtualPanelsForSecondBench();
    if (FormVirtualPanel) {
        FormVirtualPanel->addPanel(added);
        followLayoutOnVirtualPanels();
        if (FormVirtualPanel->isVisible())
            placeVirtualPanelsClearOfBenches();
    }
    // The menu item follows at once, not at the next detection pass a second later.
    if (TimerUSBDetect->isActive())
        TimerUSBDetectTimer();
    showPeerNote(tr("Virtual panel ID 2 added: Test Bench > \"%1\" opens the second test bench.")
                     .arg(MenuSecondPanel->text()));
}

void TFormTestBench::showWithVirtualPanels() {
    if (!isVisible())
        show();
    if (!FormVirtualPanel)
        return;
    FormVirtualPanel->fitToContents();
    const QScreen* desktop = screen();
    if (!desktop) {
        FormVirtualPanel->show();
        return;
    }
    // The frames are known once a window is on the screen; until then they are the windows.
    const QSize benchFrame = frameGeometry().size();
    const QSize panelFrame =
        FormVirtualPanel->isVisible() ? FormVirtualPanel->frameGeometry().size() : FormVirtualPanel->size();
    const QSize frameExtra = panelFrame - FormVirtualPanel->size();
    const WindowPlaces places = placeBenchAndPanels(desktop->availableGeometry(), benchFrame, panelFrame);
    move(places.bench.topLeft());
    FormVirtualPanel->resize(places.panels.size() - frameExtra);
    FormVirtualPanel->move(places.panels.topLeft());
    FormVirtualPanel->show();
    FormVirtualPanel->raise();
    // A desktop adds its window frames once the windows are up: place them again then, so
    // the frames stay on the screen too.
    if (!m_panelsPlacedAgain) {
        m_panelsPlacedAgain = true;
        // Not once a second bench is on its way: the two benches' tiling has placed them then.
        QTimer::singleShot(300, this, [this] {
            if (!PeerLinked && !secondBenchStarting() && !m_tiledForSecondBench)
                showWithVirtualPanels();
        });
    }
}

void TFormTestBench::showCountIn(const BenchState& state) {
    if (state.countInLeft > 0)
        LabelCountIn->setText(QString::number(state.countInLeft));
    LabelCountIn->setVisible(state.countInLeft > 0);
    if (state.countInLeft > 0)
        LabelCountIn->raise();
    // The Virtual Panel window, where the coach looks for the lights, shows it too.
    if (FormVirtualPanel)
        FormVirtualPanel->setCountIn(state.countInLeft);
}

} // namespace kez
