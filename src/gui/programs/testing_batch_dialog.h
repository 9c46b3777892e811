#pragma once
// The batch dialog of a testing program: random order, the rest time between runs (1..20 s)
// and the number of lights (10, 20 or 30). The up-downs are not bound to their edits: a click
// on one writes its position into its edit, and the program reads the positions.

#include "programs/program_dialogs.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kez {

class TFormTestingBatch : public QDialog {
    Q_OBJECT
public:
    explicit TFormTestingBatch(QWidget* parent);

    // The dialog as the Testing Program button prepares it each time: headline, defaults
    // (not random, 5 s, 20 lights), 2 trial and 4 measurement runs.
    void prepare();
    // What the operator chose (the up-down positions).
    BatchChoice choice() const;

    QFrame* PanelHeadline = nullptr;
    QLabel* LabelHeadline = nullptr;
    QCheckBox* CheckBoxRandom = nullptr;
    QLabel* LabelTBER = nullptr;
    QLineEdit* EditTimeBetweenReps = nullptr;
    QSpinBox* UpDownTBER = nullptr;
    QLabel* LabelNOL = nullptr;
    QLineEdit* EditNumberOfLights = nullptr;
    QSpinBox* UpDownNOL = nullptr;
    QLabel* lbTrialRuns = nullptr;
    QLabel* lb2runs = nullptr;
    QLabel* lbMeasurementRuns = nullptr;
    QLabel* lb4Runs = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

public slots:
    void UpDownTBERClick();
    void UpDownNOLClick();
};

} // namespace kez
