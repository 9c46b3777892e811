#pragma once
// One virtual panel drawn upright as the hardware stands: columns of 8 lights, channel
// 8 x column + bit, bit 7 at the top. Each light shows the colour last commanded; a mouse press
// holds a light down until the button is released.

#include <QWidget>

namespace kez {

class VirtualPanel;

class VirtualPanelView : public QWidget {
    Q_OBJECT
public:
    explicit VirtualPanelView(VirtualPanel& panel, QWidget* parent = nullptr);

    // Where the light of a channel is drawn (widget coordinates); empty for no such light.
    QRect lightRect(int channel) const;
    // The channel drawn at a point, or -1.
    int channelAt(const QPoint& point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int columns() const;

    VirtualPanel& panel_;
    int heldChannel_ = -1; // the light the mouse holds down
};

} // namespace kez
