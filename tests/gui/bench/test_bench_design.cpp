// The bench's Design Bench command: the design window opens for the bench's panel type, and a
// protocol stored with Save And Select is on the bench at once, ready to run.

#include "bench/light_shape.h"
#include "test_main.h"
#include "bench_rig.h"
#include "installed_database.h"
#include "protocols/form_protocol_design.h"
#include "protocols/form_store_protocol_info.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

class TestBenchDesign : public QObject {
    Q_OBJECT

private slots:
    void saveAndSelectPutsTheNewProtocolOnTheBench() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        BenchRig rig{installed.root()};
        TFormTestBench& bench = *rig.bench;
        QVERIFY(bench.FormShow());

        TFormProtocol_Design& design = rig.station->designBench();
        bool opened = false;
        // The zero-delay timer is queued before the click below, so it fires inside the event loop
        // the design window runs while the Design Bench click is still being handled. The lambda
        // must then close the window through Save And Select, or the click never returns.
        QTimer::singleShot(0, &bench, [&] {
            opened = design.isVisible() && design.parentWidget() == &bench && design.isModal();
            // Lights are clicked as (4,20) and then (1,2). The grid checks below expect the
            // protocol's rows in that same click order.
            QTest::mouseClick(design.light(4, 20), Qt::LeftButton);
            QTest::mouseClick(design.light(1, 2), Qt::LeftButton);
            design.SaveToDatabaseClick();
            design.storeDialog()->EditProtocolName->setText(QStringLiteral("Made on the bench"));
            design.storeDialog()->ButtonSaveUse->click();
        });
        bench.ButtonDesignBench->click();
        QVERIFY(opened);
        QVERIFY(!design.isVisible());
        // The bench picks up the stored protocol after the dialogs have closed, so the name is
        // polled for up to 2000 ms rather than read once.
        QTRY_COMPARE_WITH_TIMEOUT(bench.EditProtocolName->text(), QStringLiteral("Made on the bench"), 2000);
        QVERIFY(bench.EditPID->text().toInt() > 104);
        // Two rows are expected, one for each light clicked in the design window.
        QTRY_COMPARE_WITH_TIMEOUT(bench.GridTestData->rowCount(), 2, 2000);
        QCOMPARE(bench.GridTestData->item(0, 1)->text(), QStringLiteral("4,20"));
        QCOMPARE(bench.GridTestData->item(1, 1)->text(), QStringLiteral("1,2"));
        // No message box may have been shown at any point of the save.
        QVERIFY(rig.messages.messages.isEmpty());
    }
};

KEZ_TEST_MAIN(TestBenchDesign)
#include "test_bench_design.moc"
