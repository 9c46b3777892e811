/*
 * Holds the bench state behind a mutex so the engine can publish it from any thread and the window
 * can copy it. `publish` stores a state only when its sequence number is not older than the last
 * one stored, then always emits `changed`. `announce` forwards a message-box request as a signal.
 */
#include "bench_model.h"

namespace kez {

QColor lightFillColour(LightFill fill) {
    switch (fill) {
    case LightFill::Face:
        // Face gives an invalid QColor, so the caller has to fall back to its own palette.
        return QColor();
    case LightFill::Grey:
        return QColor(128, 128, 128);
    case LightFill::Red:
        return QColor(255, 0, 0);
    case LightFill::Aqua:
        return QColor(0, 255, 255);
    case LightFill::Lime:
        return QColor(0, 255, 0);
    case LightFill::Yellow:
        return QColor(255, 255, 0);
    }
    return QColor();
}

BenchModel::BenchModel(QObject* parent) : QObject(parent) {
    qRegisterMetaType<kez::BenchAspects>();
    qRegisterMetaType<kez::BenchMessage>();
}

BenchState BenchModel::snapshot() const {
    std::lock_guard lock(m_mutex);
    return m_state;
}

void BenchModel::publish(std::uint64_t sequence, const BenchState& state, BenchAspects aspects) {
    {
        std::lock_guard lock(m_mutex);
        // `>=` lets a repeated sequence number replace the stored state. The signal is emitted
        // after the lock is released, so a slot connected directly can call snapshot.
        if (sequence >= m_sequence) {
            m_sequence = sequence;
            m_state = state;
        }
    }
    emit changed(aspects);
}

void BenchModel::announce(const BenchMessage& message) {
    emit messageRequested(message);
}

} // namespace kez
