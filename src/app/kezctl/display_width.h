#pragma once
// Columns of kezctl's tables for people: a terminal gives a Chinese character two columns, so a
// column padded by characters drifts right with every Chinese name in it. Cells are measured and
// padded by the columns a terminal shows instead.

#include <QString>

namespace kez {

// `text` in exactly `width` terminal columns (East Asian wide and fullwidth characters take two,
// combining marks none): cut after the last whole character that fits (a wide
// character is never cut in half), then padded with blanks.
QString fitToWidth(const QString& text, int width);

} // namespace kez
