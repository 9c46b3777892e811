#pragma once
// What the test bench window renders. The engine publishes its state here after every command,
// tick and strike; the window reacts to `changed` (queued when the engine ran on a timer
// thread) and reads a snapshot. Safe to read from any thread.

#include "bench_state.h"
#include "timing/realtime_thread.h"

#include <QFlags>
#include <QObject>
#include <cstdint>
#include <mutex>

namespace kez {

// Which parts of the state a change touched, so a window repaints only those.
enum class BenchAspect {
    Grid = 0x1,       // rows and headers
    Lights = 0x2,     // light looks
    Summary = 0x4,    // the summary labels and the progress bar
    Controls = 0x8,   // enabled and visible states
    Mode = 0x10,      // mode index and interval texts
    Colours = 0x20,   // colour choices, swatches, intensity
    Adjacency = 0x40, // offset and picker
    Identity = 0x80,  // client, administrator, protocol, comment
};
Q_DECLARE_FLAGS(BenchAspects, BenchAspect)
Q_DECLARE_OPERATORS_FOR_FLAGS(BenchAspects)

// A message box the window must show (OK button only).
struct BenchMessage {
    QString text;
    QString caption;
    bool operator==(const BenchMessage&) const = default;
};

class BenchModel : public QObject {
    Q_OBJECT
public:
    explicit BenchModel(QObject* parent = nullptr);

    BenchState snapshot() const;

    // Called by the engine after each turn: stores the state and announces the change. A
    // state older than one already published (turns on two threads finishing out of order)
    // is not stored; the change is still announced, and the snapshot is the newer state.
    void publish(std::uint64_t sequence, const BenchState& state, BenchAspects aspects);
    // Called by the engine: asks the window to show a message box.
    void announce(const BenchMessage& message);

signals:
    void changed(kez::BenchAspects aspects);
    void messageRequested(const kez::BenchMessage& message);

private:
    mutable PriorityInheritingMutex m_mutex; // guards m_state
    BenchState m_state;
    std::uint64_t m_sequence = 0;
};

} // namespace kez

Q_DECLARE_METATYPE(kez::BenchAspects)
Q_DECLARE_METATYPE(kez::BenchMessage)
