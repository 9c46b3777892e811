#pragma once
// One virtual panel, drawn as the bench draws it (see VirtualPanelFace). Each light shows the
// colour last commanded and its "Q,L". Strikes come from the mouse, the keyboard and touch
// through StrikeHands:
//   left button            holds the light while the button is down; letting go also lets go
//                          of the latched lights
//   right button, Ctrl- or Shift-click   latches a light down (again: lets it go)
//   arrow keys             move the selection; Space strikes the selected light like the left
//                          button, Enter latches it, Escape lets go of everything
//   touch                  every finger holds its light
// Hiding the view lets go of everything it holds.

#include "panel/strike_hands.h"
#include "panel/virtual_panel_face.h"

#include <QWidget>

namespace kez {

class VirtualPanel;

class VirtualPanelView : public QWidget {
    Q_OBJECT
public:
    explicit VirtualPanelView(VirtualPanel& panel, QWidget* parent = nullptr);

    // The bench's orientation settings for a 32-light panel (at first: on its side, unturned,
    // as the settings start).
    void setOrientation(bool landscape32, bool rotate180);
    const VirtualPanelFace& face() const { return face_; }

    // Where the light of a channel is drawn (widget coordinates); empty for no such light.
    QRect lightRect(int channel) const;
    // The channel drawn at a point, or -1.
    int channelAt(const QPoint& point) const;
    // The light the keyboard acts on, or -1 before the first move.
    int selectedChannel() const;
    StrikeHands& hands() { return hands_; }
    // The seconds of the count-in drawn over the lights; 0 draws none.
    void setCountIn(int secondsLeft);
    int countIn() const { return countIn_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class PlainSource { None, Mouse, Key };

    qreal scale() const;
    QPointF toWidget(const QPointF& benchPoint) const;
    QRectF lightCircle(const FaceLight& light) const;
    void handleTouch(QEvent* event);
    void moveSelection(int dx, int dy);

    VirtualPanel& panel_;
    VirtualPanelFace face_;
    StrikeHands hands_;
    PlainSource plainSource_ = PlainSource::None;
    int selected_ = -1; // index into face_.lights()
    int countIn_ = 0;
};

} // namespace kez
