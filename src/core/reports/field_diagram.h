#pragma once
// The visual-field panel of the analysis: the halves, the quadrants and the rings of the panel
// as four small diagrams coloured with the heat map's scale, each region with its mean hit
// time and its misses, and the lines that say what stands out.

#include "insights/visual_field.h"
#include "reports/heat_map.h"

#include <QImage>
#include <QStringList>

namespace kez {

inline constexpr int FieldDiagramWidth = 380;
inline constexpr int FieldDiagramHeight = 300;

// Regions without hits stay white; with no RT range (no hit in the test) every region does.
QImage renderFieldDiagram(const VisualField& field, int rtMin, int rtMax, const HeatMapOptions& colours);

// One line per marked difference ("left slower by 84 ms (95% 52 to 117)", or that none is
// marked), the ring trend, and in the self-paced modes that the times include the reach.
QStringList fieldLines(const VisualField& field);

} // namespace kez
