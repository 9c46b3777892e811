#pragma once
// Where a running testing program stands, on the bench: the stage, the run and whether it
// counts, the reaction block and its interval, and what comes next. The operator can see
// between runs and during them how far the program has gone without counting dialogs. Shown
// only while a program runs.

#include "programs/program_standing.h"

#include <QGroupBox>

class QLabel;

namespace kez {

class TestingProgram;

class ProgramStandingPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ProgramStandingPanel(QWidget* parent = nullptr);

    // Shows where `program` stands from now on, whenever it moves on.
    void follow(const TestingProgram& program);
    void showStanding(const ProgramStanding& standing);

    QLabel* LabelProgramStage = nullptr;
    QLabel* LabelProgramPlace = nullptr;
    QLabel* LabelProgramNext = nullptr;
};

} // namespace kez
