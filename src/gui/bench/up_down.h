#pragma once
// A pair of arrow buttons that steps a number shown in a separate edit. The edit's text is
// what the bench reads; the arrows only change it, within their range and step.

#include <QSpinBox>

class QLineEdit;

namespace kez {

class UpDown : public QSpinBox {
    Q_OBJECT

public:
    explicit UpDown(QWidget* parent = nullptr);

    // Shows the position in `edit` from now on, and follows what is typed there.
    void associate(QLineEdit* edit);
    QLineEdit* associate() const { return m_edit; }

    QSize sizeHint() const override { return {17, 21}; }
    QSize minimumSizeHint() const override { return {17, 21}; }

private:
    QLineEdit* m_edit = nullptr;
};

} // namespace kez
