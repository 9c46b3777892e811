#pragma once
// What the visual field says, one line per finding, in whole ms: each side difference with its
// interval and verdict ("left slower by 84 ms (97.5% 52 to 117): clear", "possibly left slower
// by 25 ms (97.5% 5 to 45)", or the bare figure "left - right 12 ms (97.5% -8 to 32)"), why a
// difference has no figure, a half with more misses, the centre-to-edge trend, and in the
// self-paced modes that the times include the reach. The window and its page show the lines in
// the interface's language; the JSON outputs carry them in English, whatever the language.

#include "insights/visual_field.h"

#include <QStringList>

namespace kez {

enum class FieldLanguage { Interface, English };

QStringList fieldLines(const VisualField& field, FieldLanguage language = FieldLanguage::Interface);

// A Fisher p as the lines write it: two significant digits ("= 0.02", "= 0.0031"), or "< 0.001".
QString fieldPText(double p);

} // namespace kez
