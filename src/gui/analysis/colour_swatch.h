#pragma once
// A coloured panel that shows one colour and reports a click on it.

#include <QColor>
#include <QLabel>

namespace kez {

class ColourSwatch : public QLabel {
    Q_OBJECT

public:
    ColourSwatch(const QString& objectName, const QColor& colour, QWidget* parent = nullptr);
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_colour;
};

} // namespace kez
