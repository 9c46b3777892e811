/*
 * Drives PanelDetector through whole detection passes against simulated panels and checks each
 * returned DetectionPass: its status text, its connection, whether the layout kind changed, the
 * poll interval and the second-panel menu state. Bench wires one virtual clock and backend to the
 * Cusb link, the ops, the layout and the detector, and a pass reads the SettingsRecord handed to
 * it. The status text helper is checked on its own. A scripted FakeHidBackend covers a panel that
 * opens but does not answer its identification.
 */
#include "fake_hid_backend.h"
#include "test_main.h"
#include "panel/panel_detector.h"
#include "panel/panel_layout.h"
#include "panel/panel_ops.h"
#include "settings/settings_record.h"
#include "sim/virtual_hid_backend.h"
#include "sim/virtual_panel.h"
#include "timing/virtual_clock.h"

#include <QTest>

using namespace kez;

namespace {

// Members are built in declaration order, so the backend, link, layout and ops come before the
// objects that take them by reference. Both panels are registered and then unplugged, so each test
// starts with no panel present and plugs in only what it needs.
struct Bench {
    VirtualClock clock;
    VirtualPanel panel1{clock, VirtualPanelConfig::of(32, 2)};
    VirtualPanel panel2{clock, VirtualPanelConfig::of(80, 1)};
    VirtualHidBackend backend;
    Cusb usb{backend};
    PanelLayout layout;
    PanelOps ops{usb, layout};
    PanelDetector detector{usb, ops, layout};
    SettingsRecord settings;
    Bench() {
        backend.addPanel(&panel1);
        backend.addPanel(&panel2);
        panel1.setPlugged(false);
        panel2.setPlugged(false);
    }
};

} // namespace

class TestPanelDetector : public QObject {
    Q_OBJECT
private slots:
    // The second flag picks the 32 or 80 text. IDs 1 and 2 add an " ID:n" suffix, while 3 and 0
    // give the bare connected text, so the ID-3 test-mode panel below shows no ID.
    void statusTexts() {
        QCOMPARE(PanelStatusText(false, true, 1), QStringLiteral("KEZ 未连接"));
        QCOMPARE(PanelStatusText(true, true, 1), QStringLiteral("KEZ 32 连接的 ID:1"));
        QCOMPARE(PanelStatusText(true, false, 1), QStringLiteral("KEZ 80 连接的 ID:1"));
        QCOMPARE(PanelStatusText(true, true, 2), QStringLiteral("KEZ 32 连接的 ID:2"));
        QCOMPARE(PanelStatusText(true, false, 2), QStringLiteral("KEZ 80 连接的 ID:2"));
        QCOMPARE(PanelStatusText(true, true, 3), QStringLiteral("KEZ 32 连接的"));
        QCOMPARE(PanelStatusText(true, false, 0), QStringLiteral("KEZ 80 连接的"));
    }

    // No panel, then a 32-light panel plugged in, then unplugged again.
    void passesFollowThePanel() {
        Bench bench;
        // With no panel connected the layout follows the defaults: DefaultPanel32 1 with
        // Landscape32 0 gives 32 portrait, and DefaultPanel32 0 gives 80.
        bench.settings.DefaultPanel32 = 1;
        bench.settings.Landscape32 = 0;
        DetectionPass pass = bench.detector.runPass(1, false, bench.settings);
        QCOMPARE(pass.statusText, QStringLiteral("KEZ 未连接"));
        QVERIFY(!pass.panel.connected && !bench.ops.panelConnected());
        // layoutChanged marks only a change of kind: the first pass moves off the initial layout,
        // and the same pass repeated with unchanged settings reports no change.
        QVERIFY(pass.layoutChanged);
        QCOMPARE(bench.layout.kind(), LayoutKind::Layout32Portrait);
        QVERIFY(!pass.secondPanelMenuEnabled.has_value()); // own panel absent: the menu keeps its state
        // The poll interval stays empty while no panel is connected. Once a panel is connected it
        // carries ScanResolution, 15 here.
        QVERIFY(!pass.pollIntervalMs);
        QVERIFY(!bench.detector.runPass(1, false, bench.settings).layoutChanged);

        bench.settings.DefaultPanel32 = 0;
        pass = bench.detector.runPass(1, false, bench.settings);
        QVERIFY(pass.layoutChanged);
        QCOMPARE(bench.layout.kind(), LayoutKind::Layout80);

        // A connected 32-light panel uses Landscape32 for its layout, and the pass pushes
        // PreambleWidth and DataWidth from the settings to the panel.
        bench.panel1.setPlugged(true);
        bench.settings.Landscape32 = 1;
        bench.settings.PreambleWidth = 7;
        bench.settings.DataWidth = 9;
        bench.settings.ScanResolution = 15;
        pass = bench.detector.runPass(1, false, bench.settings);
        QCOMPARE(pass.statusText, QStringLiteral("KEZ 32 连接的 ID:1"));
        QVERIFY(pass.panel.connected && pass.panel.panelIs32 && bench.ops.panelConnected());
        QCOMPARE(pass.panel.panelId, 1);
        QVERIFY(bench.usb.connected());
        QCOMPARE(pass.pollIntervalMs, std::optional<int>(15));
        QVERIFY(pass.layoutChanged);
        QCOMPARE(bench.layout.kind(), LayoutKind::Layout32Landscape);
        QCOMPARE(bench.panel1.preambleWidth(), 7);
        QCOMPARE(bench.panel1.dataWidth(), 9);
        QCOMPARE(pass.secondPanelMenuEnabled, std::optional<bool>(false));
        QVERIFY(!pass.showTestModeMessage);
        // Each pass sends the timing again.
        bench.detector.runPass(1, false, bench.settings);
        QCOMPARE(bench.panel1.timingCommandsReceived(), 2);

        bench.panel1.setPlugged(false);
        pass = bench.detector.runPass(1, false, bench.settings);
        QCOMPARE(pass.statusText, QStringLiteral("KEZ 未连接"));
        QVERIFY(pass.layoutChanged); // DefaultPanel32 is 0: back to 80 lights
        QCOMPARE(bench.layout.kind(), LayoutKind::Layout80);
        QVERIFY(bench.detector.lastPanel().panelIs32); // kept while absent
    }

    // With both panels plugged, bench 1 offers the second-panel menu and testing only while the
    // second argument is false; passing true turns both off.
    void secondPanelAndPeer() {
        Bench bench;
        bench.panel1.setPlugged(true);
        bench.panel2.setPlugged(true);
        DetectionPass pass = bench.detector.runPass(1, false, bench.settings);
        QCOMPARE(pass.secondPanelMenuEnabled, std::optional<bool>(true));
        QVERIFY(pass.testingEnabled);
        pass = bench.detector.runPass(1, true, bench.settings);
        QCOMPARE(pass.secondPanelMenuEnabled, std::optional<bool>(false));
        QVERIFY(!pass.testingEnabled);
        // The second bench finds its own panel (ID 2, 80 lights) and never offers a third.
        pass = bench.detector.runPass(2, true, bench.settings);
        QCOMPARE(pass.statusText, QStringLiteral("KEZ 80 连接的 ID:2"));
        QCOMPARE(pass.secondPanelMenuEnabled, std::optional<bool>(false));
    }

    // A panel in test mode still connects but reports ID 3 and raises the test-mode message. That
    // message is gone on the first pass after test mode is cleared.
    void testModeSwitch() {
        Bench bench;
        bench.panel1.setPlugged(true);
        bench.panel1.setTestMode(true);
        DetectionPass pass = bench.detector.runPass(1, false, bench.settings);
        QVERIFY(pass.panel.connected);
        QCOMPARE(pass.panel.panelId, 3);
        QVERIFY(pass.showTestModeMessage);
        QCOMPARE(pass.statusText, QStringLiteral("KEZ 32 连接的"));
        bench.panel1.setTestMode(false);
        QVERIFY(!bench.detector.runPass(1, false, bench.settings).showTestModeMessage);
    }

    // A panel that opens but does not answer its identification is not connected.
    void silentPanelIsNotConnected() {
        kez::testing::FakeHidBackend backend;
        kez::testing::FakeDeviceSpec device;
        // The first queued report opens the exchange and the empty entry makes the next read fail,
        // so identification gets no answer.
        device.queued = {kez::testing::Report9{0, 2, 1, 0, 0, 0, 0, 0, 0}, std::nullopt};
        backend.devices = {device};
        Cusb usb(backend);
        PanelLayout layout;
        PanelOps ops(usb, layout);
        PanelDetector detector(usb, ops, layout);
        SettingsRecord settings;
        // After the failed identification the whole link is given up: ops not connected, USB
        // closed, link not busy, and the backend's open count reads 0.
        const PanelConnection connection = detector.connectPanel(1, settings);
        QVERIFY(!connection.connected);
        QVERIFY(!ops.panelConnected());
        QVERIFY(!usb.connected());
        QVERIFY(!ops.linkBusy());
        QCOMPARE(backend.openCount, 0);
    }
};

KEZ_TEST_GUILESS_MAIN(TestPanelDetector)
#include "test_panel_detector.moc"
