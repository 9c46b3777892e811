// Options > Settings on the bench: the dialog opens over the bench, and Apply changes the
// bench at once (layout, mute check mark, separator, administrator) while Exit changes nothing.

#include "bench/light_shape.h"
#include "test_main.h"
#include "bench_rig.h"
#include "client_and_protocol_rows.h"
#include "engine/run_engine.h"
#include "installed_database.h"
#include "panel/panel_layout.h"
#include "settings/form_settings.h"
#include "sim/virtual_panel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace kez;
using namespace kez::testing;

namespace {

// Counts the visible light shapes over quadrants 1–4 and lights 1–20, which is 80 positions. The
// full layout shows all 80, and a 32-light layout shows 32.
int visibleLights(TFormTestBench& bench) {
    int shown = 0;
    for (int q = 1; q <= 4; ++q)
        for (int l = 1; l <= 20; ++l)
            shown += bench.lightShape(q, l)->isVisible() ? 1 : 0;
    return shown;
}

// A bench on a virtual panel that is not plugged in, shown.
struct UnpluggedBench {
    // Panel 0 is unplugged before FormShow, so detection finds no panel and a layout change from
    // the settings is applied to the bench straight away.
    explicit UnpluggedBench(const InstalledDatabase& installed) : rig(installed.root()) {
        rig.station->virtualPanels().at(0)->setPlugged(false);
        started = rig.bench->FormShow();
        rig.bench->show();
    }
    // Opens Options > Settings and runs `act` on the dialog while it is open.
    bool withSettingsDialog(const std::function<void(TFormSettings&)>& act) {
        // reached stays false when no TFormSettings is the active modal widget as the timer fires.
        // The caller's QVERIFY then fails instead of hanging.
        bool reached = false;
        QTimer::singleShot(0, rig.bench.get(), [&] {
            auto* dialog = qobject_cast<TFormSettings*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            reached = dialog->parentWidget() == rig.bench.get() && dialog->isModal();
            act(*dialog);
            // When act leaves the dialog open, Cancel closes it so that the mnSettings trigger can
            // return.
            if (dialog->isVisible())
                dialog->ButtonCancel->click();
        });
        rig.bench->mnSettings->trigger();
        return reached;
    }
    BenchRig rig;
    bool started = false;
};

} // namespace

class TestBenchSettings : public QObject {
    Q_OBJECT

private slots:
    void applyChangesTheBenchAtOnce() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        UnpluggedBench b(installed);
        QVERIFY(b.started);
        TFormTestBench& bench = *b.rig.bench;
        QCOMPARE(visibleLights(bench), 80);
        // The defaults before any change are the 80-light bench and a ", " separator.
        QCOMPARE(bench.CsvSeparator, QStringLiteral(", "));

        QVERIFY(b.withSettingsDialog([](TFormSettings& d) {
            // Jnr, Portrait and the semicolon choice show up after Apply as DefaultPanel32 = 1,
            // Layout32Portrait and a "; " separator.
            d.RadioButtonJnr->click();
            d.RadioButtonPortrait->click();
            d.RadioButtonCSVSemiColon->click();
            d.ButtonApply->click();
        }));
        // No panel connected: the 32-light default is on the bench straight away.
        QCOMPARE(b.rig.station->layout().kind(), LayoutKind::Layout32Portrait);
        QCOMPARE(visibleLights(bench), 32);
        QCOMPARE(bench.CsvSeparator, QStringLiteral("; "));
        QCOMPARE(b.rig.settings.DefaultPanel32, 1);
    }

    void aChangeDuringATestWaitsForItsEnd() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        UnpluggedBench b(installed);
        RunEngine& engine = b.rig.station->engine();
        // Client 1 and protocol 1 are loaded so that engine.run() inside the dialog can start a
        // test.
        QVERIFY(engine.loadClient(QStringLiteral("1")));
        engine.loadProtocol(QStringLiteral("1"));
        QVERIFY(!b.rig.station->model().snapshot().protocolName.isEmpty());

        // A test starts while the dialog is open (a testing program's next test, a linked bench).
        QVERIFY(b.withSettingsDialog([&engine](TFormSettings& d) {
            // run() returns an empty optional here, and the snapshot check below shows the test is
            // then running.
            QVERIFY(!engine.run().has_value());
            d.RadioButtonJnr->click();
            d.ButtonApply->click();
        }));
        QVERIFY(b.rig.station->model().snapshot().running);
        // The setting is stored at once while the test runs, yet the layout stays Layout80 until
        // the test ends.
        QCOMPARE(b.rig.settings.DefaultPanel32, 1);
        QCOMPARE(b.rig.station->layout().kind(), LayoutKind::Layout80);

        engine.stop();
        // Once stopped, the pending change takes effect. It becomes Layout32Landscape because
        // Portrait was not chosen, and QTRY polls because the switch happens after stop() returns.
        QTRY_COMPARE(b.rig.station->layout().kind(), LayoutKind::Layout32Landscape);
        QTRY_COMPARE(visibleLights(*b.rig.bench), 32);
    }

    void exitChangesNothingOnTheBench() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        UnpluggedBench b(installed);
        // A copy of the settings, compared with == after Cancel so that a change to any field
        // fails the test.
        const SettingsRecord before = b.rig.settings;
        QVERIFY(b.withSettingsDialog([](TFormSettings& d) {
            d.RadioButtonJnr->click();
            d.RadioButtonCSVSemiColon->click();
            d.ButtonCancel->click();
        }));
        QVERIFY(b.rig.settings == before);
        QCOMPARE(visibleLights(*b.rig.bench), 80);
        QCOMPARE(b.rig.bench->CsvSeparator, QStringLiteral(", "));
    }

    void defaultsUnmuteAndBringBackTheFirstAdministrator() {
        InstalledDatabase installed;
        QVERIFY2(installed.isValid(), qPrintable(installed.error()));
        qint64 otherAdmin = 0;
        {
            // A separate named connection adds the second client. It is closed in this scope and
            // removed afterward, before the bench opens the same file.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
            db.setDatabaseName(installed.databaseFile());
            QVERIFY(db.open());
            otherAdmin = addClient(db, QStringLiteral("Wen"), QStringLiteral("Li"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rows"));
        // The id must differ from client 1, the administrator the defaults bring back.
        QVERIFY(otherAdmin > 1);

        UnpluggedBench b(installed);
        TFormTestBench& bench = *b.rig.bench;
        b.rig.station->engine().setAdministrator(QString::number(otherAdmin), QStringLiteral("Wen Li"));
        bench.mnMuteSounds->trigger();
        // The mute menu and setAdministrator write straight into the settings record, which the
        // defaults must then undo.
        QCOMPARE(b.rig.settings.MuteSounds, 1);
        QCOMPARE(b.rig.settings.AdminClientId, int(otherAdmin));

        QVERIFY(b.withSettingsDialog([](TFormSettings& d) {
            d.ButtonSetDefaults->click();
            d.ButtonApply->click();
        }));
        // Set Defaults followed by Apply yields a record equal to a default-constructed
        // SettingsRecord, meaning unmuted with the administrator back to 1.
        QVERIFY(b.rig.settings == SettingsRecord{});
        QVERIFY(!bench.mnMuteSounds->isChecked());
        // The administrator field reaches "1" only after Apply's effects arrive, so it is polled.
        QTRY_COMPARE(bench.EditAdminID->text(), QStringLiteral("1"));
        QVERIFY(!bench.EditAdmin->text().trimmed().isEmpty());
    }
};

KEZ_TEST_MAIN(TestBenchSettings)
#include "test_bench_settings.moc"
