#pragma once
// The three panel layouts and light addressing. A light is named (Q, L), 1-based. A layout
// maps it to the panel channel (ChannelTable), to a cell of the bench grid (GridQ/GridL hold
// the reverse) and to its shape on the bench picture; BuildAdjacentTables maps it to the
// light at the bench's adjacency offset, mirrored where the offset falls off the panel.
//
// Tables are indexed 1-based like the lights ([Q][L], Q 1..4, L 1..20; [x][y] 0-based cells).
// Entries outside the layout on the bench keep what an earlier layout left there.

#include "settings/panel_type.h"

#include <QString>
#include <array>

namespace kez {

struct SettingsRecord;

enum class LayoutKind { Layout80, Layout32Portrait, Layout32Landscape };

// Where the bench draws one light: a 24 x 32 circle inside GroupLightPanel (313 x 249).
struct LightPlace {
    int left = 0;
    int top = 0;
    QString hint; // "Q,L"
    bool visible = false;
};

inline constexpr int LightShapeWidth = 24;
inline constexpr int LightShapeHeight = 32;
inline constexpr int MaxSections = 4;
inline constexpr int MaxLightsPerSection = 20;
inline constexpr int GridColumns = 10;
inline constexpr int GridRows = 8;

struct GridCell {
    int x = 0;
    int y = 0;
};

class PanelLayout {
public:
    PanelLayout(); // builds Layout80

    // SelectBenchLayout without its window work: the connected panel's type, else
    // DefaultPanel32; a 32-light panel takes Landscape32 / Rotate180 from the settings.
    // The caller hides and re-places the shapes (shape()) and reapplies the light intensity.
    void selectBenchLayout(bool panelConnected, bool panelIs32, const SettingsRecord& settings);

    void buildLayout80();
    void buildLayout32Portrait(bool rotate180);
    void buildLayout32Landscape(bool rotate180);

    // Rebuilds the adjacency tables for the layout on the bench and the offset (each -2..2).
    void buildAdjacentTables(int dx, int dy);

    LayoutKind kind() const { return kind_; }
    bool benchIs32() const { return kind_ != LayoutKind::Layout80; }
    int sections() const { return benchIs32() ? 2 : 4; }
    int lightsPerSection() const { return benchIs32() ? 16 : 20; }
    int gridWidth() const;
    int gridHeight() const;
    // The offset selector: the 80-light layout offers -2..2 (outer ring shown), the 32-light
    // layouts -1..1.
    int maxAdjacentOffset() const { return benchIs32() ? 1 : 2; }

    // Lookups (Q 1..4, L 1..20; x 0..9, y 0..7). Out-of-range arguments give -1 / 0.
    int channel(int q, int l) const;
    int adjacentQ(int q, int l) const;
    int adjacentL(int q, int l) const;
    int gridQ(int x, int y) const;
    int gridL(int x, int y) const;
    // Cell of (Q, L) in the layout on the bench.
    GridCell cellOf(int q, int l) const;
    // (Q, L) shown at a channel in the layout on the bench, or false.
    bool lightOfChannel(int channel, int& q, int& l) const;

    // Shape of light (Q, L) = shape LED<Q-1><L-1>; all 80 are listed, the unused ones hidden.
    const LightPlace& shape(int q, int l) const;
    static QString shapeName(int q, int l) { return QStringLiteral("LED%1%2").arg(q - 1).arg(l - 1); }

    // Protocol ids of the testing programs for this layout.
    const std::array<int, 6>& programProtocolIds() const { return programProtocolIds_; }

    // Raw tables, [Q][L] 1-based (index 0 unused) and [x][y].
    using LightTable = std::array<std::array<int, MaxLightsPerSection + 1>, MaxSections + 1>;
    using CellTable = std::array<std::array<int, GridRows>, GridColumns>;
    const LightTable& channelTable() const { return channelTable_; }
    const LightTable& adjacentQTable() const { return adjacentQ_; }
    const LightTable& adjacentLTable() const { return adjacentL_; }
    const CellTable& gridQTable() const { return gridQ_; }
    const CellTable& gridLTable() const { return gridL_; }

private:
    void place(int q, int l, int left, int top);

    LayoutKind kind_ = LayoutKind::Layout80;
    LightTable channelTable_{};
    LightTable adjacentQ_{};
    LightTable adjacentL_{};
    CellTable gridQ_{};
    CellTable gridL_{};
    std::array<int, 6> programProtocolIds_{};
    std::array<std::array<LightPlace, MaxLightsPerSection>, MaxSections> shapes_{};
};

// The layout of a panel with `lightCount` lights (80 or 32) as the bench draws it; the
// orientation settings apply to the 32-light panel only.
PanelLayout layoutOfPanel(int lightCount, bool landscape32, bool rotate180);

// The panel type to store with a test or protocol: the connected panel's type when a panel
// is connected, else the bench's; 0 for 80 lights, else 2 with Landscape32 set and 1 without.
int BenchPanelType(bool panelConnected, bool panelIs32, bool benchIs32, bool landscape32);

} // namespace kez
