#pragma once
// Where the lights of one virtual panel are drawn: at the places the bench's picture gives
// them, so a light sits in the Virtual Panel window where the coach sees it on the bench (the
// 32-light panel upright or on its side, turned or not, as the settings say). Each light
// keeps the panel channel the bench lights it on, so the channel wiring of the layout shows.

#include "panel/panel_layout.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

namespace kez {

struct FaceLight {
    int q = 0;
    int l = 0;
    int channel = 0;
    GridCell cell;  // column and row on the bench's grid
    QPointF centre; // in the bench picture's pixels
    QString label;  // "Q,L"
};

class VirtualPanelFace {
public:
    // The face of a panel with `lightCount` lights (80 or 32); the orientation settings apply
    // to the 32-light panel only, as on the bench.
    VirtualPanelFace(int lightCount, bool landscape32, bool rotate180);

    const std::vector<FaceLight>& lights() const { return lights_; }
    // The area the lights cover (bench picture pixels), with a little room around.
    QRectF bounds() const { return bounds_; }
    LayoutKind kind() const { return kind_; }

    // Index into lights() of the light on a channel, or -1.
    int indexOfChannel(int channel) const;
    // The light next to light `index` in a direction on the bench's grid; the same light at
    // the edge.
    int neighbour(int index, int dx, int dy) const;

private:
    LayoutKind kind_;
    int gridWidth_ = 0;
    int gridHeight_ = 0;
    std::vector<FaceLight> lights_;
    QRectF bounds_;
};

} // namespace kez
