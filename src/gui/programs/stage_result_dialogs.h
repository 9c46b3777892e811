#pragma once
// The two result dialogs of a testing program. Both close with OK; `choice` says which button
// closed them (the codes the program acts on).

#include <QDialog>

class QLabel;
class QPushButton;

namespace kez {

// Stage 1: the proaction average; go on to stage 2 or leave.
class TfmTestMode1 : public QDialog {
    Q_OBJECT
public:
    static constexpr int ExitChoice = 1;
    static constexpr int NextStageChoice = 3;

    explicit TfmTestMode1(QWidget* parent);
    void showAverage(int averageMs);
    int choice = 0;

    QLabel* Label1 = nullptr;
    QLabel* lbSecond = nullptr;
    QPushButton* btTraining = nullptr;
    QPushButton* btSaveExit = nullptr;
};

// Stage 2: the proaction average and the reaction threshold; view the report or leave.
class TfmTestMode2 : public QDialog {
    Q_OBJECT
public:
    static constexpr int ViewChoice = 2;
    static constexpr int ExitChoice = 4;

    explicit TfmTestMode2(QWidget* parent);
    void showResults(int proactionAverageMs, int thresholdMs);
    int choice = 0;

    QLabel* Label2 = nullptr;
    QLabel* lbProactionSecond = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lbSecond = nullptr;
    QPushButton* ButtonView = nullptr;
    QPushButton* btSaveExit = nullptr;
};

} // namespace kez
