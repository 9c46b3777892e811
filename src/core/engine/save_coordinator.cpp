#include "save_coordinator.h"

namespace kez {

SaveCoordinator::SaveCoordinator(SaveFunction save, int benchNumber, QObject* parent)
    : QObject(parent), m_save(std::move(save)), m_benchNumber(benchNumber) {}

void SaveCoordinator::requestSave(const CompletedTest& test) {
    if (m_benchNumber == 2) {
        m_armed = test;
        commitIfPeerSaved();
        return;
    }
    saveNow(test);
}

void SaveCoordinator::peerSaved(int value) {
    m_peerSaved = value;
    commitIfPeerSaved();
}

void SaveCoordinator::commitIfPeerSaved() {
    if (!m_armed || m_peerSaved != 1)
        return;
    const CompletedTest test = std::move(*m_armed);
    m_armed.reset();
    m_peerSaved = 0;
    saveNow(test);
}

void SaveCoordinator::saveNow(const CompletedTest& test) {
    const SaveOutcome outcome = m_save(test);
    if (!outcome.saved) {
        emit saveFailed(
            BenchMessage{QStringLiteral("测试未保存，数据库中没有写入任何内容。\n") + outcome.error,
                         QStringLiteral("保存测试失败")});
        return;
    }
    emit testSaved(outcome.testId, test);
    if (m_benchNumber == 1)
        emit peerCommand(8, 1);
}

} // namespace kez
