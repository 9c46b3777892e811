/*
 * Keeps a label's background palette colour in step with its stored colour, and emits clicked when
 * a left-button release lands inside the swatch.
 */
#include "analysis/colour_swatch.h"

#include <QMouseEvent>

namespace kez {

ColourSwatch::ColourSwatch(const QString& objectName, const QColor& colour, QWidget* parent)
    : QLabel(parent) {
    setObjectName(objectName);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setColour(colour);
}

void ColourSwatch::setColour(const QColor& colour) {
    m_colour = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the swatch and released outside it emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace kez
