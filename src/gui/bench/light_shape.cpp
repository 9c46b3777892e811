/*
 * Paints one shape from its form, fill, outline, pattern and label. Each setter stores only a
 * changed value and then schedules a repaint with update(). A mouse press is sent out as a signal
 * before the normal handling.
 */
#include "bench/light_shape.h"

#include <QMouseEvent>
#include <QPainter>

namespace kez {

// A new shape starts with the palette's button colour, a solid outline and pattern, and no label.
LightShape::LightShape(QWidget* parent, Form form)
    : QWidget(parent), m_form(form), m_fill(palette().color(QPalette::Button)) {}

void LightShape::setFillColour(const QColor& colour) {
    if (colour == m_fill)
        return;
    m_fill = colour;
    update();
}

void LightShape::setOutline(Outline outline) {
    if (outline == m_outline)
        return;
    m_outline = outline;
    update();
}

void LightShape::setPattern(Pattern pattern) {
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    update();
}

void LightShape::setLabel(const QString& label) {
    if (label == m_label)
        return;
    m_label = label;
    update();
}

void LightShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel antialiased pen inside the widget, so the outline
    // is not clipped at its edges.
    QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_form == Form::Circle) {
        // A circle uses the shorter side: a 24x32 shape gets a 24-pixel circle, centred
        // vertically.
        const qreal diameter = qMin(area.width(), area.height());
        const QPointF centre = area.center();
        area = QRectF(0, 0, diameter, diameter);
        area.moveCenter(centre);
    }

    QPen pen(Qt::black, 1, m_outline == Outline::Dotted ? Qt::DotLine : Qt::SolidLine);
    painter.setPen(pen);
    // A patterned light keeps its colour underneath, so the cross reads as "do not strike"
    // on whatever colour the light has at the moment.
    painter.setBrush(m_fill);
    const auto drawOutline = [&] {
        if (m_form == Form::Rectangle)
            painter.drawRect(area);
        else
            painter.drawEllipse(area);
    };
    drawOutline();
    // The cross is a second pass over the same outline with a black hatched brush, drawn on top of
    // the fill.
    if (m_pattern == Pattern::DiagonalCross) {
        painter.setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
        drawOutline();
    }

    if (!m_label.isEmpty()) {
        QFont font = painter.font();
        // The text is a third of the shorter side but never below 7 pixels, so 24x32 gives 8.
        font.setPixelSize(qMax(7, qMin(width(), height()) / 3));
        painter.setFont(font);
        // Fills with a lightness under 100 (of 255) get white text, and lighter fills black.
        painter.setPen(m_fill.lightness() < 100 ? Qt::white : Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, m_label);
    }
}

void LightShape::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(this, event->button());
    // The base handler still runs after the signal.
    QWidget::mousePressEvent(event);
}

} // namespace kez
