#pragma once
// The countdown before a block of reaction runs: a message, the seconds left, Pause/Resume
// and "开始" to begin at once. It closes with OK by itself when the countdown is over.

#include "programs/countdown.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace kez {

class TfmTimerDisplay : public QDialog {
    Q_OBJECT
public:
    explicit TfmTimerDisplay(QWidget* parent);

    // Set by the caller before showing: the centred message and the seconds (0: 30).
    void setMessage(const QString& text);
    void setSeconds(int seconds) { m_seconds = seconds; }

    QLabel* lbVariableText = nullptr;
    QLabel* lbCaption = nullptr;
    QLabel* lbSeconds = nullptr;
    QLabel* lbText = nullptr;
    QPushButton* btPause = nullptr;
    QPushButton* btResume = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    void Timer1Timer();
    void btPauseClick();
    void btResumeClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    Countdown m_countdown;
    int m_seconds = Countdown::DefaultSeconds;
};

} // namespace kez
