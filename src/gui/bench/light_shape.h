#pragma once
// A small painted shape: one light of the panel picture, a legend sample, an offset circle or
// a colour swatch. Its look is a fill colour, a fill pattern and an outline style; a press
// with the mouse is reported so the owner can treat it as a click.

#include <QColor>
#include <QWidget>

namespace kez {

class LightShape : public QWidget {
    Q_OBJECT

public:
    // Circle: the largest circle centred in the shape; Ellipse fills the shape's box.
    enum class Form { Circle, Ellipse, Rectangle };
    enum class Outline { Solid, Dotted };
    enum class Pattern { Solid, DiagonalCross };

    explicit LightShape(QWidget* parent = nullptr, Form form = Form::Circle);

    Form form() const { return m_form; }

    QColor fillColour() const { return m_fill; }
    void setFillColour(const QColor& colour);

    Outline outline() const { return m_outline; }
    void setOutline(Outline outline);

    Pattern pattern() const { return m_pattern; }
    void setPattern(Pattern pattern);

    // A short text drawn in the middle of the shape (empty: none).
    QString label() const { return m_label; }
    void setLabel(const QString& label);

    QSize sizeHint() const override { return {24, 32}; }

signals:
    void mousePressed(kez::LightShape* shape, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Form m_form;
    QColor m_fill;
    Outline m_outline = Outline::Solid;
    Pattern m_pattern = Pattern::Solid;
    QString m_label;
};

} // namespace kez
