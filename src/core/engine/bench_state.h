#pragma once
// Everything the test bench window shows, as plain data. The run engine owns the live copy;
// BenchModel publishes snapshots of it to the window.

#include "adjacency_picker.h"
#include "colour_selection.h"
#include "test_summary.h"

#include <QColor>
#include <QString>
#include <array>
#include <vector>

namespace kez {

inline constexpr int BenchSections = 4;
inline constexpr int BenchLightsPerSection = 20;

// Fill of a light on the bench picture. Face is the window's face colour (not used by the
// sequence); the others are fixed colours.
enum class LightFill { Face, Grey, Red, Aqua, Lime, Yellow };

// The RGB of a fill; an invalid colour for Face (the window uses its palette).
QColor lightFillColour(LightFill fill);

struct LightLook {
    LightFill fill = LightFill::Face;
    bool dottedOutline = false; // used by more than one step
    bool noGoPattern = false;   // diagonal-cross fill: its last step is a no-go step
    bool visible = true;        // part of the layout on the bench
    bool operator==(const LightLook&) const = default;
};

// Enabled and visible states of the bench's controls that the engine decides.
struct BenchControls {
    // PanelIdentity, PanelProtocol, PanelModifiers, PanelGrid, PanelTest, the menus File, User,
    // Protocol, Results, Workspace, Settings and Help, and ButtonResults. Run, Stop and their
    // menu items stay enabled throughout.
    bool benchEnabled = true;
    bool shuffleEnabled = false;       // ButtonShuffle and MenuShuffle
    bool testingEnabled = true;        // btTesting
    bool panelDetectionEnabled = true; // TimerUSBDetect: off while a test runs
    // GroupBoxMode, GroupBoxFixedTimeInterval, GroupBoxRandomTimeInterval, GroupBoxGoColor,
    // GroupBoxNGColor, GroupBoxSecondTarget, GroupBoxLightIntensity: follow CheckBoxProtocolMod.
    bool modifiersEnabled = false;
    bool protocolModChecked = false;     // CheckBoxProtocolMod
    bool protocolModCheckEnabled = true; // disabled while two benches run
    // Visibility by mode.
    bool fixedIntervalVisible = false;     // GroupBoxFixedTimeInterval
    bool randomIntervalVisible = false;    // GroupBoxRandomTimeInterval
    bool secondTargetVisible = false;      // GroupBoxSecondTarget
    bool noGoColourVisible = false;        // GroupBoxNGColor
    bool hitRatioVisible = false;          // LabelHitRatio and LabelHitRatioValue
    bool missRatioVisible = false;         // LabelMissRatio and LabelMissRatioValue
    bool adjacencyOuterRingVisible = true; // the 16 picker circles at offset +-2 (80-light layout)
    bool operator==(const BenchControls&) const = default;
};

struct BenchState {
    // GridTestData: the data rows (at least one, empty when nothing is loaded) and the headers
    // of columns 2 and 3.
    std::vector<GridRow> rows{GridRow{}};
    QString header2;
    QString header3;

    // The light shapes, [Q - 1][L - 1].
    std::array<std::array<LightLook, BenchLightsPerSection>, BenchSections> lights{};

    // GroupBoxDataSummary.
    QString modeCaption;      // LabelMode
    QString modeValue;        // LabelModeValue
    QString hitRatioCaption;  // LabelHitRatio
    QString hitRatioValue;    // LabelHitRatioValue
    QString missRatioCaption; // LabelMissRatio
    QString missRatioValue;   // LabelMissRatioValue
    QString numLightsValue;   // LabelNumLightsValue
    int progress = 0;         // ProgressBar1, 0..100

    BenchControls controls;

    // The mode and interval boxes.
    int modeIndex = -1;        // ComboBoxExMode item index; -1 until the first mode is applied
    QString fixedIntervalText; // MaskEditIBL
    QString randomMinText;     // MaskEditIBLFrom
    QString randomMaxText;     // MaskEditIBLTo

    // The modifier panel.
    ColourSelection colours;
    AdjacencyOffset adjacency;
    QString adjacencyText; // OffsetValue

    // Identity.
    QString clientName;   // EditName
    QString clientId;     // EditUID
    QString adminName;    // EditAdmin
    QString adminId;      // EditAdminID
    QString protocolName; // EditProtocolName
    QString protocolId;   // EditPID
    QString comment;      // MemoTestComments

    bool running = false; // a test is counting in or running
    // Seconds of the count-in still to come (3, 2, 1) while it runs, else 0: the bench shows
    // them, so a trainer without sound sees why nothing is lit yet.
    int countInLeft = 0;

    int lightCount() const { return numLightsValue.toInt(); }
    LightLook& light(int q, int l) { return lights[q - 1][l - 1]; }
    const LightLook& light(int q, int l) const { return lights[q - 1][l - 1]; }
};

} // namespace kez
