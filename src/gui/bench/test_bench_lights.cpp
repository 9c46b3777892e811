// The picture of the panel: 80 light shapes, LED<Q-1><L-1>, and the legend of their looks.

#include "bench/bench_building.h"
#include "bench/light_shape.h"
#include "bench/test_bench.h"

#include <QGroupBox>
#include <QLabel>

namespace kez {

using building::panel;
using building::place;

namespace {

constexpr int LightWidth = 24;
constexpr int LightHeight = 32;
constexpr int LightPitch = 30;

// The 80-light panel: four sections of 5 x 4 lights, Q1 and Q2 on top, Q3 and Q4 below.
// The layout code moves and relabels the shapes for the 32-light panels.
QPoint eightyLightPlace(int q, int l) {
    const int column = (l - 1) % 5;
    const int row = (l - 1) / 5;
    const int left = (q == 2 || q == 4) ? 166 : 4;
    const int top = (q >= 3) ? 128 : 0;
    return {left + LightPitch * column, top + LightPitch * row};
}

} // namespace

void TFormTestBench::buildLightPanel(QWidget* client) {
    PanelTest = panel(client, "PanelTest", 4, 216, 316, 256);
    GroupLightPanel = place(new QGroupBox(PanelTest), "GroupLightPanel", 1, 2, 313, 251);
    GroupLightPanel->setFlat(true);
    for (int q = 1; q <= 4; ++q) {
        for (int l = 1; l <= 20; ++l) {
            auto* shape = new LightShape(GroupLightPanel);
            shape->setObjectName(QStringLiteral("LED%1%2").arg(q - 1).arg(l - 1));
            const QPoint at = eightyLightPlace(q, l);
            shape->setGeometry(at.x(), at.y() + 1, LightWidth, LightHeight);
            shape->setToolTip(QStringLiteral("%1,%2").arg(q).arg(l));
            LightShapes[q - 1][l - 1] = shape;
        }
    }
}

void TFormTestBench::buildLegend(QWidget* client) {
    PanelLegend = panel(client, "PanelLegend", 4, 476, 316, 91);
    GroupLegend = place(new QGroupBox(QStringLiteral("Legend"), PanelLegend), "GroupLegend", 3, 2, 310, 86);

    struct Sample {
        LightShape** shape;
        const char* shapeName;
        QLabel** label;
        const char* labelName;
        const char* caption;
        QColor colour;
        bool noGo;
    };
    const Sample samples[] = {
        {&ShapeLegendActive, "ShapeLegendActive", &LabelActive, "LabelActive", "Currently Lit",
         QColor(255, 0, 0), false},
        {&ShapeLegenedSelected, "ShapeLegenedSelected", &LabelSelected, "LabelSelected", "Selected", Qt::gray,
         false},
        {&ShapeLegendHit, "ShapeLegendHit", &LabelHit, "LabelHit", "Hit", QColor(0, 255, 255), false},
        {&ShapeLegendMiss, "ShapeLegendMiss", &LabelLegendMiss, "LabelLegendMiss", "Miss",
         QColor(255, 255, 0), false},
        {&ShapeLegendNG, "ShapeLegendNG", &LabelLegendNG, "LabelLegendNG", "No Go", Qt::gray, true},
    };
    int x = 6;
    for (const Sample& sample : samples) {
        auto* shape = place(new LightShape(GroupLegend, LightShape::Form::Ellipse), sample.shapeName, x + 19,
                            22, 22, 28);
        shape->setFillColour(sample.colour);
        if (sample.noGo)
            shape->setPattern(LightShape::Pattern::DiagonalCross);
        *sample.shape = shape;
        // A little wider than the slot and two lines high: a longer caption ("Currently Lit")
        // wraps under its light instead of being cut off.
        auto* label = place(new QLabel(QString::fromLatin1(sample.caption), GroupLegend), sample.labelName,
                            x - 3, 52, 66, 32);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        *sample.label = label;
        x += 60;
    }
}

} // namespace kez
