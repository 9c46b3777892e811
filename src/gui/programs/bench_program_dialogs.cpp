/*
 * Carries out a testing program's requests on the bench by handing each to one of five dialogs,
 * all created in the constructor with the owner window as their parent. Each ask or show method
 * first loads its dialog with the numbers to show, runs it modally with exec(), and then turns
 * what the dialog recorded into the program's own enum. Plain messages skip the dialogs and go
 * through the shared MessagePresenter, with the owner window as parent.
 */
#include "programs/bench_program_dialogs.h"

#include "common/message_presenter.h"
#include "programs/stage_result_dialogs.h"
#include "programs/testing_batch_dialog.h"
#include "programs/timer_display.h"

namespace kez {

BenchProgramDialogs::BenchProgramDialogs(QWidget* owner, MessagePresenter& messages,
                                         const TestingReportWindowDependencies& report)
    : FormTestingBatch(new TFormTestingBatch(owner)), fmTestMode1(new TfmTestMode1(owner)),
      fmTestMode2(new TfmTestMode2(owner)), fmTimerDisplay(new TfmTimerDisplay(owner)),
      FormTestingProgram(new TFormTestingProgram(report, owner)), m_owner(owner), m_messages(messages) {}

std::optional<BatchChoice> BenchProgramDialogs::askBatch() {
    FormTestingBatch->prepare();
    // Any ending other than Accepted gives no batch, so the program gets nullopt and starts
    // nothing.
    if (FormTestingBatch->exec() != QDialog::Accepted)
        return std::nullopt;
    return FormTestingBatch->choice();
}

ProgramDialogs::StageOneChoice BenchProgramDialogs::showProactionResult(int averageMs) {
    fmTestMode1->showAverage(averageMs);
    // The exec() result is ignored and the dialog's choice member decides: only NextStageChoice
    // moves on, and any other value reads as Exit.
    fmTestMode1->exec();
    return fmTestMode1->choice == TfmTestMode1::NextStageChoice ? StageOneChoice::NextStage
                                                                : StageOneChoice::Exit;
}

void BenchProgramDialogs::countdown(const QString& message, int seconds) {
    fmTimerDisplay->setMessage(message);
    fmTimerDisplay->setSeconds(seconds);
    // This blocks until the dialog closes, so the program waits for the whole count before it goes
    // on.
    fmTimerDisplay->exec();
}

ProgramDialogs::StageTwoChoice BenchProgramDialogs::showReactionResult(int proactionAverageMs,
                                                                       int thresholdMs) {
    fmTestMode2->showResults(proactionAverageMs, thresholdMs);
    fmTestMode2->exec();
    // Only ViewChoice opens the report; any other choice reads as Exit.
    return fmTestMode2->choice == TfmTestMode2::ViewChoice ? StageTwoChoice::ViewReport
                                                           : StageTwoChoice::Exit;
}

void BenchProgramDialogs::showReport(int batchId, const QString& clientName) {
    FormTestingProgram->showReport(batchId, clientName);
}

void BenchProgramDialogs::inform(const BenchMessage& message) {
    m_messages.inform(m_owner, message.caption, message.text);
}

} // namespace kez
