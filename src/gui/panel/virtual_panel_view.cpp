/*
 * Draws one virtual panel's face scaled to the widget and lets the desktop strike it. Mouse
 * clicks, the keyboard selection and touch points all go to hands_, which presses and releases the
 * panel. plainSource_ records whether the plain press came from the mouse or from Space, so only
 * the same source ends it and Space cannot take over a mouse press. Panel changes arrive from the
 * engine's threads and only schedule a repaint, and each drawing reads the panel's colours and
 * pressed state afresh. A count-in number can be laid over the lights, and a tooltip names the
 * light under the pointer.
 */
#include "panel/virtual_panel_view.h"

#include "panel/panel_layout.h"
#include "sim/virtual_panel.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QTouchEvent>
#include <algorithm>

namespace kez {

namespace {
// The window draws the panel a little larger than the bench, and lets it shrink to fit a
// small screen.
constexpr qreal PreferredScale = 1.25;
constexpr qreal SmallestScale = 0.8;

QSize scaled(const QSizeF& size, qreal factor) {
    // Sizes round to whole pixels: a 312 by 212 face at 1.25 becomes 390 by 265.
    return (size * factor).toSize();
}
} // namespace

VirtualPanelView::VirtualPanelView(VirtualPanel& panel, QWidget* parent)
    : QWidget(parent), panel_(panel), face_(panel.lightCount(), true, false), hands_(panel) {
    // The panel changes on the engine's threads: repaint on ours.
    connect(&panel_, &VirtualPanel::changed, this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

void VirtualPanelView::setOrientation(bool landscape32, bool rotate180) {
    // The selection is kept by channel, since an index refers to the old face's list; it becomes
    // -1 if the new face has no such channel.
    const int selectedChannelBefore = selectedChannel();
    // A held light would stay down under a different place: let go first.
    hands_.releaseAll();
    plainSource_ = PlainSource::None;
    face_ = VirtualPanelFace(panel_.lightCount(), landscape32, rotate180);
    selected_ = face_.indexOfChannel(selectedChannelBefore);
    updateGeometry();
    update();
}

QSize VirtualPanelView::sizeHint() const {
    return scaled(face_.bounds().size(), PreferredScale);
}

QSize VirtualPanelView::minimumSizeHint() const {
    return scaled(face_.bounds().size(), SmallestScale);
}

qreal VirtualPanelView::scale() const {
    const QSizeF bounds = face_.bounds().size();
    // The smaller ratio, so the whole face fits: a 400 by 300 widget over a 312 by 212 face gives
    // min(1.28, 1.42) = 1.28.
    return std::min(width() / bounds.width(), height() / bounds.height());
}

QPointF VirtualPanelView::toWidget(const QPointF& benchPoint) const {
    const qreal factor = scale();
    const QSizeF drawn = face_.bounds().size() * factor;
    const QPointF origin((width() - drawn.width()) / 2, (height() - drawn.height()) / 2);
    return origin + (benchPoint - face_.bounds().topLeft()) * factor;
}

QRectF VirtualPanelView::lightCircle(const FaceLight& light) const {
    // Drawn as a circle whose diameter is the light shape's width.
    const qreal diameter = LightShapeWidth * scale();
    QRectF circle(0, 0, diameter, diameter);
    circle.moveCenter(toWidget(light.centre));
    return circle;
}

QRect VirtualPanelView::lightRect(int channel) const {
    const int index = face_.indexOfChannel(channel);
    // A channel the face has but the panel does not light gives no rectangle either.
    if (index < 0 || channel >= panel_.lightCount())
        return {};
    return lightCircle(face_.lights()[index]).toAlignedRect();
}

int VirtualPanelView::channelAt(const QPoint& point) const {
    // The first light whose circle holds the point wins; the squared-distance test needs no square
    // root.
    for (const FaceLight& light : face_.lights()) {
        const QRectF circle = lightCircle(light);
        const QPointF offset = QPointF(point) - circle.center();
        const qreal radius = circle.width() / 2;
        if (offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius)
            return light.channel;
    }
    return -1;
}

void VirtualPanelView::setCountIn(int secondsLeft) {
    // Repaints only on a change, so a caller may set the same count repeatedly.
    if (secondsLeft == countIn_)
        return;
    countIn_ = secondsLeft;
    update();
}

int VirtualPanelView::selectedChannel() const {
    return selected_ < 0 ? -1 : face_.lights()[selected_].channel;
}

void VirtualPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(40, 40, 44));
    const auto lights = panel_.lights();
    QFont font = painter.font();
    // Labels are a third of the drawn light's diameter, never smaller than 7 pixels.
    font.setPixelSize(std::max(7, static_cast<int>(LightShapeWidth * scale() / 3)));
    painter.setFont(font);
    for (std::size_t index = 0; index < face_.lights().size(); ++index) {
        const FaceLight& light = face_.lights()[index];
        const QRectF circle = lightCircle(light);
        const Rgb& rgb = lights[light.channel];
        const QColor fill = rgb.isOff() ? QColor(70, 70, 76) : QColor(rgb.red, rgb.green, rgb.blue);
        // Read from the panel itself rather than from hands_.
        const bool pressed = panel_.isPressed(light.channel);
        if (hands_.isLatched(light.channel)) {
            // A ring outside the light: it stays down by itself until the next plain strike.
            painter.setPen(QPen(QColor(255, 160, 0), 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle.adjusted(-3, -3, 3, 3));
        }
        painter.setPen(QPen(pressed ? QColor(Qt::white) : QColor(20, 20, 20), pressed ? 3 : 1));
        painter.setBrush(fill);
        painter.drawEllipse(circle);
        painter.setPen(fill.lightness() < 110 ? QColor(200, 200, 200) : QColor(Qt::black));
        painter.drawText(circle, Qt::AlignCenter, light.label);
        // The keyboard selection is marked only while the view has focus, when the keys would act
        // on it.
        if (hasFocus() && static_cast<int>(index) == selected_) {
            painter.setPen(QPen(QColor(255, 255, 0), 2, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(circle.adjusted(-5, -5, 5, 5));
        }
    }
    if (countIn_ > 0) {
        // Large and see-through, so the coach sees why nothing is lit yet and the lights still.
        QFont big = painter.font();
        big.setPixelSize(height() * 2 / 3);
        big.setBold(true);
        painter.setFont(big);
        painter.setPen(QColor(255, 255, 255, 150));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(countIn_));
    }
}

void VirtualPanelView::mousePressEvent(QMouseEvent* event) {
    const int channel = channelAt(event->position().toPoint());
    // The right button, or the left with Ctrl or Shift, latches; a plain left press holds until
    // release; other buttons do nothing.
    const bool latch = event->button() == Qt::RightButton ||
                       (event->button() == Qt::LeftButton &&
                        event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::ShiftModifier));
    // A click beside the lights leaves the keyboard selection where it was.
    if (channel >= 0)
        selected_ = face_.indexOfChannel(channel);
    if (latch) {
        hands_.toggleLatch(channel);
    } else if (event->button() == Qt::LeftButton) {
        plainSource_ = PlainSource::Mouse;
        hands_.pressPlain(channel);
    }
    update();
}

void VirtualPanelView::mouseReleaseEvent(QMouseEvent* event) {
    // Ends the plain press only when the mouse started it, so releasing the button cannot end a
    // Space press.
    if (event->button() != Qt::LeftButton || plainSource_ != PlainSource::Mouse)
        return;
    plainSource_ = PlainSource::None;
    hands_.endPlain();
    update();
}

void VirtualPanelView::moveSelection(int dx, int dy) {
    // With nothing selected, the first arrow picks the first light rather than moving.
    selected_ = selected_ < 0 ? 0 : face_.neighbour(selected_, dx, dy);
    update();
}

void VirtualPanelView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        moveSelection(-1, 0);
        return;
    case Qt::Key_Right:
        moveSelection(1, 0);
        return;
    case Qt::Key_Up:
        moveSelection(0, -1);
        return;
    case Qt::Key_Down:
        moveSelection(0, 1);
        return;
    case Qt::Key_Space:
        // Auto-repeat would press again and again; a plain press already held by the mouse is left
        // alone.
        if (!event->isAutoRepeat() && plainSource_ == PlainSource::None) {
            if (selected_ < 0)
                selected_ = 0;
            plainSource_ = PlainSource::Key;
            hands_.pressPlain(selectedChannel());
            update();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat()) {
            if (selected_ < 0)
                selected_ = 0;
            hands_.toggleLatch(selectedChannel());
            update();
        }
        return;
    case Qt::Key_Escape:
        plainSource_ = PlainSource::None;
        // Escape lets go of plain, latched and touch lights alike.
        hands_.releaseAll();
        update();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void VirtualPanelView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && plainSource_ == PlainSource::Key) {
        plainSource_ = PlainSource::None;
        hands_.endPlain();
        update();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void VirtualPanelView::hideEvent(QHideEvent* event) {
    plainSource_ = PlainSource::None;
    // Once hidden, the view lets go of everything so no light stays down on the panel.
    hands_.releaseAll();
    QWidget::hideEvent(event);
}

void VirtualPanelView::handleTouch(QEvent* event) {
    auto* touch = static_cast<QTouchEvent*>(event);
    // A cancel lets go of touch lights only; the mouse or Space press and the latches stay.
    if (event->type() == QEvent::TouchCancel) {
        hands_.releaseTouches();
        return;
    }
    for (const QEventPoint& point : touch->points()) {
        // Only landings and lifts matter: a finger that slides keeps the light it landed on, and
        // one landing beside the lights clears that id.
        if (point.state() == QEventPoint::Pressed)
            hands_.touchDown(point.id(), channelAt(point.position().toPoint()));
        else if (point.state() == QEventPoint::Released)
            hands_.touchUp(point.id());
    }
}

bool VirtualPanelView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        handleTouch(event);
        event->accept();
        update();
        return true;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        // Looked up by the channel of the light under the pointer; beside the lights the index is
        // -1 and the event goes on to QWidget.
        const int index = face_.indexOfChannel(channelAt(help->pos()));
        if (index >= 0) {
            QToolTip::showText(help->globalPos(), face_.lights()[index].label, this);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace kez
