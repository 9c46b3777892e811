#pragma once
// RequestSave: where a finished test goes. Lives on the owner (user-interface) thread, so the
// database work never runs on the engine's timer threads.
//
// The first bench saves at once and then tells a linked second bench (peer command 8, 1).
// A second bench holds its finished test until the first bench reports a save, so the first
// bench's test row always comes first; a first-bench test that was stopped instead keeps the
// second bench waiting for the next one.

#include "bench_data.h"
#include "bench_model.h"

#include <QObject>
#include <functional>
#include <optional>

namespace kez {

class SaveCoordinator : public QObject {
    Q_OBJECT
public:
    using SaveFunction = std::function<SaveOutcome(const CompletedTest&)>;

    SaveCoordinator(SaveFunction save, int benchNumber, QObject* parent = nullptr);

    bool waitingForPeer() const { return m_armed.has_value(); }

public slots:
    // The end of every completed test.
    void requestSave(const kez::CompletedTest& test);
    // Second bench: the first bench's command 8 with its value (1 after each of its saves).
    void peerSaved(int value);

signals:
    void testSaved(int testId, const kez::CompletedTest& test);
    // Nothing was stored; the message says why (the window shows it).
    void saveFailed(const kez::BenchMessage& message);
    void peerCommand(int code, int value);

private:
    void saveNow(const CompletedTest& test);
    void commitIfPeerSaved();

    SaveFunction m_save;
    const int m_benchNumber;
    std::optional<CompletedTest> m_armed; // second bench: the test waiting for the first bench
    int m_peerSaved = 0;
};

} // namespace kez
