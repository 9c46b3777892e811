#pragma once
// The touch board: one virtual panel full-screen on a large touch screen, standing in for the
// light panel. Nothing on it but the lights on a dark ground, at their size in millimetres (see
// BoardLayout): no title, no labels, no cursor. A finger (or a mouse button) holds the light it
// lands on down while it rests there, as on the panel; a touch on no light is a stray touch
// for the coach. Each touch is timed by its own event timestamp, turned into the engine's clock,
// so the engine times the strike when the finger landed, not when its poll saw the light down.
//
// A light commanded on is drawn at once: the panel's change asks for a frame straight away
// (not at the window system's next timer tick), and when drawing has finished the session
// learns it, so the lag from the step's start to the light on the screen is measured per frame.
// (The raster windows Qt draws here report no buffer swap time; the end of drawing stands for it.)
//
// Esc leaves the board, and so does a finger (or button) held for two seconds in a corner.

#include "panel/strike_hands.h"
#include "touch/board_layout.h"
#include "touch/event_time_converter.h"
#include "touch/touch_board_settings.h"

#include <QTimer>
#include <QWidget>
#include <optional>

class QScreen;

namespace kez {

class Clock;
class TouchBoardSession;
class VirtualPanel;

class TouchBoardWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int CornerHoldMs = 2000;
    static constexpr int MouseTouchId = -1;

    // The panel, session and clock must outlive the window.
    TouchBoardWindow(VirtualPanel& panel, TouchBoardSession& session, const Clock& clock,
                     QWidget* parent = nullptr);

    // Lays the lights out for `screen` and shows the board full-screen there. Empty when it is
    // shown; otherwise the reason it is not (the lights do not fit, the screen's size is not
    // known), and the board stays as it was.
    QString showOn(QScreen* screen, const TouchBoardSettings& settings, bool landscape32, bool rotate180);

    const std::optional<BoardLayout>& layout() const { return m_layout; }
    // Where the light on a channel is drawn (window pixels); empty for no such light.
    QRectF lightRect(int channel) const;
    // The corner squares a long press leaves the board from.
    QRectF cornerSquare(Qt::Corner corner) const;

signals:
    // Esc or the hold in a corner: the board was closed.
    void left();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // An input event's own time on the engine's clock. Every event, not only a finger landing,
    // brings the estimate of the window system's clock closer.
    std::int64_t engineTimeOf(quint64 stampMs);
    // A finger (or the mouse, MouseTouchId) landed at `position` at `landedMs` (engine clock).
    void press(int touchId, const QPointF& position, double contactRadiusMm, std::int64_t landedMs);
    void move(int touchId, const QPointF& position);
    void release(int touchId);
    void handleTouch(QEvent* event);
    bool inCorner(const QPointF& position) const;
    void leave();
    void drawNow();

    VirtualPanel& m_panel;
    TouchBoardSession& m_session;
    const Clock& m_clock;
    StrikeHands m_hands;
    EventTimeConverter m_times;
    std::optional<BoardLayout> m_layout;
    // The touch held in a corner, if any, and the timer that ends the board when it stays.
    std::optional<int> m_cornerTouch;
    QTimer m_cornerHold;
};

} // namespace kez
