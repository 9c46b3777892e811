// The testing program's windows: a whole 10-light program on the bench through its dialogs
// and its standing panel (real time, virtual panel, scripted athlete), the countdown, the batch
// dialog, and the report window's export.

#include "../bench/bench_rig.h"
#include "chinese_text_scan.h"
#include "installed_database.h"
#include "test_main.h"

#include "bench/test_bench_program.h"
#include "data/database.h"
#include "engine/bench_data.h"
#include "engine/run_engine.h"
#include "programs/batch_store.h"
#include "programs/program_standing_panel.h"
#include "programs/stage_result_dialogs.h"
#include "programs/testing_batch_dialog.h"
#include "programs/testing_program_report.h"
#include "programs/timer_display.h"
#include "sim/virtual_athlete.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// Joins `times` copies of `item` with commas, so repeated("150", 3) gives "150,150,150" and a
// count of zero gives an empty string; the athlete's script below is built from three of these.
QString repeated(const QString& item, int times) {
    return QStringList(QList<QString>(times, item)).join(QLatin1Char(','));
}

} // namespace

// Each private slot is one Qt Test case; a slot ending in _data supplies the rows for the slot of
// the same name.
class TestProgramWindows : public QObject {
    Q_OBJECT
private slots:
    void tenLightProgramThroughTheDialogs();
    void countdownShowsThirtyForTwoSecondsAndPauses();
    void batchDialogReadsTheUpDowns();
    void programDialogsCloseOnlyThroughTheirButtons();
    void reportWindowExportsAndAsksBeforeOverwriting();
    void theEnglishInterfaceShowsNoChinese();
    void standingPanelShowsItsLongestTextsInFull_data();
    void standingPanelShowsItsLongestTextsInFull();
};

// Drives a whole program on a real bench: the program's dialogs are modal, so a polling timer
// answers each one as it becomes the active modal widget, while the test body waits for the
// program's finished signal and then checks the record, the dialog texts, the standing panel and
// the stored rows.
void TestProgramWindows::tenLightProgramThroughTheDialogs() {
    InstalledDatabase installed;
    QVERIFY2(installed.isValid(), qPrintable(installed.error()));
    BenchRig rig(installed.root());
    TFormTestBench& bench = *rig.bench;
    QVERIFY(bench.FormShow());
    QVERIFY(rig.station->engine().loadClient(QStringLiteral("1")));
    // A go/no-go protocol on the bench: the program clears it without a warning.
    rig.station->engine().loadProtocol(QStringLiteral("39"));
    // Confirms a protocol really is loaded before the program starts, so the empty protocol name
    // and empty message list checked at the end show the program cleared it quietly.
    QCOMPARE(rig.station->engine().model().snapshot().modeIndex, 6);

    // Six self-paced runs at 150 ms a light, then a block struck at once (passed) and a block
    // left alone (failed): the threshold is the first interval.
    const QString script = QStringList{repeated("150", 60), repeated("50", 30), repeated("-", 30)}.join(',');
    // The athlete strikes the first virtual panel on the station's clock; the script is
    // dereferenced without a check, so it must parse.
    VirtualAthlete athlete(*rig.station->virtualPanels().front(), rig.station->clock(),
                           *VirtualAthlete::parseScript(script));
    athlete.start();

    QStringList seen;
    QString averageText;
    QString thresholdText;
    QString reportText;
    // What the standing panel shows behind each dialog, and once during a run.
    QStringList behind;
    QString duringRun;
    // Returns null until the bench has made its program; note() dereferences it, but is only
    // called while one of the program's own dialogs is modal.
    auto standing = [&]() -> const ProgramStandingPanel* {
        return bench.TestingProgram ? bench.TestingProgram->standingPanel() : nullptr;
    };
    auto note = [&] {
        behind << (standing()->isVisibleTo(&bench) ? standing()->LabelProgramPlace->text()
                                                   : QStringLiteral("hidden"));
    };
    // The timer keeps firing inside the event loop of whichever modal dialog is open, every 100
    // ms, so each dialog is found and clicked through in turn.
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Captures the panel text only once, on the first tick where no dialog is open and the
        // engine reports a running test.
        if (!modal && duringRun.isEmpty() && rig.station->engine().model().snapshot().running) {
            // The bench's panels are off during a run; the standing panel stays readable.
            QVERIFY(!bench.PanelModifiers->isEnabled());
            QVERIFY(standing()->isVisibleTo(&bench) && standing()->isEnabled());
            duringRun = standing()->LabelProgramStage->text() + " | " + standing()->LabelProgramPlace->text();
        }
        // The standing panel is recorded before the dialog is answered; the report window is left
        // out, so five dialogs give five entries in `behind`.
        if (qobject_cast<TFormTestingBatch*>(modal) || qobject_cast<TfmTestMode1*>(modal) ||
            qobject_cast<TfmTimerDisplay*>(modal) || qobject_cast<TfmTestMode2*>(modal))
            note();
        if (auto* batch = qobject_cast<TFormTestingBatch*>(modal)) {
            seen << "batch";
            // The dialog opens at 20 lights; one step down gives the ten lights the report later
            // shows, and a rest of 1 second keeps the runs close together.
            QCOMPARE(batch->EditNumberOfLights->text(), QStringLiteral("20"));
            batch->UpDownNOL->stepDown();
            batch->UpDownTBER->setValue(1);
            batch->BitBtn1->click();
        } else if (auto* stage1 = qobject_cast<TfmTestMode1*>(modal)) {
            seen << "stage 1";
            // Kept to compare with stage 2's proaction label and with the record's average.
            averageText = stage1->lbSecond->text();
            stage1->btTraining->click();
        } else if (auto* countdown = qobject_cast<TfmTimerDisplay*>(modal)) {
            // The countdown's own message goes into `seen`; its BitBtn1 closes it at once, as the
            // countdown test below shows.
            seen << countdown->lbVariableText->text();
            countdown->BitBtn1->click();
        } else if (auto* stage2 = qobject_cast<TfmTestMode2*>(modal)) {
            seen << "stage 2";
            thresholdText = stage2->lbSecond->text();
            // Stage 2 must repeat the average stage 1 showed.
            QCOMPARE(stage2->lbProactionSecond->text(), averageText);
            stage2->ButtonView->click();
        } else if (auto* report = qobject_cast<TFormTestingProgram*>(modal)) {
            seen << "report";
            reportText = report->MemoReport->toPlainText();
            report->ButtonExit->click();
        }
    });
    answer.start(100);

    // Starts the program; the bench creates TestingProgram during this click.
    bench.btTesting->click();
    QVERIFY(bench.TestingProgram);
    TestingProgram& program = bench.TestingProgram->program();
    QVERIFY(program.active());
    // Whatever happens below, nothing of the program outlives the test's bench.
    const auto stopAll = qScopeGuard([&] {
        answer.stop();
        athlete.stop();
        rig.station->engine().stop();
    });
    QEventLoop wait;
    connect(&program, &TestingProgram::finished, &wait, &QEventLoop::quit);
    // A 200-second cap ends the wait if finished never comes; the message below then lists the
    // dialogs seen and where the panel stopped.
    QTimer::singleShot(200'000, &wait, &QEventLoop::quit);
    wait.exec();
    QVERIFY2(!program.active(),
             qPrintable(seen.join(" / ") + " / still at: " + standing()->LabelProgramPlace->text()));
    answer.stop();
    athlete.stop();

    const ProgramRecord& record = program.record();
    QCOMPARE(record.end, ProgramRecord::End::Finished);
    const int average = record.proactionAverage;
    // The first reaction interval is a tenth of the average: an average of 2400 ms gives 240 ms,
    // and the passed block lowers it by 20 to 220 ms.
    const int interval = average / 10;
    // Ten lights at 150 ms put a run near 1500 ms; the upper bound of 3000 ms leaves room for the
    // time the bench itself adds.
    QVERIFY2(average >= 1500 && average < 3000, qPrintable(QString::number(average)));
    QCOMPARE(averageText, QStringLiteral("%1 ms").arg(average));
    // The first countdown announces the starting interval; the second, after the passed block,
    // announces the interval lowered by 20; the failed block then ends stage 2.
    QCOMPARE(seen, (QStringList{"batch", "stage 1", QStringLiteral("当前时间间隔%1 ms").arg(interval),
                                QStringLiteral("优秀的成绩，新的时间间隔：%1 ms").arg(interval - 20),
                                "stage 2", "report"}));
    QCOMPARE(thresholdText, QStringLiteral("%1 ms").arg(interval));
    QVERIFY(reportText.contains(QStringLiteral("Lights:                    10\n")));
    QVERIFY(reportText.endsWith(QStringLiteral("Reaction time threshold:   %1 ms").arg(interval)));
    QVERIFY(rig.messages.messages.isEmpty());
    // The batch dialog comes before any program step, so the panel is still hidden behind it.
    QCOMPARE(behind, (QStringList{"hidden", QStringLiteral("第 3 至 6 次的平均值：%1 ms").arg(average),
                                  QStringLiteral("第 1 组（%1 ms）").arg(interval),
                                  QStringLiteral("第 2 组（%1 ms）").arg(interval - 20),
                                  QStringLiteral("阈值：%1 ms").arg(interval)}));
    // The first poll may land in any of the six proaction runs, hence the range 1 to 6.
    QVERIFY2(QRegularExpression("^阶段 1 / 2：Proaction \\| 第 [1-6] / 6 次：").match(duringRun).hasMatch(),
             qPrintable(duringRun));
    QVERIFY(!standing()->isVisibleTo(&bench));

    // Every run is stored with the batch: protocols 1 and 8 of the 80-light layout.
    QSqlQuery stored(bench.database());
    // Rows are ordered by test_UNID so the six proaction runs come first and the six reaction runs
    // after them.
    QVERIFY(stored.exec(QStringLiteral("select protocol_UNID, test_INTERVAL from tests where batch_UNID = %1 "
                                       "order by test_UNID")
                            .arg(record.batchId)));
    QStringList rows;
    while (stored.next())
        rows << stored.value(0).toString() + "@" + stored.value(1).toString();
    const QString first = QStringLiteral("8@%1").arg(interval);
    const QString second = QStringLiteral("8@%1").arg(interval - 20);
    // Three runs at the first interval, then three at the interval lowered by 20; the proaction
    // rows' intervals are not checked.
    QCOMPARE(rows.mid(6), (QStringList{first, first, first, second, second, second}));
    QCOMPARE(rows.mid(0, 6).filter(QRegularExpression("^1@")).size(), 6);
    QVERIFY(bench.EditProtocolName->text().isEmpty());
    QVERIFY(bench.btTesting->isEnabled());
}

// Calls Timer1Timer directly instead of waiting out real seconds, so each call stands for one
// second.
void TestProgramWindows::countdownShowsThirtyForTwoSecondsAndPauses() {
    QWidget owner;
    TfmTimerDisplay countdown(&owner);
    countdown.setMessage(QStringLiteral("当前时间间隔400 ms"));
    // A count of zero is shown as 30 when the dialog opens.
    countdown.setSeconds(0);
    countdown.open();
    QCOMPARE(countdown.lbSeconds->text(), QStringLiteral("30"));
    QVERIFY(countdown.Timer1->isActive());
    QCOMPARE(countdown.Timer1->interval(), 1000);
    QVERIFY(countdown.btPause->isVisible());
    QVERIFY(!countdown.btResume->isVisible());

    countdown.Timer1Timer(); // one second
    QCOMPARE(countdown.lbSeconds->text(), QStringLiteral("30"));
    countdown.Timer1Timer(); // two
    // The first tick leaves 30 on screen; only the second brings it to 29.
    QCOMPARE(countdown.lbSeconds->text(), QStringLiteral("29"));

    countdown.btPause->click();
    QVERIFY(!countdown.Timer1->isActive());
    QVERIFY(countdown.btResume->isVisible());
    QVERIFY(!countdown.btPause->isVisible());
    // The direct call mimics a tick already queued when Pause was pressed.
    countdown.Timer1Timer(); // a late tick while paused changes nothing
    QCOMPARE(countdown.lbSeconds->text(), QStringLiteral("29"));
    countdown.btResume->click();
    QVERIFY(countdown.Timer1->isActive());
    QVERIFY(countdown.btPause->isVisible());

    int ticks = 2;
    // The bound of 40 stops the loop if the dialog never closes.
    while (countdown.isVisible() && ticks < 40) {
        countdown.Timer1Timer();
        ++ticks;
    }
    // Two ticks reached 29; 29 more bring the count to 0 and close the dialog on tick 31; the
    // paused tick is not counted.
    QCOMPARE(ticks, 31); // closes about 31 seconds after it appeared
    QCOMPARE(countdown.result(), int(QDialog::Accepted));
    QCOMPARE(countdown.lbSeconds->text(), QStringLiteral("0"));
    QVERIFY(!countdown.Timer1->isActive());

    // "开始" closes at once; showing again starts from the full count.
    countdown.setSeconds(5);
    countdown.open();
    QCOMPARE(countdown.lbSeconds->text(), QStringLiteral("5"));
    countdown.BitBtn1->click();
    QVERIFY(!countdown.isVisible());
    QCOMPARE(countdown.result(), int(QDialog::Accepted));
}

// In English the program's dialogs are English throughout; the mode names stay as they are.
void TestProgramWindows::theEnglishInterfaceShowsNoChinese() {
    // Installed before the dialogs are built so their texts come out in English.
    InterfaceTranslation english;
    QVERIFY(english.install(InterfaceLanguage::English));
    QWidget owner;
    TFormTestingBatch batch(&owner);
    batch.prepare();
    TfmTimerDisplay countdown(&owner);
    TfmTestMode1 stageOne(&owner);
    stageOne.showAverage(2400);
    TfmTestMode2 stageTwo(&owner);
    stageTwo.showResults(2400, 240);
    // Proaction and Reaction are the mode names that stay untranslated in both languages.
    QCOMPARE(batch.LabelHeadline->text(), QStringLiteral("Test Mode: Proaction"));
    QCOMPARE(stageTwo.windowTitle(), QStringLiteral("Testing Program: Reaction"));
    for (const QWidget* shown :
         std::initializer_list<const QWidget*>{&batch, &countdown, &stageOne, &stageTwo})
        QVERIFY2(chineseTexts(shown).isEmpty(), qPrintable(describe(chineseTexts(shown))));
}

// One row per interface language; the test below runs once for each.
void TestProgramWindows::standingPanelShowsItsLongestTextsInFull_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("Chinese") << false;
    QTest::newRow("English") << true;
}

// The standing panel has a fixed place on the bench: every step, with the largest numbers a
// program reaches, fits it in either language (long lines wrap, none is cut).
void TestProgramWindows::standingPanelShowsItsLongestTextsInFull() {
    QFETCH(bool, english);
    InterfaceTranslation translation;
    // The translation goes in before the rig is made, so the bench and panel are built in that
    // language.
    if (english)
        QVERIFY(translation.install(InterfaceLanguage::English));
    InstalledDatabase installed;
    QVERIFY2(installed.isValid(), qPrintable(installed.error()));
    BenchRig rig(installed.root());
    TFormTestBench& bench = *rig.bench;
    QVERIFY(bench.FormShow());
    // With no client chosen the program refuses to start, yet the call still creates the program
    // and its hidden panel.
    bench.MenuTestingProgramClick(); // no client: refused, but the program and its panel are made
    QVERIFY(bench.TestingProgram);
    ProgramStandingPanel& panel = *bench.TestingProgram->standingPanel();
    QVERIFY(panel.isHidden());
    // The bench must be shown and exposed for the labels to get real sizes; the size checks mean
    // nothing before that.
    bench.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bench));

    using Step = ProgramStanding::Step;
    // Three proaction steps and five reaction steps, each filled with the largest numbers a
    // program reaches, give eight standings to check.
    std::vector<ProgramStanding> standings;
    for (Step step : {Step::Resting, Step::Running, Step::Result}) {
        ProgramStanding proaction;
        proaction.step = step;
        proaction.stage = 1;
        proaction.run = 6;
        proaction.restSeconds = 20;
        proaction.averageMs = 199980;
        standings.push_back(proaction);
    }
    for (Step step : {Step::Resting, Step::Running, Step::Countdown, Step::NewInterval, Step::Result}) {
        ProgramStanding reaction;
        reaction.step = step;
        reaction.stage = 2;
        reaction.block = 99;
        reaction.run = 5;
        reaction.restSeconds = 20;
        reaction.intervalMs = 9990;
        reaction.decidedIntervalMs = 9970;
        // The pass-decides wording is only shown while running, so only that step sets it.
        reaction.passDecides = step == Step::Running;
        reaction.thresholdMs = 9990;
        standings.push_back(reaction);
    }
    for (const ProgramStanding& standing : standings) {
        panel.showStanding(standing);
        QVERIFY(panel.isVisible());
        // Lets the layout settle after the texts change, before sizes are read.
        QApplication::processEvents();
        for (const QLabel* line :
             {panel.LabelProgramStage, panel.LabelProgramPlace, panel.LabelProgramNext}) {
            const QString what = line->objectName() + ": " + line->text();
            QVERIFY2(!line->text().isEmpty(), qPrintable(what));
            // A height at least heightForWidth means wrapped text has room; containment in
            // contentsRect means no label is pushed past the panel's edge.
            QVERIFY2(line->height() >= line->heightForWidth(line->width()), qPrintable(what));
            QVERIFY2(panel.contentsRect().contains(line->geometry()), qPrintable(what));
        }
    }
    // A default standing has no step to show, so the panel hides.
    panel.showStanding(ProgramStanding{});
    QVERIFY(panel.isHidden());
}

void TestProgramWindows::batchDialogReadsTheUpDowns() {
    QWidget owner;
    TFormTestingBatch batch(&owner);
    // Without a close button the window system offers no way to reject the dialog.
    QVERIFY(!batch.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Set before prepare to show that prepare resets them: it restores 20 lights, 5 seconds and an
    // unchecked random order.
    batch.UpDownNOL->setValue(30);
    batch.CheckBoxRandom->setChecked(true);
    batch.prepare();
    QCOMPARE(batch.LabelHeadline->text(), QStringLiteral("测试模式：Proaction"));
    QCOMPARE(batch.EditTimeBetweenReps->text(), QStringLiteral("5"));
    QCOMPARE(batch.EditNumberOfLights->text(), QStringLiteral("20"));
    QCOMPARE(batch.lb2runs->text(), QStringLiteral("2"));
    QCOMPARE(batch.lb4Runs->text(), QStringLiteral("4"));
    QCOMPARE(batch.choice().randomOrder, false);

    // One step up goes from 20 to 30, the maximum, so the second step changes nothing.
    batch.UpDownNOL->stepUp();
    batch.UpDownNOL->stepUp(); // stays at 30
    batch.UpDownTBER->stepDown();
    QCOMPARE(batch.EditNumberOfLights->text(), QStringLiteral("30"));
    QCOMPARE(batch.EditTimeBetweenReps->text(), QStringLiteral("4"));
    // Checked again because prepare cleared the earlier tick.
    batch.CheckBoxRandom->setChecked(true);
    const BatchChoice choice = batch.choice();
    QCOMPARE(choice.lightCount, 30);
    QCOMPARE(choice.restSeconds, 4);
    QVERIFY(choice.randomOrder);
}

// Esc or a close from the window system would reject a dialog, which the program reads as Exit
// (a stage result lost) or as Start (a countdown cut short): only the dialog's buttons close it.
void TestProgramWindows::programDialogsCloseOnlyThroughTheirButtons() {
    QWidget owner;
    TFormTestingBatch batch(&owner);
    TfmTestMode1 stage1(&owner);
    TfmTestMode2 stage2(&owner);
    TfmTimerDisplay countdown(&owner);
    // Each dialog is paired with the one button that should close it.
    const std::vector<std::pair<QDialog*, QPushButton*>> dialogs = {{&batch, batch.BitBtn2},
                                                                    {&stage1, stage1.btSaveExit},
                                                                    {&stage2, stage2.btSaveExit},
                                                                    {&countdown, countdown.BitBtn1}};
    for (const auto& [dialog, button] : dialogs) {
        const QString name = dialog->objectName();
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Sent to the button first, as a focused button would receive it, so it passes up to the
        // dialog.
        QTest::keyClick(button, Qt::Key_Escape); // from the button, on to the dialog
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY2(dialog->isVisible(), qPrintable(name));
        QCloseEvent closeFromTheWindowSystem; // as Alt+F4 delivers it
        // Marked spontaneous so the dialog sees the close event as coming from the window system,
        // not from code.
        QSpontaneKeyEvent::setSpontaneous(&closeFromTheWindowSystem);
        QApplication::instance()->notify(dialog, &closeFromTheWindowSystem);
        QVERIFY2(dialog->isVisible(), qPrintable(name));
        button->click();
        QVERIFY2(!dialog->isVisible(), qPrintable(name));
    }
    // The stage 1 dialog closed through btSaveExit records the Exit choice; the countdown's button
    // accepts.
    QCOMPARE(stage1.choice, int(TfmTestMode1::ExitChoice));
    QCOMPARE(countdown.result(), int(QDialog::Accepted));
}

void TestProgramWindows::reportWindowExportsAndAsksBeforeOverwriting() {
    InstalledDatabase installed;
    QVERIFY2(installed.isValid(), qPrintable(installed.error()));
    const QString connection = QStringLiteral("report-window");
    QString error;
    QVERIFY(openDatabase(connection, installed.databaseFile(), &error).isOpen());
    // Opens its own connection and batch, so no bench is involved; the report window reads from
    // this connection.
    const int batchId = *createBatch(connection, &error);
    SqlBenchData data(connection);
    // Six saved tests; the report averages runs 3 to 6, (9000 + 8600 + 8400 + 8000) / 4 = 8500,
    // and 8500 over 20 lights is the 425 ms checked below.
    for (int total : {9800, 9400, 9000, 8600, 8400, 8000}) {
        CompletedTest test;
        test.batchId = batchId;
        test.clientId = QStringLiteral("1");
        test.lightCount = 20;
        test.summary.total = total;
        QVERIFY(data.saveTest(test, 1772357400).saved);
    }

    SettingsRecord settings;
    // With these settings the CSV uses "; " before values and the offered name is built from
    // client and batch, as checked below.
    settings.CsvSemicolon = 1;
    settings.ExportFileNaming = 1;
    RecordingPresenter messages;
    QString chosenPath;
    QString offeredName;
    QString offeredTitle;
    QString question;
    int questions = 0;
    bool overwrite = false;
    QWidget owner;
    TFormTestingProgram window(TestingReportWindowDependencies{
                                   connection, settings, installed.root().testResultsFolder(), messages,
                                   [&](QWidget*, const QString& title, const QString&, const QString& name) {
                                       offeredTitle = title;
                                       offeredName = name;
                                       return chosenPath;
                                   },
                                   [&](QWidget*, const QString& caption, const QString& text) {
                                       ++questions;
                                       question = caption + "|" + text;
                                       return overwrite;
                                   }},
                               &owner);
    window.ReportBatchId = batchId;
    window.ReportClientName = QStringLiteral("System Administrator");
    // Fills MemoReport from the batch; the export below writes what this builds.
    QVERIFY(window.BuildTestingReport());
    QVERIFY(window.MemoReport->toPlainText().contains(QStringLiteral("TI Fixed set to:           425 ms")));
    QVERIFY(window.MemoReport->font().fixedPitch());
    QCOMPARE(window.MemoReport->font().pixelSize(), 13);

    // A new file is written; the window closes, telling its opener which file it wrote.
    QSignalSpy reported(&window, &TFormTestingProgram::reportWritten);
    chosenPath = installed.root().path() + QStringLiteral("/report.csv");
    window.open();
    window.ButtonSave->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported[0][0].toString(), chosenPath);
    QCOMPARE(offeredName, QStringLiteral("System Administrator ClientID-1 BatchID-%1.csv").arg(batchId));
    QCOMPARE(offeredTitle, QStringLiteral("导出训练结果 CSV"));
    QCOMPARE(questions, 0);
    QFile written(chosenPath);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    written.close();
    QVERIFY(bytes.startsWith("Testing report exported from database using "));
    QVERIFY(bytes.contains("Ave RT Total for 20 lights (ms):; 8500\r\n"));

    // An existing file: No keeps it, Yes replaces it.
    QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
    written.write("old");
    written.close();
    window.ButtonSave->click();
    // Answering No leaves the file untouched and emits nothing.
    QCOMPARE(reported.size(), 1); // kept: nothing written, nothing said
    QCOMPARE(questions, 1);
    QCOMPARE(question, QStringLiteral("警告！|结果文件已经存在！ 覆盖现有文件？"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("old"));
    written.close();
    overwrite = true;
    window.ButtonSave->click();
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Answering Yes writes the same bytes as the first export.
    QCOMPARE(written.readAll(), bytes);
    written.close();

    // A folder that is not there: the operator is told, nothing else happens.
    chosenPath = installed.root().path() + QStringLiteral("/missing/report.csv");
    window.ButtonSave->click();
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages[0].text.contains(QStringLiteral("report.csv")));
    QCOMPARE(reported.size(), 2); // the overwrite above; not the failed write
    closeDatabase(connection);
}

KEZ_TEST_MAIN(TestProgramWindows)
#include "test_program_windows.moc"
