/*
 * Builds the two stage result dialogs from placed labels and buttons. Each button, through
 * closesWith(), writes its choice code into the dialog's `choice` and then accepts. showAverage()
 * and showResults() reset `choice` to 0 and fill the value labels. A caller therefore runs a show
 * method, then exec(), then reads `choice`. A dialog closed any other way, such as with Escape,
 * leaves `choice` at 0.
 */
#include "programs/stage_result_dialogs.h"

#include "programs/program_dialog_frame.h"

namespace kez {

namespace {

// Whole milliseconds with a unit, for example 245 becomes "245 ms".
QString msText(int ms) {
    return QString::number(ms) + QStringLiteral(" ms");
}

// A button that closes `dialog` with OK after noting its choice.
void closesWith(QDialog* dialog, QPushButton* button, int* choice, int code) {
    // With the dialog as the connection context, the lambda cannot run after the dialog is gone;
    // the code is stored before accept() so it is set when exec() returns.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, choice, code] {
        *choice = code;
        dialog->accept();
    });
}

QLabel* valueLabel(QWidget* parent, const char* name, int x, int y) {
    QLabel* label = placedLabel(parent, name, QString(), x, y, 110, 24);
    QFont font = label->font();
    font.setPixelSize(18);
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TfmTestMode1::TfmTestMode1(QWidget* parent) : QDialog(parent) {
    setUpProgramDialog(*this, "fmTestMode1", 320, 130);
    setWindowTitle(tr("Testing Program: Proaction"));
    Label1 = placedLabel(this, "Label1", tr("Average Score"), 16, 20, 170, 24);
    lbSecond = valueLabel(this, "lbSecond", 190, 20);
    btTraining = placedButton(this, "btTraining", tr("Stage Two"), 40, 80, 110, 30);
    btSaveExit = placedButton(this, "btSaveExit", tr("Exit"), 170, 80, 110, 30);
    closesWith(this, btTraining, &choice, NextStageChoice);
    closesWith(this, btSaveExit, &choice, ExitChoice);
}

void TfmTestMode1::showAverage(int averageMs) {
    // The reset clears the code left by an earlier showing, so a dialog closed without a button
    // click reports 0 and not the old choice.
    choice = 0;
    lbSecond->setText(msText(averageMs));
}

TfmTestMode2::TfmTestMode2(QWidget* parent) : QDialog(parent) {
    setUpProgramDialog(*this, "fmTestMode2", 360, 150);
    setWindowTitle(tr("Testing Program: Reaction"));
    Label2 = placedLabel(this, "Label2", tr("Average Proaction Time:"), 16, 16, 210, 24);
    lbProactionSecond = valueLabel(this, "lbProactionSecond", 230, 16);
    Label1 = placedLabel(this, "Label1", tr("Reaction Time to Hit All Lights:"), 16, 50, 210, 24);
    lbSecond = valueLabel(this, "lbSecond", 230, 50);
    ButtonView = placedButton(this, "ButtonView", tr("View Results"), 50, 100, 120, 30);
    btSaveExit = placedButton(this, "btSaveExit", tr("Exit"), 190, 100, 120, 30);
    closesWith(this, ButtonView, &choice, ViewChoice);
    closesWith(this, btSaveExit, &choice, ExitChoice);
}

void TfmTestMode2::showResults(int proactionAverageMs, int thresholdMs) {
    // Both values are whole milliseconds and are shown as they are passed in, without rounding or
    // checks.
    choice = 0;
    lbProactionSecond->setText(msText(proactionAverageMs));
    lbSecond->setText(msText(thresholdMs));
}

} // namespace kez
