// The results button of the bench: the results window opens modally over the program, and
// Repeat Test from it puts the stored test back on this bench.

#include "bench_rig.h"
#include "installed_database.h"
#include "stored_tests.h"

#include "data/database.h"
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
        QTimer::singleShot(0, results, [&] {
            wasModal = results->isVisible() && results->isModal();
            listed = results->model().cell(0, "TestID");
            results->ButtonRepeat->click();
        });
        rig.bench->ButtonResults->click();

        QVERIFY(wasModal);
        QCOMPARE(listed, QString::number(testId));
        QVERIFY(!results->isVisible());
        QCOMPARE(rig.messages.messages.size(), 1);
        QCOMPARE(rig.messages.messages[0].text, QString("客户端和修改后的协议已加载到测试台"));
        QCOMPARE(rig.bench->EditName->text(), QString("Rita Runner"));
        QCOMPARE(rig.bench->EditPID->text(), QString("8"));
        QVERIFY(rig.bench->CheckBoxProtocolMod->isChecked());
        QCOMPARE(rig.bench->MaskEditIBL->text(), QString("780"));
    }
};

QTEST_MAIN(TestBenchResultsSearch)
#include "test_bench_results_search.moc"
