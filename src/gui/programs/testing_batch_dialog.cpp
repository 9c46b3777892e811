/*
 * Builds the batch dialog that sets up a testing program run. Each up-down spin hides its own
 * digits and sits beside a read-only edit, and its valueChanged slot copies the position into that
 * edit. prepare() restores the headline and the defaults, and the constructor calls it once. "Load
 * And Run" accepts and "Exit" rejects. After the dialog closes, choice() reads the spin positions
 * rather than the edits and rounds the light count to a multiple of ten.
 */
#include "programs/testing_batch_dialog.h"

#include "programs/program_dialog_frame.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

namespace kez {

namespace {

QSpinBox* arrowsOnly(QWidget* parent, const char* name, int x, int y, int minimum, int maximum, int step) {
    // At 17 px wide only the arrows of the spin are visible, and its transparent text hides the
    // number it holds.
    auto* upDown = placed(new QSpinBox(parent), name, x, y, 17, 21);
    upDown->setRange(minimum, maximum);
    upDown->setSingleStep(step);
    // The number shows in the edit beside it; the arrows only step it.
    upDown->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; }"));
    return upDown;
}

} // namespace

TFormTestingBatch::TFormTestingBatch(QWidget* parent) : QDialog(parent) {
    setUpProgramDialog(*this, "FormTestingBatch", 300, 250);
    setWindowTitle(tr("Testing Program"));

    PanelHeadline = placed(new QFrame(this), "PanelHeadline", 8, 8, 284, 36);
    PanelHeadline->setFrameShape(QFrame::Panel);
    LabelHeadline = placedLabel(PanelHeadline, "LabelHeadline", QString(), 0, 0, 284, 36, Qt::AlignCenter);
    CheckBoxRandom = placed(new QCheckBox(tr("Random Lights"), this), "CheckBoxRandom", 24, 56, 200, 20);

    LabelTBER = placedLabel(this, "LabelTBER", tr("Rest Between Runs (s)"), 24, 88, 150, 21);
    EditTimeBetweenReps = placed(new QLineEdit(this), "EditTimeBetweenReps", 180, 88, 40, 21);
    // The edits only mirror the spins, so the operator cannot type a value that the spins would
    // not hold.
    EditTimeBetweenReps->setReadOnly(true);
    // The rest time runs from 1 to 20 seconds in steps of one.
    UpDownTBER = arrowsOnly(this, "UpDownTBER", 220, 88, 1, 20, 1);
    LabelNOL = placedLabel(this, "LabelNOL", tr("Number of Lights"), 24, 118, 150, 21);
    EditNumberOfLights = placed(new QLineEdit(this), "EditNumberOfLights", 180, 118, 40, 21);
    EditNumberOfLights->setReadOnly(true);
    // The light count steps 10, 20, 30, and the spin cannot wrap past either end.
    UpDownNOL = arrowsOnly(this, "UpDownNOL", 220, 118, 10, 30, 10);

    lbTrialRuns = placedLabel(this, "lbTrialRuns", tr("Trial Runs"), 24, 150, 150, 18);
    lb2runs = placedLabel(this, "lb2runs", QString(), 180, 150, 40, 18);
    lbMeasurementRuns = placedLabel(this, "lbMeasurementRuns", tr("Measured Runs"), 24, 172, 150, 18);
    lb4Runs = placedLabel(this, "lb4Runs", QString(), 180, 172, 40, 18);

    BitBtn1 = placedButton(this, "BitBtn1", tr("Load And Run"), 40, 206, 100, 30);
    BitBtn2 = placedButton(this, "BitBtn2", tr("Exit"), 160, 206, 100, 30);
    // As the default button, "Load And Run" takes Enter, so Enter starts the run.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(UpDownTBER, &QSpinBox::valueChanged, this, &TFormTestingBatch::UpDownTBERClick);
    connect(UpDownNOL, &QSpinBox::valueChanged, this, &TFormTestingBatch::UpDownNOLClick);
    // The dialog is usable as soon as it is built; the caller may call prepare() again before each
    // showing to bring back the defaults.
    prepare();
}

void TFormTestingBatch::prepare() {
    LabelHeadline->setText(tr("Test Mode: Proaction"));
    for (QWidget* shown :
         std::initializer_list<QWidget*>{CheckBoxRandom, LabelTBER, EditTimeBetweenReps, UpDownTBER, LabelNOL,
                                         EditNumberOfLights, UpDownNOL})
        shown->setVisible(true);
    CheckBoxRandom->setChecked(false);
    // setValue() emits valueChanged only when the value changes, so with the spin already at 5 the
    // edit would not be refreshed; the next line writes it directly for that case.
    UpDownTBER->setValue(5);
    EditTimeBetweenReps->setText(QStringLiteral("5"));
    UpDownNOL->setValue(20);
    EditNumberOfLights->setText(QStringLiteral("20"));
    lb2runs->setText(QStringLiteral("2"));
    lb4Runs->setText(QStringLiteral("4"));
}

BatchChoice TFormTestingBatch::choice() const {
    // The count is rounded to the nearest ten, with halves going up, and then held to 10..30: 15
    // gives 20 and 14 gives 10, while 20 stays 20.
    const int lights = std::clamp((UpDownNOL->value() + 5) / 10 * 10, 10, 30);
    return BatchChoice{CheckBoxRandom->isChecked(), UpDownTBER->value(), lights};
}

void TFormTestingBatch::UpDownTBERClick() {
    EditTimeBetweenReps->setText(QString::number(UpDownTBER->value()));
}

void TFormTestingBatch::UpDownNOLClick() {
    EditNumberOfLights->setText(QString::number(UpDownNOL->value()));
}

} // namespace kez
