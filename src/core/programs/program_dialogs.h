#pragma once
// What a testing program asks and tells the operator. The bench answers with its modal dialogs,
// a headless run answers by itself, tests script the answers. Every call returns once the
// operator has answered; the engine keeps its own timing meanwhile (no run is in progress when
// any of them is asked).

#include "engine/bench_model.h"

#include <QString>
#include <optional>

namespace kez {

struct BatchChoice {
    bool randomOrder = false;
    int restSeconds = 5; // between runs, 1..20
    int lightCount = 20; // 10, 20 or 30
};

class ProgramDialogs {
public:
    enum class StageOneChoice { NextStage, Exit };
    enum class StageTwoChoice { ViewReport, Exit };

    virtual ~ProgramDialogs() = default;
    // The batch dialog: empty when the operator leaves it with Exit.
    virtual std::optional<BatchChoice> askBatch() = 0;
    // The proaction result (the average whole-test time of the measured runs).
    virtual StageOneChoice showProactionResult(int averageMs) = 0;
    // The countdown before a block of reaction runs; returns when it has closed.
    virtual void countdown(const QString& message, int seconds) = 0;
    // The reaction result.
    virtual StageTwoChoice showReactionResult(int proactionAverageMs, int thresholdMs) = 0;
    // The testing program report of the batch.
    virtual void showReport(int batchId, const QString& clientName) = 0;
    // Something the operator must know (a refusal, an error, an early end).
    virtual void inform(const BenchMessage& message) = 0;
};

} // namespace kez
