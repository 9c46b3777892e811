#pragma once
// "Edit Test Comment": a box for a stored test's comment. The caller fills MemoEditText,
// runs exec() and reads Saved().

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kez {

class TFormEditText : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditText(QWidget* parent = nullptr);

    // True when the dialog was left with "Save Changes" (cleared at every showing).
    bool Saved() const { return m_saved; }

    QLabel* Label1;
    QPlainTextEdit* MemoEditText;
    QPushButton* ButtonSave;
    QPushButton* ButtonExit;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_saved = false;
};

} // namespace kez
