/*
 * Builds the three light layouts and answers lookups on the one currently on the bench. Each build
 * sets kind_ first, because cellOf reads it, hides all 80 shapes, sets the program protocol ids,
 * then for every light fills the channel table and calls place, which positions the shape and
 * writes the reverse grid entries. buildAdjacentTables reads kind_ and the grid tables, so it has
 * to run after a build; lookups check only the table bounds.
 */
#include "panel_layout.h"

#include "settings/settings_record.h"

#include <algorithm>

namespace kez {

namespace {

// Checks the table bounds, not the layout: in a 32-light layout (3, 1) passes and returns what an
// earlier layout left there, or 0.
bool validLight(int q, int l) {
    return q >= 1 && q <= MaxSections && l >= 1 && l <= MaxLightsPerSection;
}
bool validCell(int x, int y) {
    return x >= 0 && x < GridColumns && y >= 0 && y < GridRows;
}

} // namespace

PanelLayout::PanelLayout() {
    buildLayout80();
}

void PanelLayout::selectBenchLayout(bool panelConnected, bool panelIs32, const SettingsRecord& settings) {
    // E.g. no panel, DefaultPanel32 set, Landscape32 clear, Rotate180 set: the portrait layout
    // turned 180 degrees.
    const bool is32 = panelConnected ? panelIs32 : settings.DefaultPanel32 != 0;
    if (!is32)
        buildLayout80();
    else if (settings.Landscape32 != 0)
        buildLayout32Landscape(settings.Rotate180 != 0);
    else
        buildLayout32Portrait(settings.Rotate180 != 0);
}

int PanelLayout::gridWidth() const {
    switch (kind_) {
    case LayoutKind::Layout80:
        return 10;
    case LayoutKind::Layout32Portrait:
        return 4;
    case LayoutKind::Layout32Landscape:
        return 8;
    }
    // Reached only for a kind_ outside the enum.
    return 10;
}

int PanelLayout::gridHeight() const {
    return kind_ == LayoutKind::Layout32Landscape ? 4 : 8;
}

GridCell PanelLayout::cellOf(int q, int l) const {
    switch (kind_) {
    case LayoutKind::Layout80:
        // Sections 1 and 2 form the top half, 3 and 4 the bottom, 2 and 4 on the right, each 5
        // wide and 4 high; (4, 7) gives x = 1 + 5 = 6, y = 1 + 4 = 5.
        return {(l - 1) % 5 + (q == 2 || q == 4 ? 5 : 0), (l - 1) / 5 + (q >= 3 ? 4 : 0)};
    case LayoutKind::Layout32Portrait:
        return {(l - 1) % 4, (l - 1) / 4 + (q == 2 ? 4 : 0)};
    case LayoutKind::Layout32Landscape:
        // Section 2 sits right of section 1, so (2, 16) gives x = 3 + 4 = 7, y = 3.
        return {(l - 1) % 4 + (q == 2 ? 4 : 0), (l - 1) / 4};
    }
    return {};
}

void PanelLayout::place(int q, int l, int left, int top) {
    // q and l must be 1-based and in range; nothing checks them here.
    LightPlace& s = shapes_[q - 1][l - 1];
    s.left = left;
    s.top = top;
    s.hint = QStringLiteral("%1,%2").arg(q).arg(l);
    s.visible = true;
    const GridCell cell = cellOf(q, l);
    // These reverse entries are what buildAdjacentTables and gridQ/gridL read to find the light in
    // a cell.
    gridQ_[cell.x][cell.y] = q;
    gridL_[cell.x][cell.y] = l;
}

// Channels follow the panel's own columns: channel = 8 x column + bit, bit 7 the top light of a
// column and bit 0 the bottom one, with the panel upright.

void PanelLayout::buildLayout80() {
    kind_ = LayoutKind::Layout80;
    for (auto& section : shapes_)
        for (LightPlace& s : section)
            s.visible = false;
    programProtocolIds_ = {1, 2, 3, 8, 9, 10};
    for (int q = 1; q <= 4; ++q) {
        for (int l = 1; l <= 20; ++l) {
            const GridCell cell = cellOf(q, l);
            // (1, 1) at cell (0, 0) is channel 7, the top bit of column 0; (4, 20) at cell (9, 7)
            // is 8 * 9 + 7 - 7 = 72.
            channelTable_[q][l] = 8 * cell.x + 7 - cell.y;
            const int c = (l - 1) % 5;
            const int r = (l - 1) / 5;
            // 30-pixel pitch; odd sections start at x 4, even ones at 166, sections 3 and 4 at y
            // 128, so (4, 20) sits at 286, 218.
            place(q, l, (q % 2 == 1 ? 4 : 166) + 30 * c, (q <= 2 ? 0 : 128) + 30 * r);
        }
    }
}

void PanelLayout::buildLayout32Portrait(bool rotate180) {
    kind_ = LayoutKind::Layout32Portrait;
    for (auto& section : shapes_)
        for (LightPlace& s : section)
            s.visible = false;
    programProtocolIds_ = {57, 58, 59, 60, 61, 62};
    for (int q = 1; q <= 2; ++q) {
        for (int l = 1; l <= 16; ++l) {
            const GridCell cell = cellOf(q, l);
            // Turned over, cell (0, 0) gets 24 instead of 7 and cell (3, 7) gets 7 instead of 31;
            // either way the channels span 0..31.
            channelTable_[q][l] = rotate180 ? 24 - 8 * cell.x + cell.y : 8 * cell.x + 7 - cell.y;
            const int c = (l - 1) % 4;
            const int r = (l - 1) / 4;
            // Both sections share x 98 and stack at y 0 and 128.
            place(q, l, 98 + 30 * c, (q == 1 ? 0 : 128) + 30 * r);
        }
    }
}

void PanelLayout::buildLayout32Landscape(bool rotate180) {
    kind_ = LayoutKind::Layout32Landscape;
    for (auto& section : shapes_)
        for (LightPlace& s : section)
            s.visible = false;
    programProtocolIds_ = {81, 82, 83, 84, 85, 86};
    for (int q = 1; q <= 2; ++q) {
        for (int l = 1; l <= 16; ++l) {
            const GridCell cell = cellOf(q, l);
            // Upright, cell (0, 0) is channel 31 and cell (7, 3) channel 0; turned over these
            // become 0 and 31.
            channelTable_[q][l] = rotate180 ? 8 * cell.y + cell.x : 8 * (3 - cell.y) + 7 - cell.x;
            const int c = (l - 1) % 4;
            const int r = (l - 1) / 4;
            // One band of rows from y 60; section 1 starts at x 34, section 2 at 166.
            place(q, l, (q == 1 ? 34 : 166) + 30 * c, 60 + 30 * r);
        }
    }
}

void PanelLayout::buildAdjacentTables(int dx, int dy) {
    // Bounds come from the layout on the bench, e.g. maxX 9 and maxY 7 for 80 lights.
    const int maxX = gridWidth() - 1;
    const int maxY = gridHeight() - 1;
    // At the offset where the panel has room, mirrored to the other side where it would fall
    // off an edge.
    const auto resolve = [](int v, int d, int max) {
        // With max 9, v 9 and d 2 the target 11 falls off, so 7 is used; v 0 and d -1 give 1
        // instead of -1. The clamp keeps the result within 0..max.
        int v2 = v + d;
        if (v2 < 0 || v2 > max)
            v2 = v - d;
        return std::clamp(v2, 0, max);
    };
    for (int q = 1; q <= sections(); ++q) {
        for (int l = 1; l <= lightsPerSection(); ++l) {
            const GridCell cell = cellOf(q, l);
            const int x2 = resolve(cell.x, dx, maxX);
            const int y2 = resolve(cell.y, dy, maxY);
            adjacentQ_[q][l] = gridQ_[x2][y2];
            adjacentL_[q][l] = gridL_[x2][y2];
        }
    }
}

// Out-of-range lights give -1, which PanelOps::sendLight skips.
int PanelLayout::channel(int q, int l) const {
    return validLight(q, l) ? channelTable_[q][l] : -1;
}
int PanelLayout::adjacentQ(int q, int l) const {
    return validLight(q, l) ? adjacentQ_[q][l] : 0;
}
int PanelLayout::adjacentL(int q, int l) const {
    return validLight(q, l) ? adjacentL_[q][l] : 0;
}
int PanelLayout::gridQ(int x, int y) const {
    return validCell(x, y) ? gridQ_[x][y] : 0;
}
int PanelLayout::gridL(int x, int y) const {
    return validCell(x, y) ? gridL_[x][y] : 0;
}

// Linear search over the lights of the current layout only; the first match wins and -1 never
// matches.
bool PanelLayout::lightOfChannel(int channel, int& q, int& l) const {
    for (int sq = 1; sq <= sections(); ++sq) {
        for (int sl = 1; sl <= lightsPerSection(); ++sl) {
            if (channelTable_[sq][sl] == channel) {
                q = sq;
                l = sl;
                return true;
            }
        }
    }
    return false;
}

const LightPlace& PanelLayout::shape(int q, int l) const {
    // Out-of-range lights get one shared default: hidden, at 0, 0, with an empty hint.
    static const LightPlace none;
    return validLight(q, l) ? shapes_[q - 1][l - 1] : none;
}

int BenchPanelType(bool panelConnected, bool panelIs32, bool benchIs32, bool landscape32) {
    // A connected panel's type outranks the bench's; Landscape32 matters only for 32 lights.
    const bool is32 = panelConnected ? panelIs32 : benchIs32;
    if (!is32)
        return PanelType80;
    return landscape32 ? PanelType32Landscape : PanelType32Portrait;
}

PanelLayout layoutOfPanel(int lightCount, bool landscape32, bool rotate180) {
    // Any count other than 32 keeps the 80-light layout from the constructor; the adjacency tables
    // stay zero until buildAdjacentTables is called.
    PanelLayout layout;
    if (lightCount == 32) {
        if (landscape32)
            layout.buildLayout32Landscape(rotate180);
        else
            layout.buildLayout32Portrait(rotate180);
    }
    return layout;
}

} // namespace kez
