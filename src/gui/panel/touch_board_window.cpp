/*
 * Shows a virtual panel's lights full-screen at their size in millimetres and turns touches and
 * left-button presses on them into strikes. Input goes through press, move and release, each timed
 * on the engine's clock by m_times. A landing on a light is reported to the session and then held
 * through m_hands; a landing elsewhere is a stray touch or, in a corner, starts the hold timer
 * that leaves the board. Panel changes reach the session directly on the engine's thread and reach
 * drawNow through the event queue. Until showOn has laid the lights out, only the ground is drawn
 * and no press finds a light.
 */
#include "panel/touch_board_window.h"

#include "sim/virtual_panel.h"
#include "timing/clock.h"
#include "touch/touch_board_session.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTouchEvent>
#include <algorithm>

namespace kez {

namespace {

const QColor Ground(0, 0, 0);
// An unlit light, just visible on the ground, so the athlete knows where the lights are.
const QColor UnlitLight(30, 30, 34);
// The corners a long press leaves from: a square of this share of the screen's shorter side.
constexpr qreal CornerShare = 0.08;

} // namespace

TouchBoardWindow::TouchBoardWindow(VirtualPanel& panel, TouchBoardSession& session, const Clock& clock,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_panel(panel), m_session(session),
      m_clock(clock), m_hands(panel) {
    setObjectName(QStringLiteral("TouchBoardWindow%1").arg(3 - panel.config().unitByte));
    setWindowTitle(tr("Touch Board"));
    // Only the bench ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::BlankCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The step starts when the light's command reaches the panel, on the engine's thread: note
    // it there. Then draw at once on ours, and say when the frame is done.
    connect(
        &m_panel, &VirtualPanel::changed, this, [this] { m_session.panelChanged(m_panel); },
        Qt::DirectConnection);
    connect(&m_panel, &VirtualPanel::changed, this, &TouchBoardWindow::drawNow, Qt::QueuedConnection);
    m_cornerHold.setSingleShot(true);
    m_cornerHold.setInterval(CornerHoldMs);
    connect(&m_cornerHold, &QTimer::timeout, this, &TouchBoardWindow::leave);
}

QString TouchBoardWindow::showOn(QScreen* screen, const TouchBoardSettings& settings, bool landscape32,
                                 bool rotate180) {
    if (!screen)
        return tr("There is no screen to show the touch board on.");
    const QSizeF millimetres = boardScreenMillimetres(screen->physicalSize(), settings);
    // Zero or negative means the size is unknown; refusing here leaves the layout and the held
    // lights as they were.
    if (millimetres.width() <= 0 || millimetres.height() <= 0)
        return tr("The system does not report the size of the screen %1. Enter its width and height in "
                  "millimetres in Options > Settings, tab \"Touch Board\".")
            .arg(screen->name());
    const PanelLayout panel = layoutOfPanel(m_panel.lightCount(), landscape32, rotate180);
    const BoardScreen board{screen->geometry().size(), millimetres};
    std::optional<BoardLayout> layout =
        BoardLayout::layOut(panel, board, settings.lightDiameterMm, settings.lightSpacingMm);
    // No layout means the lights at these sizes do not fit this screen; the returned reason is
    // built from the same numbers.
    if (!layout)
        return boardFitRefusal(panel, millimetres, settings.lightDiameterMm, settings.lightSpacingMm);
    // A light under a finger would stay down in a different place: let go first.
    m_hands.releaseAll();
    m_layout = std::move(layout);
    setScreen(screen);
    setGeometry(screen->geometry());
    showFullScreen();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    update();
    return {};
}

QRectF TouchBoardWindow::lightRect(int channel) const {
    if (!m_layout)
        return {};
    for (const BoardLight& light : m_layout->lights()) {
        if (light.channel != channel)
            continue;
        // The rectangle is built in millimetres and converted corner by corner: a 40 mm light
        // centred at (100, 50) mm spans (80, 30) to (120, 70) mm before toPixels.
        const double radius = m_layout->diameterMm() / 2;
        return QRectF(m_layout->toPixels(light.centreMm - QPointF(radius, radius)),
                      m_layout->toPixels(light.centreMm + QPointF(radius, radius)));
    }
    return {};
}

QRectF TouchBoardWindow::cornerSquare(Qt::Corner corner) const {
    // On a 1920 by 1080 window each corner square is 1080 × 0.08 = 86.4 pixels on a side.
    const qreal side = std::min(width(), height()) * CornerShare;
    QRectF square(0, 0, side, side);
    switch (corner) {
    case Qt::TopLeftCorner:
        break;
    case Qt::TopRightCorner:
        square.moveTopRight(QPointF(width(), 0));
        break;
    case Qt::BottomLeftCorner:
        square.moveBottomLeft(QPointF(0, height()));
        break;
    case Qt::BottomRightCorner:
        square.moveBottomRight(QPointF(width(), height()));
        break;
    }
    return square;
}

bool TouchBoardWindow::inCorner(const QPointF& position) const {
    for (Qt::Corner corner :
         {Qt::TopLeftCorner, Qt::TopRightCorner, Qt::BottomLeftCorner, Qt::BottomRightCorner})
        if (cornerSquare(corner).contains(position))
            return true;
    return false;
}

void TouchBoardWindow::drawNow() {
    // A change that cannot be shown is still reported, so the session hears of each drawNow call
    // as either a frame shown or a frame dropped.
    if (!isVisible()) {
        m_session.frameDropped();
        return;
    }
    // repaint draws before returning, unlike update, so frameShown follows the finished drawing.
    repaint();
    m_session.frameShown();
}

void TouchBoardWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Ground);
    if (!m_layout)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const auto colours = m_panel.lights();
    for (const BoardLight& light : m_layout->lights()) {
        const Rgb& rgb = colours[light.channel];
        painter.setBrush(rgb.isOff() ? UnlitLight : QColor(rgb.red, rgb.green, rgb.blue));
        painter.drawEllipse(lightRect(light.channel));
    }
}

std::int64_t TouchBoardWindow::engineTimeOf(quint64 stampMs) {
    return m_times.toEngineMs(stampMs, m_clock.nowMs());
}

void TouchBoardWindow::press(int touchId, const QPointF& position, double contactRadiusMm,
                             std::int64_t landed) {
    const int channel = m_layout ? m_layout->channelAt(position, contactRadiusMm) : -1;
    if (channel < 0) {
        if (inCorner(position)) {
            // The way out, not a strike gone astray.
            m_cornerTouch = touchId;
            m_cornerHold.start();
        } else {
            m_session.strayTouch();
        }
        return;
    }
    // The time first: the engine looks for it as soon as its poll sees the light down.
    m_session.lightPressed(channel, landed);
    if (touchId == MouseTouchId)
        m_hands.pressPlain(channel);
    else
        m_hands.touchDown(touchId, channel);
}

void TouchBoardWindow::move(int touchId, const QPointF& position) {
    // Only the corner touch is watched, and only leaving all four squares stops its timer.
    if (m_cornerTouch == touchId && !inCorner(position)) {
        m_cornerHold.stop();
        m_cornerTouch.reset();
    }
}

void TouchBoardWindow::release(int touchId) {
    if (m_cornerTouch == touchId) {
        m_cornerHold.stop();
        m_cornerTouch.reset();
    }
    // Passed on even for a corner touch, which the hands never held, so releasing it changes
    // nothing there.
    if (touchId == MouseTouchId)
        m_hands.endPlain();
    else
        m_hands.touchUp(touchId);
}

void TouchBoardWindow::handleTouch(QEvent* event) {
    auto* touch = static_cast<QTouchEvent*>(event);
    // The system took the touches back: every touch light is let go and any corner hold ends,
    // while a mouse-held light stays down.
    if (event->type() == QEvent::TouchCancel) {
        m_hands.releaseTouches();
        m_cornerHold.stop();
        m_cornerTouch.reset();
        return;
    }
    // Pixels per millimetre averaged over both axes to turn the contact size into millimetres; 1
    // with no layout, where press finds no light anyway.
    const double pixelsPerMm = m_layout ? (m_layout->pixelsPerMmX() + m_layout->pixelsPerMmY()) / 2 : 1;
    // The board is a window of its own: a point's place in the window is its place on the board.
    for (const QEventPoint& point : touch->points()) {
        // A point's own timestamp when it has one (non-zero), otherwise the whole event's.
        const std::int64_t at = engineTimeOf(point.timestamp() ? point.timestamp() : touch->timestamp());
        switch (point.state()) {
        case QEventPoint::Pressed: {
            const QSizeF contact = point.ellipseDiameters();
            // The larger contact diameter halved: a 20-pixel contact at 4 pixels per mm gives a
            // 2.5 mm radius for channelAt.
            const double radiusMm = std::max(contact.width(), contact.height()) / 2 / pixelsPerMm;
            press(point.id(), point.scenePosition(), radiusMm, at);
            break;
        }
        // Moves only matter for a corner hold; a finger sliding off its light keeps holding it.
        case QEventPoint::Updated:
            move(point.id(), point.scenePosition());
            break;
        case QEventPoint::Released:
            release(point.id());
            break;
        default:
            break;
        }
    }
}

bool TouchBoardWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        handleTouch(event);
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void TouchBoardWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TouchBoardWindow::mousePressEvent(QMouseEvent* event) {
    // A touch screen that reports itself as a mouse strikes with the left button.
    const std::int64_t at = engineTimeOf(event->timestamp());
    if (event->button() == Qt::LeftButton)
        press(MouseTouchId, event->position(), 0, at);
}

void TouchBoardWindow::mouseMoveEvent(QMouseEvent* event) {
    engineTimeOf(event->timestamp());
    move(MouseTouchId, event->position());
}

void TouchBoardWindow::mouseReleaseEvent(QMouseEvent* event) {
    engineTimeOf(event->timestamp());
    if (event->button() == Qt::LeftButton)
        release(MouseTouchId);
}

void TouchBoardWindow::hideEvent(QHideEvent* event) {
    // The session hears of a dropped frame when the board is hidden, and every held light is let
    // go so none stays down on the panel.
    m_session.frameDropped();
    m_hands.releaseAll();
    m_cornerHold.stop();
    m_cornerTouch.reset();
    QWidget::hideEvent(event);
}

void TouchBoardWindow::leave() {
    // Hiding runs hideEvent, which lets go of the lights and ends the corner hold before left is
    // emitted.
    hide();
    emit left();
}

} // namespace kez
