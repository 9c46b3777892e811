/*
 * Decides on each pass whether the bench's panel is there and what it is. probePanel opens and
 * closes the link only to test presence. connectPanel opens it, reads the identity register and
 * sends the timing values while holding the ops' link flag, then derives id, size and power from
 * the reply. runPass chains the probes and the connection and turns the result into status text,
 * poll interval, test-mode box and layout switch for the window. The Cusb link, the ops'
 * PanelConnected flag and last_ carry over between these steps, and a probe closes whatever the
 * previous pass left open.
 */
#include "panel_detector.h"

#include "panel/cusb.h"
#include "panel/panel_layout.h"
#include "panel/panel_ops.h"
#include "settings/settings_record.h"

#include <QCoreApplication>

namespace kez {

QString PanelStatusText(bool connected, bool panelIs32, int panelId) {
    if (!connected)
        return QCoreApplication::translate("kez::PanelDetector", "KEZ Not Connected");
    const QString size = panelIs32 ? QStringLiteral("32") : QStringLiteral("80");
    // Only ids 1 and 2 are shown: a connected 32-light panel with id 2 reads "KEZ 32 Connected
    // ID:2", while id 3 (test mode) gets no ID.
    if (panelId == 1 || panelId == 2)
        return QCoreApplication::translate("kez::PanelDetector", "KEZ %1 Connected ID:%2").arg(size).arg(panelId);
    return QCoreApplication::translate("kez::PanelDetector", "KEZ %1 Connected").arg(size);
}

QString PanelTestModeCaption() {
    return QCoreApplication::translate("kez::PanelDetector", "KEZ Panel In Test Mode!");
}

QString PanelTestModeMessage() {
    return QCoreApplication::translate("kez::PanelDetector",
                                       "When the diagnostics are done, take the KEZ panel out of test mode with the "
                                       "switches on the panel, then click OK to go on.");
}

PanelDetector::PanelDetector(Cusb& usb, PanelOps& ops, PanelLayout& layout)
    : usb_(usb), ops_(ops), layout_(layout) {}

bool PanelDetector::probePanel(int bench) {
    // Bench 1 looks for unit byte 2 and bench 2 for unit byte 1; Open closes any device already
    // open, and the Close below leaves the link closed either way.
    const int result =
        usb_.Open(PanelVendorId, PanelProductId, PanelManufacturer, PanelProduct, nullptr, 3 - bench);
    usb_.Close();
    return result == UsbOk;
}

PanelConnection PanelDetector::connectPanel(int bench, const SettingsRecord& settings) {
    // Starts from the last result so a failed attempt keeps the known id and type, only marked not
    // connected.
    PanelConnection connection = last_;
    connection.connected = false;
    if (usb_.Open(PanelVendorId, PanelProductId, PanelManufacturer, PanelProduct, nullptr, 3 - bench) !=
        UsbOk) {
        ops_.setPanelConnected(false);
        last_ = connection;
        return connection;
    }
    // acquireLink may give up after its waits and return false; releaseLink then leaves the flag
    // alone.
    const bool held = ops_.acquireLink();
    const std::optional<PanelReply> reply = ops_.readPanelRegister(PanelIdentityRegister);
    if (reply)
        ops_.sendTiming(settings.PreambleWidth, settings.DataWidth);
    ops_.releaseLink(held);
    if (!reply) {
        // Opened but silent: no identity to go by, so no connection.
        usb_.Close();
        ops_.setPanelConnected(false);
        last_ = connection;
        return connection;
    }
    connection.connected = true;
    // Unit byte 2 gives id 1, 1 gives id 2 and 0 gives id 3, the test mode.
    connection.panelId = 3 - (*reply)[ReplyUnit];
    connection.panelIs32 = ((*reply)[ReplyStatus] & StatusBit80Lights) == 0;
    connection.externalPower = ((*reply)[ReplyStatus] & StatusBitExternalPower) != 0;
    ops_.setPanelConnected(true);
    last_ = connection;
    return connection;
}

DetectionPass PanelDetector::runPass(int benchNumber, bool peerLinked, const SettingsRecord& settings) {
    DetectionPass pass;
    // When this bench's panel is not found the menu field stays empty; only bench 1 without a peer
    // link probes for the second panel, unit byte 1.
    if (probePanel(benchNumber))
        pass.secondPanelMenuEnabled = benchNumber == 1 && !peerLinked && probePanel(2);
    pass.testingEnabled = !peerLinked;

    // Reopens the link that the probes closed.
    pass.panel = connectPanel(benchNumber, settings);
    pass.statusText = PanelStatusText(pass.panel.connected, pass.panel.panelIs32, pass.panel.panelId);
    if (pass.panel.connected) {
        pass.pollIntervalMs = settings.ScanResolution;
        pass.showTestModeMessage = pass.panel.panelId == 3;
        // Only the 32/80 kind is compared, so a change of Landscape32 or Rotate180 alone does not
        // rebuild the layout here.
        if (layout_.benchIs32() != pass.panel.panelIs32) {
            layout_.selectBenchLayout(true, pass.panel.panelIs32, settings);
            pass.layoutChanged = true;
        }
    } else if (layout_.benchIs32() != (settings.DefaultPanel32 != 0)) {
        // Not connected: passing false makes selectBenchLayout go by DefaultPanel32 and ignore
        // panelIs32.
        layout_.selectBenchLayout(false, pass.panel.panelIs32, settings);
        pass.layoutChanged = true;
    }
    return pass;
}

} // namespace kez
