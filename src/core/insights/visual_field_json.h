#pragma once
// The visual-field figures as the `field` object of the analysis and export JSON ("method":
// "ols-t/1"): every figure unrounded, a figure that does not exist (no hit, too few hits) as
// null, the verdicts as words, and the lines the window shows, in English. The README lists
// every key.

#include "insights/visual_field.h"

#include <QJsonObject>

namespace kez {

QJsonObject visualFieldJson(const VisualField& field);

} // namespace kez
