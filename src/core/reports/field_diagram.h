#pragma once
// The visual-field panel of the analysis: the halves, the quadrants and the rings of the panel
// as four small diagrams coloured with the heat map's scale, each region with its mean hit
// time and its misses. The lines that say what stands out are fieldLines (insights/field_lines.h).

#include "insights/visual_field.h"
#include "reports/heat_map.h"

#include <QImage>

namespace kez {

inline constexpr int FieldDiagramWidth = 380;
inline constexpr int FieldDiagramHeight = 300;

// Regions without hits stay white; with no RT range (no hit in the test) every region does.
QImage renderFieldDiagram(const VisualField& field, int rtMin, int rtMax, const HeatMapOptions& colours);

} // namespace kez
