#pragma once
// "Number of Random Lights": asks the design bench how many random steps to create (1..99).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kez {

class TFormRandomDialog : public QDialog {
    Q_OBJECT

public:
    explicit TFormRandomDialog(QWidget* parent = nullptr);

    // The number typed or stepped to; 0 when the box was emptied.
    int count() const;

    QLabel* LabelRandomLEDs;
    QLineEdit* EditRandomLEDs;
    QSpinBox* UpDownRandomLEDs;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    // Every opening starts at 1.
    void showEvent(QShowEvent* event) override;
};

} // namespace kez
