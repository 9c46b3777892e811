/*
 * Counts down before a block of reaction runs and closes itself with OK at the end. Each showing
 * restarts a Countdown from the seconds the caller set and starts a one-second timer. Each tick
 * advances the countdown, shows the seconds left and accepts once tick() reports the end. Pause
 * stops the timer and the countdown, and Resume restarts both, with the two buttons taking turns
 * in one place. Start accepts at once, and done() stops the timer on every kind of close.
 */
#include "programs/timer_display.h"

#include "programs/program_dialog_frame.h"

#include <QTimer>

namespace kez {

TfmTimerDisplay::TfmTimerDisplay(QWidget* parent) : QDialog(parent) {
    setUpProgramDialog(*this, "fmTimerDisplay", 420, 190);
    setWindowTitle(tr("Testing Program"));
    lbVariableText = placedLabel(this, "lbVariableText", QString(), 10, 12, 400, 40, Qt::AlignCenter);
    lbVariableText->setWordWrap(true);
    lbCaption = placedLabel(this, "lbCaption", tr("The next test starts in"), 20, 70, 160, 40,
                            Qt::AlignRight | Qt::AlignVCenter);
    lbSeconds = placedLabel(this, "lbSeconds", QString(), 185, 62, 60, 56, Qt::AlignCenter);
    QFont big = lbSeconds->font();
    big.setPixelSize(36);
    big.setBold(true);
    lbSeconds->setFont(big);
    lbText = placedLabel(this, "lbText", tr("seconds"), 250, 70, 150, 40);
    btPause = placedButton(this, "btPause", tr("Pause"), 60, 140, 120, 30);
    // Resume shares Pause's geometry; only one of the two is visible at a time.
    btResume = placedButton(this, "btResume", QStringLiteral("Resume"), 60, 140, 120, 30);
    BitBtn1 = placedButton(this, "BitBtn1", tr("Start"), 240, 140, 120, 30);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer ticks once per second.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfmTimerDisplay::Timer1Timer);
    connect(btPause, &QPushButton::clicked, this, &TfmTimerDisplay::btPauseClick);
    connect(btResume, &QPushButton::clicked, this, &TfmTimerDisplay::btResumeClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmTimerDisplay::setMessage(const QString& text) {
    lbVariableText->setText(text);
}

void TfmTimerDisplay::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The countdown starts again from m_seconds on every showing, so a reused dialog never resumes
    // from where it stopped last time.
    m_countdown.begin(m_seconds);
    lbSeconds->setText(QString::number(m_countdown.shownSeconds()));
    btResume->setVisible(false);
    btPause->setVisible(true);
    Timer1->start();
}

void TfmTimerDisplay::done(int result) {
    // Stopping first means no tick reaches Timer1Timer() once the dialog has closed by any path.
    Timer1->stop();
    QDialog::done(result);
}

void TfmTimerDisplay::Timer1Timer() {
    // The tick comes before the label update, so the last tick shows the final count before the
    // dialog accepts.
    const bool closed = m_countdown.tick();
    lbSeconds->setText(QString::number(m_countdown.shownSeconds()));
    if (closed)
        accept();
}

void TfmTimerDisplay::btPauseClick() {
    // The timer is stopped before the countdown is paused, so no tick falls between the two.
    Timer1->stop();
    m_countdown.pause();
    btPause->setVisible(false);
    btResume->setVisible(true);
}

void TfmTimerDisplay::btResumeClick() {
    // The countdown resumes before the timer restarts, so the first tick after Resume finds it
    // running.
    m_countdown.resume();
    btResume->setVisible(false);
    btPause->setVisible(true);
    Timer1->start();
}

} // namespace kez
