#include "bench/up_down.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace kez {

UpDown::UpDown(QWidget* parent) : QSpinBox(parent) {
    // The number is shown in the associated edit, not here.
    lineEdit()->hide();
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setWrapping(false);
}

void UpDown::associate(QLineEdit* edit) {
    m_edit = edit;
    edit->setText(QString::number(value()));
    connect(this, &QSpinBox::valueChanged, edit, [edit](int v) { edit->setText(QString::number(v)); });
    // Typing moves the arrows' position without rewriting what was typed: the edit's text
    // stays the value, even outside the arrows' range.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int typed = text.toInt(&ok);
        if (!ok)
            return;
        QSignalBlocker block(this);
        setValue(typed);
    });
}

} // namespace kez
