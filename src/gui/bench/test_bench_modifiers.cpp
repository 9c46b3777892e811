// The modifier panel: test mode, time intervals, go and no-go colours, the adjacent-light
// offset and the light intensity.

#include "bench/bench_building.h"
#include "bench/light_shape.h"
#include "bench/test_bench.h"
#include "bench/up_down.h"
#include "settings/constants.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace kez {

using building::panel;
using building::place;

namespace {

// These are the arrows' bounds and step: a value of 450 steps to 460 or 440, and the arrows stay
// within 100 to 9990.
constexpr int IntervalMinimum = 100;
constexpr int IntervalMaximum = 9990;
constexpr int IntervalStep = 10;

// An interval in milliseconds: an edit of up to four digits with its arrows beside it.
QLineEdit* intervalEdit(QWidget* parent, const char* name, int x, int y) {
    // The edit is 44 x 22, wide enough for four digits; its arrows are placed 44 pixels to the
    // right by each caller.
    auto* edit = place(new QLineEdit(parent), name, x, y, 44, 22);
    edit->setMaxLength(4);
    // The validator accepts integers from 0 to 9999 as typed. With the length limit of 4, only up
    // to four digits can be entered.
    edit->setValidator(new QIntValidator(0, 9999, edit));
    // Four digits fill the edit: the caret goes back to the start, ready for the next value.
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, [edit](int, int position) {
        // Position 4 can only be reached when the edit holds four characters. Any caret move to
        // the end of a full edit, including the End key or a click, sends the caret back to 0.
        if (position == 4)
            edit->setCursorPosition(0);
    });
    return edit;
}

// Makes 17 x 22 arrows bounded by IntervalMinimum and IntervalMaximum in steps of IntervalStep,
// starting at the design value and tied to the given edit. The callers use 450 for the fixed
// interval and 400 and 500 for the random range.
UpDown* intervalArrows(QWidget* parent, const char* name, int x, int y, QLineEdit* edit, int designValue) {
    auto* arrows = place(new UpDown(parent), name, x, y, 17, 22);
    arrows->setRange(IntervalMinimum, IntervalMaximum);
    arrows->setSingleStep(IntervalStep);
    arrows->setValue(designValue);
    arrows->associate(edit);
    return arrows;
}

// Makes an 18 x 16 rectangular colour sample; the pointing-hand cursor marks it as clickable.
LightShape* swatch(QWidget* parent, const char* name, int x, int y, const QColor& colour) {
    auto* shape = place(new LightShape(parent, LightShape::Form::Rectangle), name, x, y, 18, 16);
    shape->setFillColour(colour);
    shape->setCursor(Qt::PointingHandCursor);
    return shape;
}

// The three basic colours in one row, the two custom colours with their edit buttons below.
struct ColourBoxParts {
    QRadioButton* basic[3];
    LightShape* basicSwatch[3];
    QRadioButton* custom[2];
    LightShape* customSwatch[2];
    QPushButton* pick[2];
};

// Has the same shape as ColourBoxParts: each name at an index names the part at the same index.
struct ColourBoxNames {
    const char* basic[3];
    const char* basicSwatch[3];
    const char* custom[2];
    const char* customSwatch[2];
    const char* pick[2];
};

// In the top row, the basic radios sit at x 8, 88 and 168, each with its swatch 58 to the right
// (66, 146 and 226). The last swatch ends at 244, inside the 248-wide box. In the row below, the
// custom radios sit at 8 and 128, their swatches at 28 and 148, and their 64-wide pick buttons at
// 52 and 172, the last ending at 236.
ColourBoxParts buildColourBox(QGroupBox* box, const ColourBoxNames& names, const QString& pickCaption1,
                              const QString& pickCaption2) {
    static const QString basicCaptions[3] = {QStringLiteral("Red"), QStringLiteral("Green"),
                                             QStringLiteral("Blue")};
    static const QColor basicColours[3] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    // Value-initialising sets every pointer to null before the loops fill them.
    ColourBoxParts parts{};
    for (int i = 0; i < 3; ++i) {
        const int x = 8 + 80 * i;
        // All five radio buttons share the group box as their parent, so Qt's auto-exclusion lets
        // only one of them be checked at a time.
        parts.basic[i] = place(new QRadioButton(basicCaptions[i], box), names.basic[i], x, 20, 58, 20);
        parts.basicSwatch[i] = swatch(box, names.basicSwatch[i], x + 58, 22, basicColours[i]);
    }
    const QString pickCaptions[2] = {pickCaption1, pickCaption2};
    for (int i = 0; i < 2; ++i) {
        const int x = 8 + 120 * i;
        // The custom colours carry no caption: their swatch says what they are.
        parts.custom[i] = place(new QRadioButton(box), names.custom[i], x, 46, 18, 20);
        // The custom swatches start white, since no custom colour has been picked yet.
        parts.customSwatch[i] = swatch(box, names.customSwatch[i], x + 20, 48, Qt::white);
        parts.pick[i] = place(new QPushButton(pickCaptions[i], box), names.pick[i], x + 44, 44, 64, 24);
    }
    return parts;
}

} // namespace

void TFormTestBench::buildModifiersPanel(QWidget* client) {
    // The panel stacks its boxes top to bottom: the check box at 3, mode 24 to 74, interval 76 to
    // 126, go colour 130 to 204, no-go or adjacent 208 onward, and intensity 318 to 374, all
    // inside the 379-high panel.
    PanelModifiers = panel(client, "PanelModifiers", 324, 216, 254, 379);

    CheckBoxProtocolMod = place(new QCheckBox(QStringLiteral("Enable Protocol Modification"), PanelModifiers),
                                "CheckBoxProtocolMod", 8, 3, 238, 20);

    GroupBoxMode =
        place(new QGroupBox(QStringLiteral("Test Mode"), PanelModifiers), "GroupBoxMode", 3, 24, 248, 50);
    ComboBoxExMode = place(new QComboBox(GroupBoxMode), "ComboBoxExMode", 8, 19, 232, 24);
    // The index of each entry in TestModeNames is the index that ComboBoxExModeChange hands to the
    // engine's selectMode.
    ComboBoxExMode->addItems(TestModeNames);

    // The fixed and the random interval boxes share one place; the mode shows one of them.
    GroupBoxFixedTimeInterval = place(new QGroupBox(QStringLiteral("Time Interval - ms"), PanelModifiers),
                                      "GroupBoxFixedTimeInterval", 3, 76, 248, 50);
    MaskEditIBL = intervalEdit(GroupBoxFixedTimeInterval, "MaskEditIBL", 16, 20);
    // The fixed interval starts at 450 ms.
    UpDownIBL = intervalArrows(GroupBoxFixedTimeInterval, "UpDownIBL", 60, 20, MaskEditIBL, 450);

    // This box has the same geometry as the fixed-interval box, so the two overlap exactly.
    GroupBoxRandomTimeInterval =
        place(new QGroupBox(QStringLiteral("Random Interval Range - ms"), PanelModifiers),
              "GroupBoxRandomTimeInterval", 3, 76, 248, 50);
    LabelTIMin =
        place(new QLabel(QStringLiteral("Min"), GroupBoxRandomTimeInterval), "LabelTIMin", 16, 22, 28, 18);
    MaskEditIBLFrom = intervalEdit(GroupBoxRandomTimeInterval, "MaskEditIBLFrom", 44, 20);
    // The random range starts from 400 to 500 ms, with each edit's arrows 44 pixels to its right.
    UpDownIBLFrom = intervalArrows(GroupBoxRandomTimeInterval, "UpDownIBLFrom", 88, 20, MaskEditIBLFrom, 400);
    LabelTIMax =
        place(new QLabel(QStringLiteral("Max"), GroupBoxRandomTimeInterval), "LabelTIMax", 112, 22, 28, 18);
    MaskEditIBLTo = intervalEdit(GroupBoxRandomTimeInterval, "MaskEditIBLTo", 140, 20);
    UpDownIBLTo = intervalArrows(GroupBoxRandomTimeInterval, "UpDownIBLTo", 184, 20, MaskEditIBLTo, 500);

    // Each builder places its group box on the panel it is given; the no-go and adjacent boxes
    // both start at y 208.
    buildGoColourBox(PanelModifiers);
    buildNoGoColourBox(PanelModifiers);
    buildSecondTargetBox(PanelModifiers);

    GroupBoxLightIntensity = place(new QGroupBox(QStringLiteral("Light Intensity"), PanelModifiers),
                                   "GroupBoxLightIntensity", 3, 318, 248, 56);
    TrackBarIntensity =
        place(new QSlider(Qt::Horizontal, GroupBoxLightIntensity), "TrackBarIntensity", 8, 20, 232, 30);
    // The slider's range is 1 to 10, and every kind of step moves it by one. It starts at 10, the
    // top of the range.
    TrackBarIntensity->setRange(1, 10);
    TrackBarIntensity->setSingleStep(1);
    TrackBarIntensity->setPageStep(1);
    TrackBarIntensity->setTickInterval(1);
    TrackBarIntensity->setTickPosition(QSlider::TicksBelow);
    TrackBarIntensity->setValue(10);
}

// The box sits just under the interval boxes, at y 130.
void TFormTestBench::buildGoColourBox(QWidget* panel) {
    GroupBoxGoColor =
        place(new QGroupBox(QStringLiteral("Go Colour"), panel), "GroupBoxGoColor", 3, 130, 248, 74);
    const ColourBoxParts parts = buildColourBox(GroupBoxGoColor,
                                                {{"RadioButtonRed", "RadioButtonGreen", "RadioButtonBlue"},
                                                 {"PanelGoRed", "PanelGoGreen", "PanelGoBlue"},
                                                 {"RadioButtonUserColor1", "RadioButtonUserColor2"},
                                                 {"CustomColor1", "CustomColor2"},
                                                 {"ColorPick1", "ColorPick2"}},
                                                QStringLiteral("Edit G1"), QStringLiteral("Edit G2"));
    RadioButtonRed = parts.basic[0];
    RadioButtonGreen = parts.basic[1];
    RadioButtonBlue = parts.basic[2];
    PanelGoRed = parts.basicSwatch[0];
    PanelGoGreen = parts.basicSwatch[1];
    PanelGoBlue = parts.basicSwatch[2];
    RadioButtonUserColor1 = parts.custom[0];
    RadioButtonUserColor2 = parts.custom[1];
    CustomColor1 = parts.customSwatch[0];
    CustomColor2 = parts.customSwatch[1];
    ColorPick1 = parts.pick[0];
    ColorPick2 = parts.pick[1];
    // Checking one radio is enough: auto-exclusion leaves the other four unchecked.
    RadioButtonRed->setChecked(true);
}

// Builds the no-go box with the same layout as the go box, under its own names and captions.
void TFormTestBench::buildNoGoColourBox(QWidget* panel) {
    // Shares its place with the adjacent-light box; the mode shows at most one of them.
    GroupBoxNGColor =
        place(new QGroupBox(QStringLiteral("No-Go Colour"), panel), "GroupBoxNGColor", 3, 208, 248, 74);
    // This box uses the same layout and the same basic colours as the go box, under the no-go
    // names and pick captions.
    const ColourBoxParts parts =
        buildColourBox(GroupBoxNGColor,
                       {{"RadioButtonNGRed", "RadioButtonNGGreen", "RadioButtonNGBlue"},
                        {"PanelNGRed", "PanelNGGreen", "PanelNGBlue"},
                        {"RadioButtonNGUserColor1", "RadioButtonNGUserColor2"},
                        {"NGCustomColor1", "NGCustomColor2"},
                        {"ColorPickNG1", "ColorPickNG2"}},
                       QStringLiteral("Edit N1"), QStringLiteral("Edit N2"));
    RadioButtonNGRed = parts.basic[0];
    RadioButtonNGGreen = parts.basic[1];
    RadioButtonNGBlue = parts.basic[2];
    PanelNGRed = parts.basicSwatch[0];
    PanelNGGreen = parts.basicSwatch[1];
    PanelNGBlue = parts.basicSwatch[2];
    RadioButtonNGUserColor1 = parts.custom[0];
    RadioButtonNGUserColor2 = parts.custom[1];
    NGCustomColor1 = parts.customSwatch[0];
    NGCustomColor2 = parts.customSwatch[1];
    ColorPickNG1 = parts.pick[0];
    ColorPickNG2 = parts.pick[1];
    // The go colour starts red, so the no-go colour starts green and may not be red.
    RadioButtonNGGreen->setChecked(true);
    // Disabling red keeps the operator from choosing it while it is the go colour; this starting
    // state is set here only.
    RadioButtonNGRed->setEnabled(false);
}

// Builds a 5 x 5 grid of 14-pixel circles on a 17-pixel pitch, named Shape10 to Shape34 in
// row-major order. Each circle's tooltip is its offset from the centre, and Shape10MouseDown
// passes that tooltip to pickAdjacency. For example, row 1 and column 4 give index 9, so the
// circle is Shape19 with tooltip "2, -1", placed at (80, 37).
void TFormTestBench::buildSecondTargetBox(QWidget* panel) {
    GroupBoxSecondTarget = place(new QGroupBox(QStringLiteral("Adjacent Light"), panel),
                                 "GroupBoxSecondTarget", 3, 208, 248, 106);
    constexpr int spacing = 17;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const int index = 5 * row + column;
            const QByteArray name = "Shape" + QByteArray::number(10 + index);
            auto* circle = place(new LightShape(GroupBoxSecondTarget), name.constData(),
                                 12 + spacing * column, 20 + spacing * row, 14, 14);
            const int dx = column - 2;
            const int dy = row - 2;
            const bool origin = dx == 0 && dy == 0;
            // Only the centre circle's tooltip is a word, not a pair of numbers; it also gets no
            // pointing cursor.
            circle->setToolTip(origin ? QStringLiteral("Origin") : QStringLiteral("%1, %2").arg(dx).arg(dy));
            // The start offset is one column to the right.
            circle->setFillColour(origin || (dx == 1 && dy == 0) ? Qt::black : Qt::white);
            if (!origin)
                circle->setCursor(Qt::PointingHandCursor);
            // OffsetShapes is indexed 0 to 24 in the same row-major order as the names.
            OffsetShapes[index] = circle;
        }
    }
    // The grid ends at x 12 + 68 + 14 = 94, so the labels start to its right, at 112.
    LabelCoordinateOffset = place(new QLabel(QStringLiteral("Adj:"), GroupBoxSecondTarget),
                                  "LabelCoordinateOffset", 112, 40, 40, 18);
    OffsetValue =
        place(new QLabel(QStringLiteral("X:1, Y:0"), GroupBoxSecondTarget), "OffsetValue", 112, 60, 120, 18);
}

} // namespace kez
