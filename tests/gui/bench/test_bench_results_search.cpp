// The results button of the bench: the results window opens modally over the program, and
// Repeat Test from it puts the stored test back on this bench.

#include "bench_rig.h"
#include "test_main.h"
#include "installed_database.h"
#include "stored_tests.h"

#include "analysis/form_progress_report.h"
#include "analysis/form_view_data.h"
#include "data/database.h"
#include "programs/testing_program_report.h"
#include "results/form_results_bench.h"
#include "results/results_table_model.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

class TestBenchResultsSearch : public QObject {
    Q_OBJECT
private slots:
    void resultsButtonOpensTheSearchAndRepeatLoadsTheBench() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        qint64 testId = 0;
        {
            QSqlDatabase db = openDatabase("bench-results-fixture", installed.databaseFile());
            const qint64 client = addFullClient(db, "Rita", "Runner", 5, 315539797, 0);
            StoredTestRow row;
            row.clientId = client;
            row.protocolId = 8;
            row.mode = 1;
            // The modified flag and the 780 interval are what CheckBoxProtocolMod and MaskEditIBL
            // must show after Repeat Test.
            row.protocolModified = true;
            row.interval = 780;
            testId = addStoredTest(db, row);
        }
        closeDatabase("bench-results-fixture");
        QVERIFY(testId > 0);

        BenchRig rig{installed.root()};
        QVERIFY(rig.bench->FormShow());
        TFormResultsBench* results = rig.bench->FormResultsBench;
        QVERIFY(results);
        QVERIFY(!results->parent()); // its control names must not shadow the bench's
        bool wasModal = false;
        QString listed;
        // ButtonResults opens the results window modally inside its click handler. This lambda
        // therefore runs in that window's loop, and it must end the loop with Repeat or the click
        // below never returns.
        QTimer::singleShot(0, results, [&] {
            wasModal = results->isVisible() && results->isModal();
            // Row 0 has to hold the one stored test, so the listed TestID matches the id returned
            // by addStoredTest.
            listed = results->model().cell(0, "TestID");
            results->ButtonRepeat->click();
        });
        rig.bench->ButtonResults->click();

        QVERIFY(wasModal);
        QCOMPARE(listed, QString::number(testId));
        QVERIFY(!results->isVisible());
        // Repeat Test reports the load in exactly one message, and the bench fields then carry the
        // stored client, protocol, modification flag and interval.
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].text, QString("客户端和修改后的协议已加载到测试台"));
        QCOMPARE(rig.bench->EditName->text(), QString("Rita Runner"));
        QCOMPARE(rig.bench->EditPID->text(), QString("8"));
        QVERIFY(rig.bench->CheckBoxProtocolMod->isChecked());
        QCOMPARE(rig.bench->MaskEditIBL->text(), QString("780"));
    }

    // View Analysis, Progress Report and Testing Results open their windows for the selected
    // row, beside the modal results window; the visual analysis closes with it.
    void rowActionsOpenTheAnalysisWindowsOfTheSelectedRow() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        qint64 client = 0;
        qint64 testId = 0;
        {
            QSqlDatabase db = openDatabase("bench-actions-fixture", installed.databaseFile());
            client = addFullClient(db, "Rita", "Runner", 5, 315539797, 0);
            StoredTestRow row;
            row.clientId = client;
            // Batch 7 is what the testing-program report must receive as ReportBatchId.
            row.batchId = 7;
            testId = addStoredTest(db, row);
        }
        closeDatabase("bench-actions-fixture");

        BenchRig rig{installed.root()};
        QVERIFY(rig.bench->FormShow());
        TFormResultsBench* results = rig.bench->FormResultsBench;
        // The three analysis windows already exist as children of the results window, so they are
        // fetched before it opens and inspected after it closes.
        auto* viewData = results->findChild<TFormViewData*>();
        auto* progress = results->findChild<TFormProgressReport*>();
        auto* programReport = results->findChild<TFormTestingProgram*>();
        QVERIFY(viewData && progress && programReport);

        bool viewShown = false;
        qint64 progressClient = 0;
        int reportBatch = 0;
        // Each nested zero-delay timer is queued just before the button that opens its window. It
        // runs inside that window's modal loop and closes it, so the click returns and the next
        // step can proceed.
        QTimer::singleShot(0, results, [&] {
            results->ButtonViewData->click();
            // The visibility is read straight after the click, so the view-data window has opened
            // without blocking.
            viewShown = viewData->isVisible();
            QTimer::singleShot(0, progress, [&] {
                progressClient = progress->ProgressClientId;
                progress->close();
            });
            results->ButtonProgress->click();
            QTimer::singleShot(0, programReport, [&] {
                reportBatch = programReport->ReportBatchId;
                programReport->close();
            });
            results->ButtonTestingResult->click();
            // Cancel ends the results window's loop, which lets the bench's ButtonResults click
            // return.
            results->ButtonCancel->click();
        });
        rig.bench->ButtonResults->click();

        QVERIFY(viewShown);
        QCOMPARE(viewData->ShownTestId, testId);
        QCOMPARE(progressClient, client);
        QCOMPARE(reportBatch, 7);
        // The view-data window was left open above and must have closed together with the results
        // window.
        QVERIFY(!viewData->isVisible());
    }
};

KEZ_TEST_MAIN(TestBenchResultsSearch)
#include "test_bench_results_search.moc"
