#pragma once
// Where the bench and the Virtual Panel window go on a screen: side by side and centred
// together when both fit, else the bench at the left edge and the panel window at the right
// edge, over the bench's right-hand part. Neither ever reaches past the screen's available
// area; a panel window taller or wider than that area is given the area's size (its panels
// shrink to fit).

#include <QRect>
#include <QSize>

namespace kez {

struct WindowPlaces {
    QRect bench;  // frame geometry
    QRect panels; // frame geometry
};

WindowPlaces placeBenchAndPanels(const QRect& available, const QSize& benchFrame, const QSize& panelsFrame,
                                 int gap = 8);

} // namespace kez
