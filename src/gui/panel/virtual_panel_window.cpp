#include "panel/virtual_panel_window.h"

#include "panel/virtual_panel_view.h"
#include "sim/virtual_panel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace kez {

namespace {

// The strike hint asks for no room of its own: a window squeezed below its wanted size gives
// its room to the panels, and leaves the hint out (resizeEvent).
class StrikeHintLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return QSize(0, 0); }
};

} // namespace

QString VirtualPanelWindow::strikeHint() {
    return tr("Click a light to strike it; it stays down while the button is held.\n"
              "Two lights at once: right-click (or Ctrl-click) the first to latch it down, then click the "
              "second.\nThe next plain click lets go of the latched lights.\n"
              "Keyboard: arrow keys choose a light, Space strikes it, Enter latches it, Esc lets go.\n"
              "Touch screen: strike with two fingers.");
}

VirtualPanelWindow::VirtualPanelWindow(const std::vector<VirtualPanel*>& panels, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("VirtualPanelWindow"));
    setWindowTitle(tr("Virtual Panel"));
    // Only the bench ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* column = new QVBoxLayout(this);
    hint_ = new StrikeHintLabel(strikeHint(), this);
    hint_->setObjectName(QStringLiteral("LabelStrikeHint"));
    hint_->setWordWrap(true);
    column->addWidget(hint_);
    for (VirtualPanel* panel : panels)
        addPanel(panel);
}

void VirtualPanelWindow::addPanel(VirtualPanel* panel) {
    const int id = 3 - panel->config().unitByte;
    auto* box = new QGroupBox(tr("Panel ID %1 (%2 lights)").arg(id).arg(panel->lightCount()), this);
    auto* inBox = new QVBoxLayout(box);

    auto* view = new VirtualPanelView(*panel, box);
    view->setObjectName(QStringLiteral("VirtualPanelView%1").arg(id));
    view->setToolTip(strikeHint());
    if (orientation_)
        view->setOrientation(orientation_->first, orientation_->second);
    inBox->addWidget(view, 1);
    views_.push_back(view);

    // One above the other: side by side they would make the window wider than a bench's panel
    // picture, which it may have to cover beside two benches on a laptop screen.
    auto* switches = new QVBoxLayout;
    auto* testMode = new QCheckBox(tr("Test mode switch (unit byte 0)"), box);
    testMode->setObjectName(QStringLiteral("CheckBoxTestMode%1").arg(id));
    testMode->setChecked(panel->testMode());
    connect(testMode, &QCheckBox::toggled, this, [panel](bool on) { panel->setTestMode(on); });
    switches->addWidget(testMode);

    auto* plugged = new QCheckBox(tr("Plugged in"), box);
    plugged->setObjectName(QStringLiteral("CheckBoxPlugged%1").arg(id));
    plugged->setChecked(panel->plugged());
    connect(plugged, &QCheckBox::toggled, this, [panel](bool on) { panel->setPlugged(on); });
    switches->addWidget(plugged);
    inBox->addLayout(switches);

    // Above the strike hint, below the panels already there.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->insertWidget(column->count() - 1, box, 1);
}

QSize VirtualPanelWindow::sizeHint() const {
    // The wanted size always has room for the hint, shown or left out for now.
    QSize wanted = QWidget::sizeHint();
    if (hint_->isHidden()) {
        const QMargins margins = layout()->contentsMargins();
        wanted.rheight() +=
            hint_->heightForWidth(wanted.width() - margins.left() - margins.right()) + layout()->spacing();
    }
    return wanted;
}

void VirtualPanelWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    hint_->setVisible(height() >= sizeHint().height());
}

void VirtualPanelWindow::setKeptAbove(bool above) {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == above)
        return;
    const bool shown = isVisible();
    const QRect place = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, above); // hides the window
    setGeometry(place);
    if (shown)
        show();
}

void VirtualPanelWindow::setOrientation(bool landscape32, bool rotate180) {
    orientation_ = std::make_pair(landscape32, rotate180);
    for (VirtualPanelView* view : views_)
        view->setOrientation(landscape32, rotate180);
    if (isVisible())
        fitToContents();
}

void VirtualPanelWindow::setCountIn(int secondsLeft) {
    for (VirtualPanelView* view : views_)
        view->setCountIn(secondsLeft);
}

void VirtualPanelWindow::fitToContents() {
    // Not adjustSize(): it keeps a window to two thirds of the screen, which halves two panels.
    const QScreen* desktop = screen();
    if (!desktop) {
        resize(sizeHint());
        return;
    }
    const QRect available = desktop->availableGeometry();
    const QSize frameExtra = frameGeometry().size() - size();
    resize(sizeHint().boundedTo(available.size() - frameExtra));
    // Never past an edge of the screen.
    QRect frame = frameGeometry();
    frame.moveRight(std::min(frame.right(), available.right()));
    frame.moveBottom(std::min(frame.bottom(), available.bottom()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
    move(frame.topLeft());
}

} // namespace kez
