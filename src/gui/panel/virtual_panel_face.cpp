/*
 * Builds the face once from a PanelLayout. It creates one FaceLight per section and light number,
 * in section order, holding its channel, grid cell, centre and label, plus the box around them
 * all. indexOfChannel and neighbour then search this list linearly.
 */
#include "panel/virtual_panel_face.h"

#include <algorithm>

namespace kez {

namespace {
constexpr qreal Room = 6; // around the lights, so the outline of a held light is not cut
} // namespace

VirtualPanelFace::VirtualPanelFace(int lightCount, bool landscape32, bool rotate180) {
    const PanelLayout layout = layoutOfPanel(lightCount, landscape32, rotate180);
    kind_ = layout.kind();
    gridWidth_ = layout.gridWidth();
    gridHeight_ = layout.gridHeight();
    QRectF covered;
    for (int q = 1; q <= layout.sections(); ++q) {
        for (int l = 1; l <= layout.lightsPerSection(); ++l) {
            const LightPlace& place = layout.shape(q, l);
            const QRectF box(place.left, place.top, LightShapeWidth, LightShapeHeight);
            covered = covered.isNull() ? box : covered.united(box);
            lights_.push_back(FaceLight{q, l, layout.channel(q, l), layout.cellOf(q, l), box.center(),
                                        QStringLiteral("%1,%2").arg(q).arg(l)});
        }
    }
    // Room on every side: a union spanning (0, 0) to (300, 200) becomes (-6, -6) to (306, 206).
    bounds_ = covered.adjusted(-Room, -Room, Room, Room);
}

int VirtualPanelFace::indexOfChannel(int channel) const {
    const auto found = std::find_if(lights_.begin(), lights_.end(),
                                    [channel](const FaceLight& light) { return light.channel == channel; });
    return found == lights_.end() ? -1 : static_cast<int>(found - lights_.begin());
}

int VirtualPanelFace::neighbour(int index, int dx, int dy) const {
    if (index < 0 || index >= static_cast<int>(lights_.size()))
        return lights_.empty() ? -1 : 0;
    const GridCell from = lights_[index].cell;
    const int x = std::clamp(from.x + dx, 0, gridWidth_ - 1);
    const int y = std::clamp(from.y + dy, 0, gridHeight_ - 1);
    for (std::size_t i = 0; i < lights_.size(); ++i)
        if (lights_[i].cell.x == x && lights_[i].cell.y == y)
            return static_cast<int>(i);
    // A gap in the grid, or a clamped step at the edge, leaves the light where it was; the search
    // looks one cell away and does not skip over gaps.
    return index;
}

} // namespace kez
