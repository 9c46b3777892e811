// The bench's progress report command: the report of the bench's client, or of a client chosen
// first when the bench has none.

#include "analysis/form_progress_report.h"
#include "test_main.h"
#include "bench_rig.h"
#include "clients/form_user_bench.h"
#include "installed_database.h"
#include "stored_test_rows.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

// What the modal report showed while it was open; then it is closed.
struct SeenReport {
    QString client;
    int tests = -1;
    bool parentedToBench = false;
};

// Watches for the modal report (it opens inside the bench's handler), notes what it shows and
// closes it. Gives up after a few seconds, so a report that never opens fails the test.
void closeReportWhenOpen(QWidget* bench, SeenReport* seen) {
    auto* watch = new QTimer(bench);
    auto tries = std::make_shared<int>(0);
    QObject::connect(watch, &QTimer::timeout, bench, [bench, seen, watch, tries] {
        auto* report = qobject_cast<TFormProgressReport*>(QApplication::activeModalWidget());
        if (!report && ++*tries < 250)
            return;
        watch->deleteLater();
        watch->stop();
        if (!report)
            return;
        seen->client = report->LabelClient->text();
        seen->tests = report->ListView1->topLevelItemCount();
        seen->parentedToBench = report->parentWidget() == bench;
        report->close();
    });
    watch->start(20);
}

} // namespace

class TestBenchProgress : public QObject {
    Q_OBJECT

private slots:
    void opensTheReportOfTheBenchsClient() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());
        QSqlDatabase db = bench.database();
        const qint64 client = addClient(db, "Mia", "Lund");
        QVERIFY(addStoredTest(
            db, {client, 0, 0, 1700000000, 1, "", 300, 350, 400, 1, 0, 255, {{0, 1, 1, 300, 0}}}));

        // No client on the bench: the client search comes first; leaving it opens nothing.
        TFormUserBench& clients = rig.station->userSearch();
        QTimer::singleShot(0, &clients, [&] { clients.close(); });
        bench.Progress1->trigger();
        QVERIFY(!bench.findChild<TFormProgressReport*>());

        // A client chosen there is put on the bench and reported.
        QTimer::singleShot(0, &clients, [&] {
            QAbstractItemModel* model = clients.DBGrid1->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                if (model->index(row, 0).data().toLongLong() == client) {
                    clients.DBGrid1->selectRow(row);
                    clients.ButtonSelectUser->click();
                    return;
                }
            }
            clients.close();
        });
        SeenReport chosen;
        closeReportWhenOpen(&bench, &chosen);
        bench.Progress1->trigger();
        QCOMPARE(chosen.client, QStringLiteral("Mia Lund"));
        QCOMPARE(chosen.tests, 1);
        QVERIFY(chosen.parentedToBench);
        QTRY_COMPARE_WITH_TIMEOUT(bench.EditUID->text(), QString::number(client), 2000);

        // With the client on the bench the report opens at once.
        SeenReport direct;
        closeReportWhenOpen(&bench, &direct);
        bench.Progress1->trigger();
        QCOMPARE(direct.client, QStringLiteral("Mia Lund"));
        QCOMPARE(direct.tests, 1);
    }
};

KEZ_TEST_MAIN(TestBenchProgress)
#include "test_bench_progress.moc"
