#pragma once
// A finished test as a bench hands it to the save, of a protocol of the installed database:
// every step of the protocol struck self-paced, `stepMs` apart, by client 1 with administrator 1
// on the 80-light panel. It passes the kept-test check, so a test that keeps it in a file sees
// it taken again (link the test with kez_core_engine).

#include "engine/bench_data.h"

#include <optional>

namespace kez::testing {

// Empty when the protocol cannot be read.
inline std::optional<CompletedTest> storableTest(BenchData& data, qint64 endedSeconds,
                                                 const QString& protocolId = QStringLiteral("1"),
                                                 int stepMs = 300) {
    QString error;
    const std::optional<ProtocolRecord> protocol = data.readProtocol(protocolId, &error);
    if (!protocol || protocol->steps.empty())
        return std::nullopt;
    CompletedTest test;
    static_cast<ProtocolParameters&>(test) = *protocol;
    test.mode = 0;
    test.clientId = test.adminId = QStringLiteral("1");
    test.protocolId = protocolId;
    test.endedSeconds = endedSeconds;
    int running = 0;
    for (const ProtocolLight& step : protocol->steps) {
        running += stepMs;
        test.results.push_back(StepResult{false, step.q, step.l, running, stepMs});
    }
    test.lightCount = int(test.results.size());
    test.summary = TestSummary{stepMs, stepMs, stepMs, running, 100.0f, 0.0f};
    return test;
}

} // namespace kez::testing
