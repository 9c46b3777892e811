#include "virtual_panel_view.h"

#include "sim/virtual_panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace kez {

namespace {
constexpr int Cell = 34;
constexpr int Margin = 8;
constexpr int Diameter = 26;
} // namespace

VirtualPanelView::VirtualPanelView(VirtualPanel& panel, QWidget* parent) : QWidget(parent), panel_(panel) {
    // The panel changes on the engine's threads: repaint on ours.
    connect(&panel_, &VirtualPanel::changed, this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    setMouseTracking(false);
}

int VirtualPanelView::columns() const {
    return panel_.lightCount() / 8;
}

QSize VirtualPanelView::sizeHint() const {
    return {2 * Margin + columns() * Cell, 2 * Margin + 8 * Cell};
}

QRect VirtualPanelView::lightRect(int channel) const {
    if (channel < 0 || channel >= panel_.lightCount())
        return {};
    const int column = channel / 8;
    const int row = 7 - channel % 8;
    const int offset = (Cell - Diameter) / 2;
    return {Margin + column * Cell + offset, Margin + row * Cell + offset, Diameter, Diameter};
}

int VirtualPanelView::channelAt(const QPoint& point) const {
    for (int channel = 0; channel < panel_.lightCount(); ++channel)
        if (lightRect(channel).contains(point))
            return channel;
    return -1;
}

void VirtualPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(40, 40, 44));
    const auto lights = panel_.lights();
    for (int channel = 0; channel < panel_.lightCount(); ++channel) {
        const Rgb& rgb = lights[channel];
        const QColor fill = rgb.isOff() ? QColor(70, 70, 76) : QColor(rgb.red, rgb.green, rgb.blue);
        const bool pressed = panel_.isPressed(channel);
        painter.setPen(QPen(pressed ? QColor(Qt::white) : QColor(20, 20, 20), pressed ? 3 : 1));
        painter.setBrush(fill);
        painter.drawEllipse(lightRect(channel));
    }
}

void VirtualPanelView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int channel = channelAt(event->position().toPoint());
    if (channel < 0)
        return;
    heldChannel_ = channel;
    panel_.press(channel);
}

void VirtualPanelView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || heldChannel_ < 0)
        return;
    panel_.release(heldChannel_);
    heldChannel_ = -1;
}

} // namespace kez
