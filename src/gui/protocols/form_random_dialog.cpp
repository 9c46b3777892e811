/*
 * Builds a dialog where a two-digit line edit and a wrapping 1..99 spin box mirror each other;
 * count() reads the line edit, so the text, not the spin box, is the answer. Stepping the spin box
 * rewrites the text, and typing moves the spin box only when the typed number is at least 1. Each
 * showing resets both to 1 and selects the text, so the first keystroke replaces it.
 */
#include "protocols/form_random_dialog.h"

#include "common/named_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kez {

TFormRandomDialog::TFormRandomDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormRandomDialog"));
    setWindowTitle(tr("Number of Random Lights"));
    LabelRandomLEDs = named(new QLabel(tr("Number of Lights")), "LabelRandomLEDs");
    EditRandomLEDs = named(new QLineEdit(QStringLiteral("1")), "EditRandomLEDs");
    // Two characters plus the validator below cap typed input at 99; an empty or "0" text is still
    // allowed, and count() then gives 0.
    EditRandomLEDs->setMaxLength(2);
    // Digits only: any other key is discarded.
    EditRandomLEDs->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), EditRandomLEDs));
    UpDownRandomLEDs = named(new QSpinBox, "UpDownRandomLEDs");
    UpDownRandomLEDs->setRange(1, 99);
    // With wrapping, stepping up from 99 gives 1 and stepping down from 1 gives 99, and each
    // change rewrites the text.
    UpDownRandomLEDs->setWrapping(true);
    UpDownRandomLEDs->setFixedWidth(40);
    connect(UpDownRandomLEDs, &QSpinBox::valueChanged, EditRandomLEDs,
            [this](int value) { EditRandomLEDs->setText(QString::number(value)); });
    connect(EditRandomLEDs, &QLineEdit::textEdited, UpDownRandomLEDs, [this](const QString& text) {
        // Blocks valueChanged so setting the spin box does not rewrite the text being typed;
        // otherwise "07" would turn into "7" under the cursor.
        const QSignalBlocker block(UpDownRandomLEDs);
        // Text "0" or "" gives 0 and leaves the spin box where it was, so the two can disagree
        // until the next step.
        if (const int typed = text.toInt(); typed >= 1)
            UpDownRandomLEDs->setValue(typed);
    });
    BitBtn1 = named(new QPushButton(tr("OK")), "BitBtn1");
    BitBtn2 = named(new QPushButton(tr("Exit")), "BitBtn2");
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* count = new QHBoxLayout;
    count->addWidget(LabelRandomLEDs);
    count->addWidget(EditRandomLEDs);
    count->addWidget(UpDownRandomLEDs);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(count);
    layout->addLayout(buttons);
}

int TFormRandomDialog::count() const {
    return EditRandomLEDs->text().toInt();
}

void TFormRandomDialog::showEvent(QShowEvent* event) {
    // The spin box is set first because valueChanged fires only on a change; the explicit text
    // keeps "1" shown even when the spin box was already 1.
    UpDownRandomLEDs->setValue(1);
    EditRandomLEDs->setText(QStringLiteral("1"));
    EditRandomLEDs->selectAll();
    QDialog::showEvent(event);
}

} // namespace kez
