/*
 * The owner widget and the presenter are kept for the object's whole life, so both must outlive
 * it.
 */
#pragma once
// The bench's answers to a testing program: its modal dialogs, parented to the bench window,
// and the report window.

#include "programs/program_dialogs.h"
#include "programs/testing_program_report.h"

namespace kez {

class MessagePresenter;
class TFormTestingBatch;
class TfmTestMode1;
class TfmTestMode2;
class TfmTimerDisplay;

class BenchProgramDialogs final : public ProgramDialogs {
public:
    BenchProgramDialogs(QWidget* owner, MessagePresenter& messages,
                        const TestingReportWindowDependencies& report);

    std::optional<BatchChoice> askBatch() override;
    StageOneChoice showProactionResult(int averageMs) override;
    void countdown(const QString& message, int seconds) override;
    StageTwoChoice showReactionResult(int proactionAverageMs, int thresholdMs) override;
    void showReport(int batchId, const QString& clientName) override;
    void inform(const BenchMessage& message) override;

    // These five pointers are public so the bench can reach the dialogs directly. They start as
    // null and are filled by the constructor, so they are set only once it has run.
    TFormTestingBatch* FormTestingBatch = nullptr;
    TfmTestMode1* fmTestMode1 = nullptr;
    TfmTestMode2* fmTestMode2 = nullptr;
    TfmTimerDisplay* fmTimerDisplay = nullptr;
    TFormTestingProgram* FormTestingProgram = nullptr;

private:
    // The owner is the parent passed to inform() for every message box.
    QWidget* m_owner;
    // This is held by reference, so the presenter given to the constructor must stay alive as long
    // as this object.
    MessagePresenter& m_messages;
};

} // namespace kez
