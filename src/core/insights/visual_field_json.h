#pragma once
// The visual-field figures as the `field` object of the analysis and export JSON: every figure
// unrounded, a figure that does not exist (no hit, too few hits) as null.

#include "insights/visual_field.h"

#include <QJsonObject>

namespace kez {

QJsonObject visualFieldJson(const VisualField& field);

} // namespace kez
