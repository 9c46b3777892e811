#pragma once
// How the results grid writes a stored value, shared by everything that shows stored tests to
// people beside the grid (kezctl's listings, Export Table): one number form wherever a test is
// read.

#include <QString>
#include <QVariant>

namespace kez {

// A number as the grid shows it: rounded to three decimal places, without trailing zeros
// ("85.714", "100", "0.5"). The grid's statement rounds the hit rates so already; a value read
// without that rounding comes out the same here, and a rounded one stays as it is.
QString gridNumberText(double value);

// A value as a grid cell: fractions by gridNumberText, whole numbers and texts as they stand,
// nothing for a missing value. A colour column's value (0x00BBGGRR) reads "red:green:blue".
QString gridCellText(const QVariant& value, bool colour = false);

// The room gridCellChars needs.
inline constexpr int GridCellCharsSize = 32;
// The text of gridCellText when it is not a text of the database's (a number, a colour, a
// missing value), written as ASCII into `text` without making a QString (Export Table writes a
// million rows so): its length, or -1 when the cell is the value's own text.
int gridCellChars(const QVariant& value, bool colour, char* text);

} // namespace kez
