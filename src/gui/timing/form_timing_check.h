#pragma once
// Help > Timing check: runs the trainer's timing check (the pacing timer and the strike poll
// against a virtual panel, quiet and with load of its own) on a worker thread and shows the
// pacing and strike error, the priority the timers ran at, and the verdict.

#include "timingcheck/timing_check.h"
#include "touch/stored_touch_board_tests.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;
class QThread;

namespace kez {

class TimerFactory;

class TFormTimingCheck : public QDialog {
    Q_OBJECT

public:
    // `timers` (the bench's precise timers) must outlive the window.
    TFormTimingCheck(TimerFactory& timers, QWidget* parent);
    // Waits for a check still running.
    ~TFormTimingCheck() override;

    // Starts a check with the strike poll at `scanMs`; ignored while one runs.
    void startCheck(int scanMs);
    bool checking() const { return m_worker != nullptr; }
    // The touch board's tests, newest first (the bench reads them when the check opens).
    void showTouchBoardTests(const std::vector<StoredTouchBoardTest>& tests);
    const std::optional<TimingCheckReport>& lastReport() const { return m_report; }

    // The length of a check in seconds (half quiet, half busy).
    int checkSeconds = 10;

    QLabel* LabelIntro = nullptr;
    QLabel* LabelProgress = nullptr;
    QTableWidget* GridTiming = nullptr;
    QLabel* LabelPriority = nullptr;
    QLabel* LabelVerdict = nullptr;
    // The tests run on the touch board: the lag from each step's start to the frame that showed
    // its light (shown only when there are any).
    QLabel* LabelTouchBoard = nullptr;
    QTableWidget* GridTouchBoard = nullptr;
    QPushButton* ButtonRunCheck = nullptr;
    QPushButton* ButtonClose = nullptr;

signals:
    void checkFinished();

public slots:
    // Closing waits until the check has finished: its threads use the bench's timers.
    void reject() override;

private:
    void showReport(const TimingCheckReport& report);
    void fitGridWidth();
    void fitGridHeight();

    TimerFactory& m_timers;
    int m_scanMs = 1;
    QThread* m_worker = nullptr;
    std::optional<TimingCheckReport> m_report;
};

} // namespace kez
