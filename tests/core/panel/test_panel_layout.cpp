/*
 * Checks PanelLayout's light tables for the 80-light layout and the 32-light portrait and
 * landscape layouts, each with and without 180° rotation. It checks the agreement between grid
 * cells and lights, the neighbour tables built for one offset at a time, the on-screen shapes and
 * their labels, and bench layout selection with its program protocol IDs. Most checks are
 * data-driven: a _data slot fills rows, the slot of the same name fetches them, and the local
 * build helper turns a LayoutKind into the matching build call.
 */
#include "panel/panel_layout.h"
#include "test_main.h"
#include "settings/settings_record.h"

#include <QTest>
#include <vector>

using namespace kez;

namespace {

using Rows = std::vector<std::vector<int>>;

// The wiring as printed in the panel documentation, one row per section.
const Rows Channels80 = {
    {7, 15, 23, 31, 39, 6, 14, 22, 30, 38, 5, 13, 21, 29, 37, 4, 12, 20, 28, 36},
    {47, 55, 63, 71, 79, 46, 54, 62, 70, 78, 45, 53, 61, 69, 77, 44, 52, 60, 68, 76},
    {3, 11, 19, 27, 35, 2, 10, 18, 26, 34, 1, 9, 17, 25, 33, 0, 8, 16, 24, 32},
    {43, 51, 59, 67, 75, 42, 50, 58, 66, 74, 41, 49, 57, 65, 73, 40, 48, 56, 64, 72},
};
// Two sections of 16 lights each. Entry [q-1][l-1] is the channel of light (q,l).
const Rows Portrait = {
    {7, 15, 23, 31, 6, 14, 22, 30, 5, 13, 21, 29, 4, 12, 20, 28},
    {3, 11, 19, 27, 2, 10, 18, 26, 1, 9, 17, 25, 0, 8, 16, 24},
};
// Rotation reverses the whole light order: row 1 here is Portrait row 2 reversed and row 2 is row
// 1 reversed, so rotated light (q,l) is unrotated light (3-q, 17-l).
const Rows PortraitRotated = {
    {24, 16, 8, 0, 25, 17, 9, 1, 26, 18, 10, 2, 27, 19, 11, 3},
    {28, 20, 12, 4, 29, 21, 13, 5, 30, 22, 14, 6, 31, 23, 15, 7},
};
const Rows Landscape = {
    {31, 30, 29, 28, 23, 22, 21, 20, 15, 14, 13, 12, 7, 6, 5, 4},
    {27, 26, 25, 24, 19, 18, 17, 16, 11, 10, 9, 8, 3, 2, 1, 0},
};
// The same reversal holds here: row 1 is Landscape row 2 read backwards, starting 0, 1, 2, 3.
const Rows LandscapeRotated = {
    {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27},
    {4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29, 30, 31},
};

// Layout80 takes no rotation argument, so rotate is dropped for it; the "80 rotation ignored" row
// depends on this.
void build(PanelLayout& layout, LayoutKind kind, bool rotate) {
    switch (kind) {
    case LayoutKind::Layout80:
        layout.buildLayout80();
        break;
    case LayoutKind::Layout32Portrait:
        layout.buildLayout32Portrait(rotate);
        break;
    case LayoutKind::Layout32Landscape:
        layout.buildLayout32Landscape(rotate);
        break;
    }
}

} // namespace

// Registering the types lets QTest columns and QFETCH carry LayoutKind values and whole Rows
// tables.
Q_DECLARE_METATYPE(LayoutKind)
Q_DECLARE_METATYPE(Rows)

class TestPanelLayout : public QObject {
    Q_OBJECT
private slots:
    void channelTables_data() {
        QTest::addColumn<LayoutKind>("kind");
        QTest::addColumn<bool>("rotate");
        QTest::addColumn<Rows>("expected");
        QTest::newRow("80") << LayoutKind::Layout80 << false << Channels80;
        QTest::newRow("80 rotation ignored") << LayoutKind::Layout80 << true << Channels80;
        QTest::newRow("portrait") << LayoutKind::Layout32Portrait << false << Portrait;
        QTest::newRow("portrait rotated") << LayoutKind::Layout32Portrait << true << PortraitRotated;
        QTest::newRow("landscape") << LayoutKind::Layout32Landscape << false << Landscape;
        QTest::newRow("landscape rotated") << LayoutKind::Layout32Landscape << true << LandscapeRotated;
    }
    void channelTables() {
        QFETCH(LayoutKind, kind);
        QFETCH(bool, rotate);
        QFETCH(Rows, expected);
        PanelLayout layout;
        build(layout, kind, rotate);
        // The table's dimensions must match sections() and lightsPerSection(). Both q and l are
        // 1-based, hence the -1 when indexing expected.
        QCOMPARE(layout.sections(), int(expected.size()));
        QCOMPARE(layout.lightsPerSection(), int(expected[0].size()));
        for (int q = 1; q <= layout.sections(); ++q)
            for (int l = 1; l <= layout.lightsPerSection(); ++l)
                QCOMPARE(layout.channel(q, l), expected[q - 1][l - 1]);
        // Grid and channel agree: every cell names the light whose cell it is.
        for (int x = 0; x < layout.gridWidth(); ++x) {
            for (int y = 0; y < layout.gridHeight(); ++y) {
                const GridCell cell = layout.cellOf(layout.gridQ(x, y), layout.gridL(x, y));
                QCOMPARE(cell.x, x);
                QCOMPARE(cell.y, y);
            }
        }
    }

    // Each row gives an offset (dx, dy), a light (q,l) and its expected neighbour. Where the
    // offset would leave the grid, that axis is taken in the opposite direction. For example, in
    // the 80-light layout (2,5) at +2,0 gives (2,3), two lights back.
    void adjacency_data() {
        QTest::addColumn<LayoutKind>("kind");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("q");
        QTest::addColumn<int>("l");
        QTest::addColumn<int>("adjQ");
        QTest::addColumn<int>("adjL");
        QTest::newRow("80 +2,0 room") << LayoutKind::Layout80 << 2 << 0 << 1 << 5 << 2 << 2;
        QTest::newRow("80 +2,0 mirrored at right edge") << LayoutKind::Layout80 << 2 << 0 << 2 << 5 << 2 << 3;
        QTest::newRow("portrait -1,+1 mirrored in x")
            << LayoutKind::Layout32Portrait << -1 << 1 << 2 << 13 << 2 << 10;
        // A zero offset maps every light onto itself.
        QTest::newRow("80 0,0 is itself") << LayoutKind::Layout80 << 0 << 0 << 3 << 7 << 3 << 7;
        // Mirrors at the other edges.
        QTest::newRow("80 -2,0 left edge") << LayoutKind::Layout80 << -2 << 0 << 1 << 1 << 1 << 3;
        QTest::newRow("80 0,-1 top edge") << LayoutKind::Layout80 << 0 << -1 << 1 << 2 << 1 << 7;
        QTest::newRow("80 0,+2 bottom edge") << LayoutKind::Layout80 << 0 << 2 << 3 << 16 << 3 << 6;
        // Neighbours follow the grid, not the numbering: below (1,16) lies (3,1), in another
        // section.
        QTest::newRow("80 0,+1 crosses sections") << LayoutKind::Layout80 << 0 << 1 << 1 << 16 << 3 << 1;
        QTest::newRow("landscape +1,+1 bottom right corner")
            << LayoutKind::Layout32Landscape << 1 << 1 << 2 << 16 << 2 << 11;
        QTest::newRow("landscape -1,-1 top left corner")
            << LayoutKind::Layout32Landscape << -1 << -1 << 1 << 1 << 1 << 6;
        QTest::newRow("landscape +1,0 crosses sections")
            << LayoutKind::Layout32Landscape << 1 << 0 << 1 << 4 << 2 << 1;
        QTest::newRow("portrait 0,+1 bottom edge")
            << LayoutKind::Layout32Portrait << 0 << 1 << 2 << 16 << 2 << 12;
    }
    void adjacency() {
        QFETCH(LayoutKind, kind);
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(int, q);
        QFETCH(int, l);
        QFETCH(int, adjQ);
        QFETCH(int, adjL);
        PanelLayout layout;
        build(layout, kind, false);
        // The neighbour tables are built from the layout already in place, so the layout must be
        // built first. Each call covers only the one offset it is given.
        layout.buildAdjacentTables(dx, dy);
        QCOMPARE(layout.adjacentQ(q, l), adjQ);
        QCOMPARE(layout.adjacentL(q, l), adjL);
    }

    // Every neighbour of every light at every offset lies on the panel, at the offset or
    // mirrored, never clamped onto a third cell.
    void adjacencyAlwaysOnPanel() {
        // For every kind and every offset within ±maxAdjacentOffset, each light's neighbour must
        // sit exactly |dx| and |dy| cells away. That allows only the offset or its mirror on each
        // axis, never a shortened step.
        for (LayoutKind kind :
             {LayoutKind::Layout80, LayoutKind::Layout32Portrait, LayoutKind::Layout32Landscape}) {
            PanelLayout layout;
            build(layout, kind, false);
            const int range = layout.maxAdjacentOffset();
            for (int dx = -range; dx <= range; ++dx) {
                for (int dy = -range; dy <= range; ++dy) {
                    layout.buildAdjacentTables(dx, dy);
                    for (int q = 1; q <= layout.sections(); ++q) {
                        for (int l = 1; l <= layout.lightsPerSection(); ++l) {
                            const GridCell from = layout.cellOf(q, l);
                            const GridCell to = layout.cellOf(layout.adjacentQ(q, l), layout.adjacentL(q, l));
                            QVERIFY(std::abs(to.x - from.x) == std::abs(dx));
                            QVERIFY(std::abs(to.y - from.y) == std::abs(dy));
                        }
                    }
                }
            }
        }
    }

    void shapesPlacedAndLabelled() {
        PanelLayout layout;
        // A freshly constructed layout already places and names the 80-light shapes. A name is LED
        // followed by (q-1)*100 + (l-1) in three digits: (4,11) gives 310 and (1,20) gives 019.
        QCOMPARE(layout.shape(1, 1).left, 4);
        QCOMPARE(layout.shape(2, 20).left, 166 + 120);
        QCOMPARE(layout.shape(2, 20).top, 90);
        QCOMPARE(layout.shape(4, 11).left, 166);
        QCOMPARE(layout.shape(4, 11).top, 128 + 60);
        QCOMPARE(PanelLayout::shapeName(4, 11), QStringLiteral("LED310"));
        QCOMPARE(PanelLayout::shapeName(1, 20), QStringLiteral("LED019"));

        // Building a 32-light layout moves the shapes it uses to new positions.
        layout.buildLayout32Landscape(false);
        QCOMPARE(layout.shape(2, 16).left, 166 + 90);
        QCOMPARE(layout.shape(2, 16).top, 60 + 90);
        layout.buildLayout32Portrait(true);
        QCOMPARE(layout.shape(2, 5).left, 98);
        QCOMPARE(layout.shape(2, 5).top, 128 + 30);

        // After switching back and forth every shown shape carries its own "Q,L"; exactly the
        // layout's lights are shown.
        for (LayoutKind kind : {LayoutKind::Layout80, LayoutKind::Layout32Landscape, LayoutKind::Layout80,
                                LayoutKind::Layout32Portrait}) {
            // Switching kinds back and forth must hide every shape outside the layout's sections ×
            // lights and label each shown one "q,l". The 4 × 20 loop covers the largest layout.
            build(layout, kind, false);
            int shown = 0;
            for (int q = 1; q <= 4; ++q) {
                for (int l = 1; l <= 20; ++l) {
                    const LightPlace& shape = layout.shape(q, l);
                    const bool inLayout = q <= layout.sections() && l <= layout.lightsPerSection();
                    QCOMPARE(shape.visible, inLayout);
                    if (shape.visible) {
                        ++shown;
                        QCOMPARE(shape.hint, QStringLiteral("%1,%2").arg(q).arg(l));
                    }
                }
            }
            QCOMPARE(shown, layout.sections() * layout.lightsPerSection());
        }
    }

    // With no connected panel the defaults decide: DefaultPanel32, Landscape32 and Rotate180 all 1
    // give rotated landscape, so channel(1,1) is 0, the first entry of LandscapeRotated. Clearing
    // Landscape32 gives rotated portrait, whose first entry is 24. Each kind has its own six
    // program protocol IDs.
    void selectionAndTypes() {
        SettingsRecord settings;
        PanelLayout layout;
        settings.DefaultPanel32 = 1;
        settings.Landscape32 = 1;
        settings.Rotate180 = 1;
        layout.selectBenchLayout(false, false, settings);
        QCOMPARE(layout.kind(), LayoutKind::Layout32Landscape);
        QCOMPARE(layout.channel(1, 1), 0);
        QCOMPARE(layout.programProtocolIds(), (std::array<int, 6>{81, 82, 83, 84, 85, 86}));
        settings.Landscape32 = 0;
        layout.selectBenchLayout(false, false, settings);
        QCOMPARE(layout.kind(), LayoutKind::Layout32Portrait);
        QCOMPARE(layout.channel(1, 1), 24);
        QCOMPARE(layout.programProtocolIds(), (std::array<int, 6>{57, 58, 59, 60, 61, 62}));
        // A connected panel's type wins over the default.
        layout.selectBenchLayout(true, false, settings);
        QCOMPARE(layout.kind(), LayoutKind::Layout80);
        QCOMPARE(layout.programProtocolIds(), (std::array<int, 6>{1, 2, 3, 8, 9, 10}));
        // The 80-light layout allows neighbour offsets up to ±2.
        QCOMPARE(layout.maxAdjacentOffset(), 2);

        QCOMPARE(BenchPanelType(true, false, true, true), int(PanelType80));
        QCOMPARE(BenchPanelType(true, true, false, true), int(PanelType32Landscape));
        QCOMPARE(BenchPanelType(false, false, true, false), int(PanelType32Portrait));
        QCOMPARE(BenchPanelType(false, true, false, true), int(PanelType80));
    }
};

KEZ_TEST_GUILESS_MAIN(TestPanelLayout)
#include "test_panel_layout.moc"
