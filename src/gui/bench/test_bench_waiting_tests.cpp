// How many finished tests wait to be stored (the database server away, a locked database file):
// in the status bar for as long as any waits, so the operator knows without the failure's message
// box, which is shown only once per failed save. And, on a second bench, that its finished test
// waits for the first bench's test of the same run to be stored first.

#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "engine/save_coordinator.h"
#include "keeping/unsaved_tests.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>

namespace kez {

void TFormTestBench::buildWaitingTestsNote() {
    WaitingTestsNote = new QLabel(this);
    WaitingTestsNote->setObjectName(QStringLiteral("WaitingTestsNote"));
    // Permanent: the timed notes on the other test bench do not hide it.
    statusBar()->addPermanentWidget(WaitingTestsNote);
    WaitingTestsNote->hide();
    connect(&m_deps.station.saves(), &SaveCoordinator::unsavedCountChanged, this,
            &TFormTestBench::showWaitingTests);
    showWaitingTests(m_deps.station.saves().unsavedCount());

    HeldTestNote = new QLabel(QStringLiteral("测试已完成，等待第一测试台保存本轮测试后存入"), this);
    HeldTestNote->setObjectName(QStringLiteral("HeldTestNote"));
    HeldTestNote->setToolTip(
        QStringLiteral("第一测试台的本轮测试存入数据库后，本测试随即存入；第一测试台停止测试或开始下一轮时也会存入。"));
    statusBar()->addPermanentWidget(HeldTestNote);
    HeldTestNote->hide();
    connect(&m_deps.station.saves(), &SaveCoordinator::waitingForPeerChanged, this,
            &TFormTestBench::showHeldTest);
}

void TFormTestBench::showHeldTest(bool held) {
    HeldTestNote->setVisible(held);
    updateTimingNote();
}

void TFormTestBench::showWaitingTests(int count) {
    WaitingTestsNote->setText(QStringLiteral("等待保存的测试：%1").arg(count));
    WaitingTestsNote->setToolTip(
        QStringLiteral("%1 个已完成的测试尚未存入数据库（数据库服务器无法连接，或数据库文件被锁定）。"
                       "它们保存在 %2 中，没有测试运行时每 %3 秒再次尝试保存，存入后自动删除。")
            .arg(count)
            .arg(QDir::toNativeSeparators(unsavedTestsFolder(m_deps.root) + QLatin1Char('/')))
            .arg(WaitingTestsRetryMs / 1000));
    WaitingTestsNote->setVisible(count > 0);
    // The status bar shows while any of its notes does.
    updateTimingNote();
}

} // namespace kez
