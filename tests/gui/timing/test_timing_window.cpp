// How the bench tells the operator about its timing: the status note while a timer thread has
// no real-time priority, and Help > Timing check.

#include "bench_rig.h"
#include "scripted_scheduling.h"
#include "test_main.h"
#include "timing/form_timing_check.h"
#include "timing/realtime_priority.h"
#include "timingcheck/timing_check.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// A RealtimeKit service that grants or refuses without a bus.
class AnsweringService final : public RealtimeService {
public:
    explicit AnsweringService(bool grants) : m_grants(grants) {}
    std::optional<Limits> limits(QString*) override { return Limits{20, 200000}; }
    bool makeThreadRealtime(std::uint64_t, int, QString* why) override {
        if (!m_grants)
            *why = QStringLiteral("Operation not permitted");
        return m_grants;
    }

private:
    bool m_grants;
};

} // namespace

class TestTimingWindow : public QObject {
    Q_OBJECT

private slots:
    void statusNoteShownExactlyWithoutRealtime_data();
    void statusNoteShownExactlyWithoutRealtime();
    void helpTimingCheckRunsAndShowsTheReport();
};

void TestTimingWindow::statusNoteShownExactlyWithoutRealtime_data() {
    QTest::addColumn<bool>("directGranted");
    QTest::addColumn<int>("service"); // 0 none, 1 grants, 2 refuses
    QTest::addColumn<bool>("noteShown");
    QTest::newRow("SCHED_FIFO directly") << true << 0 << false;
    QTest::newRow("granted by the service") << false << 1 << false;
    QTest::newRow("refused by the service") << false << 2 << true;
    QTest::newRow("no route at all") << false << 0 << true;
}

void TestTimingWindow::statusNoteShownExactlyWithoutRealtime() {
    QFETCH(bool, directGranted);
    QFETCH(int, service);
    QFETCH(bool, noteShown);
    ScriptedScheduling scheduling(directGranted ? std::optional<int>(99) : std::nullopt);
    AnsweringService answering(service == 1);
    RealtimePriorityChain chain(scheduling, service == 0 ? nullptr : &answering);
    BenchStationOptions options = silentVirtualPanel();
    options.priorityChain = &chain;
    QTemporaryDir root;
    BenchRig rig(RootFolder(root.path()), QString(), options);
    rig.bench->show();

    // The engine's timers ask at once; the note follows the queued answers.
    QTRY_VERIFY(chain.weakestOutcome().has_value());
    QCoreApplication::processEvents();
    QTRY_COMPARE(rig.bench->statusBar()->isVisible(), noteShown);
    QCOMPARE(rig.bench->TimingNote->isVisible(), noteShown);
    if (noteShown) {
        // The manual's chapter, in the interface's language (an installed trainer has no README).
        QVERIFY2(rig.bench->TimingNote->note().contains(QStringLiteral("实时优先级")),
                 qPrintable(rig.bench->TimingNote->note()));
        QVERIFY2(rig.bench->TimingNote->toolTip().contains(QLatin1String("SCHED_FIFO not permitted")),
                 qPrintable(rig.bench->TimingNote->toolTip()));
    }
}

void TestTimingWindow::helpTimingCheckRunsAndShowsTheReport() {
    ScriptedScheduling refused(std::nullopt);
    RealtimePriorityChain chain(refused, nullptr);
    BenchStationOptions options = silentVirtualPanel();
    options.priorityChain = &chain;
    QTemporaryDir root;
    BenchRig rig(RootFolder(root.path()), QString(), options);
    rig.settings.ScanResolution = 5;
    rig.bench->show();
    TFormTimingCheck* form = rig.bench->FormTimingCheck;
    form->checkSeconds = 2;
    QSignalSpy finished(form, &TFormTimingCheck::checkFinished);

    rig.bench->MenuTimingCheck->trigger();

    QVERIFY(form->isVisible());
    QCOMPARE(form->parentWidget(), rig.bench.get());
    QCOMPARE(form->windowModality(), Qt::WindowModal);
    QVERIFY(form->checking());
    // The check uses the bench's timers: the window stays until it has finished.
    QVERIFY(!form->ButtonClose->isEnabled());
    form->reject();
    QVERIFY(form->isVisible());

    QVERIFY(finished.wait(60000));
    QVERIFY(form->lastReport().has_value());
    const TimingCheckReport& report = *form->lastReport();
    QCOMPARE(report.scanMs, 5);
    QCOMPARE(report.rounds.size(), std::size_t(4));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < form->GridTiming->columnCount(); ++column) {
            QTableWidgetItem* item = form->GridTiming->item(row, column);
            QVERIFY2(item, qPrintable(QStringLiteral("row %1 column %2 empty").arg(row).arg(column)));
            bool number = false;
            item->text().toDouble(&number);
            QVERIFY(number);
        }
    QCOMPARE(form->GridTiming->item(1, 4)->text(), QString::number(report.rounds[1].strikeMs.p99, 'f', 0));
    // The awake round shows the margin its step timer settled on and its late wake-ups.
    QCOMPARE(form->GridTiming->item(1, 7)->text(), QString::number(report.rounds[1].lateWakes));
    QCOMPARE(form->GridTiming->item(1, 8)->text(), QString::number(report.rounds[1].awakeMarginMs, 'f', 3));
    QVERIFY(report.rounds[1].awakeMarginMs >= 0.5 && report.rounds[1].awakeMarginMs <= 3.0);
    // No column heading is cut.
    const QHeaderView* headings = form->GridTiming->horizontalHeader();
    for (int column = 0; column < form->GridTiming->columnCount(); ++column)
        QVERIFY2(headings->sectionSize(column) >= headings->sectionSizeHint(column),
                 qPrintable(form->GridTiming->horizontalHeaderItem(column)->text()));
    // Without real-time priority the window says so and where to read how to get it.
    QVERIFY2(form->LabelPriority->text().contains(QStringLiteral("普通（无实时优先级）")) &&
                 form->LabelPriority->text().contains(QStringLiteral("空闲状态请求")),
             qPrintable(form->LabelPriority->text()));
    QCOMPARE(form->LabelVerdict->text(), report.verdictText);
    QVERIFY(report.verdictText.contains(realtimeHelpChapter()));
    QVERIFY(form->ButtonClose->isEnabled());
    form->ButtonClose->click();
    QVERIFY(!form->isVisible());
}

KEZ_TEST_MAIN(TestTimingWindow)
#include "test_timing_window.moc"
