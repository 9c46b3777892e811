#include "results/grid_text.h"

#include <QLocale>

namespace kez {

QString gridNumberText(double value) {
    // Rounded in decimal, then written as the shortest text that reads back the same double:
    // exactly what the grid shows for the statement's ROUND(x, 3).
    const double rounded = QString::number(value, 'f', 3).toDouble();
    return QString::number(rounded, 'g', QLocale::FloatingPointShortest);
}

QString gridCellText(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return gridNumberText(value.toDouble());
    return value.toString();
}

} // namespace kez
