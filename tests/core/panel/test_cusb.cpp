/*
 * Checks Cusb, which looks through a HID backend for a panel by vendor and product ids,
 * manufacturer and product strings, an optional serial and a unit byte, then sends six-byte
 * commands and reads eight-byte replies. FakeHidBackend builds devices from FakeDeviceSpec and
 * logs each query, so the order of the search can be checked. VirtualHidBackend serves
 * VirtualPanel objects driven by a VirtualClock. Results are ints compared against UsbOk,
 * UsbNotFound and UsbIoError, and Send or Receive with nothing connected gives UsbIoError.
 */
#include "fake_hid_backend.h"
#include "test_main.h"
#include "panel/cusb.h"
#include "sim/virtual_hid_backend.h"
#include "sim/virtual_panel.h"
#include "timing/virtual_clock.h"

#include <QTest>

using namespace kez;
using kez::testing::FakeDeviceSpec;
using kez::testing::FakeHidBackend;
using kez::testing::Report9;

namespace {

// Uses the usual panel identity with no serial, so between calls only the unit byte varies.
int openPanel(Cusb& usb, int unit) {
    return usb.Open(PanelVendorId, PanelProductId, PanelManufacturer, PanelProduct, nullptr, unit);
}

} // namespace

class TestCusb : public QObject {
    Q_OBJECT
private slots:
    void wideToNarrow() {
        QCOMPARE(WideToNarrow(u"KEZ"), std::string("KEZ"));
        // Characters up to U+00FF narrow to one byte each and anything above becomes '?'. So a,
        // U+00FF, U+0100 and U+4E2D become a, byte 0xFF and two question marks.
        QCOMPARE(WideToNarrow(u"a\u00FF\u0100\u4E2D"), std::string("a\xFF??"));
        QCOMPARE(WideToNarrow(u""), std::string());
    }

    void noDeviceIsNotFound() {
        FakeHidBackend backend;
        Cusb usb(backend);
        QCOMPARE(openPanel(usb, 2), int(UsbNotFound));
        QVERIFY(!usb.connected());
        QCOMPARE(usb.Send(1, 2, 3, 4, 5, 6), int(UsbIoError));
        PanelReply reply{};
        QCOMPARE(usb.Receive(reply), int(UsbIoError));
        usb.Close();
        usb.Close();
        QVERIFY(!usb.connected());
    }

    // Two panels with the same identity: the unit byte picks one, AnyUnit takes the first.
    void unitBytePicksThePanel() {
        VirtualClock clock;
        // Per the table below, unit 2 selects first, unit 1 selects second, and AnyUnit settles on
        // first, the panel added first.
        VirtualPanel first(clock, VirtualPanelConfig::of(80, 2));
        VirtualPanel second(clock, VirtualPanelConfig::of(32, 1));
        VirtualHidBackend backend;
        backend.addPanel(&first);
        backend.addPanel(&second);
        Cusb usb(backend);

        const struct {
            int unit;
            int result;
            VirtualPanel* chosen;
        } cases[] = {
            {1, UsbOk, &second}, {2, UsbOk, &first}, {AnyUnit, UsbOk, &first}, {0, UsbNotFound, nullptr}};
        for (const auto& c : cases) {
            // Each Send adds one light-log entry to the panel it reached, so the differences show
            // which panel is connected. The unit 0 row shows that a failed Open also drops the
            // previous connection, so that Send reaches neither panel.
            const std::size_t before1 = first.lightLogSize();
            const std::size_t before2 = second.lightLogSize();
            QCOMPARE(openPanel(usb, c.unit), c.result);
            QCOMPARE(usb.connected(), c.result == UsbOk);
            usb.Send(1, 3, 9, 9, 9, 1);
            QCOMPARE(first.lightLogSize() - before1, std::size_t(c.chosen == &first));
            QCOMPARE(second.lightLogSize() - before2, std::size_t(c.chosen == &second));
        }
        // Reopening every second never holds more than one device.
        for (int i = 0; i < 50; ++i)
            openPanel(usb, i % 2 + 1);
        // After fifty reopens only one device is open, so each Open releases the device it held
        // before, and Close releases the last one.
        QCOMPARE(backend.openDevices(), 1);
        usb.Close();
        QCOMPARE(backend.openDevices(), 0);
    }

    // Checks run in the order ids, serial, product, manufacturer, unit byte; the result is 5
    // only when the last id-matching device failed a query.
    void searchOrderAndResultCodes() {
        FakeHidBackend backend;
        FakeDeviceSpec otherIds;
        otherIds.vendorId = 0x1234;
        FakeDeviceSpec wrongProductBrokenMaker; // product mismatches before the maker is asked
        wrongProductBrokenMaker.product = u"OTHER";
        wrongProductBrokenMaker.manufacturer = std::nullopt;
        FakeDeviceSpec unreadable; // strings fine, report read fails
        unreadable.standing = std::nullopt;
        FakeDeviceSpec closed;
        closed.openFails = true;
        backend.devices = {otherIds, wrongProductBrokenMaker, unreadable, closed};
        Cusb usb(backend);
        QCOMPARE(usb.Open(PanelVendorId, PanelProductId, PanelManufacturer, PanelProduct, "SN", 2),
                 int(UsbNotFound));
        // serial given: device 1 and 2 are asked for it first and do not match ("" != "SN").
        QCOMPARE(usb.Open(PanelVendorId, PanelProductId, PanelManufacturer, PanelProduct, nullptr, 2),
                 int(UsbIoError));
        // Device 0 stops after opening because its ids differ. Device 1 stops at its product, so
        // its missing manufacturer is never asked for. Device 2 passes every string but its report
        // read fails. Device 3 cannot be opened, and as the last id-matching device it makes the
        // result UsbIoError.
        const std::vector<std::string> expected = {"open 0",    "open 1",         "product 1", "open 2",
                                                   "product 2", "manufacturer 2", "get 2",     "open 3"};
        // The earlier Opens logged their queries too, and clearing the log keeps only this call's
        // queries.
        backend.log.clear();
        QCOMPARE(usb.Open(PanelVendorId, PanelProductId, PanelManufacturer, PanelProduct, nullptr, 2),
                 int(UsbIoError));
        QCOMPARE(backend.log, expected);

        // A later id-matching device that simply does not match sets the result back to 2.
        FakeDeviceSpec otherUnit;
        // Its standing report differs from the default, so it reads fine but does not match. As
        // the last device searched, it turns the result back to UsbNotFound.
        otherUnit.standing = Report9{0, 1, 1, 0, 0, 0, 0, 0, 0};
        backend.devices.push_back(otherUnit);
        QCOMPARE(openPanel(usb, 2), int(UsbNotFound));
        // A failing string query is result 5 too, and the next good device still wins.
        FakeDeviceSpec brokenSerial;
        brokenSerial.serial = std::nullopt;
        FakeDeviceSpec good;
        good.serial = u"SN";
        backend.devices = {brokenSerial, good};
        QCOMPARE(usb.Open(PanelVendorId, PanelProductId, PanelManufacturer, PanelProduct, "SN", 2),
                 int(UsbOk));
        backend.devices = {brokenSerial};
        QCOMPARE(usb.Open(PanelVendorId, PanelProductId, PanelManufacturer, PanelProduct, "SN", 2),
                 int(UsbIoError));
        QVERIFY(!usb.connected());
        // The failed search leaves no device handle open.
        QCOMPARE(backend.openCount, 0);
    }

    void stringsAboveLatin1CompareAsQuestionMarks() {
        FakeHidBackend backend;
        FakeDeviceSpec device;
        device.manufacturer = u"K\u4E2DZ";
        backend.devices = {device};
        Cusb usb(backend);
        // The manufacturer is compared after narrowing, so "K?Z" matches the device and the real
        // name does not.
        QCOMPARE(usb.Open(PanelVendorId, PanelProductId, "K?Z", PanelProduct, nullptr, AnyUnit), int(UsbOk));
        QCOMPARE(usb.Open(PanelVendorId, PanelProductId, PanelManufacturer, PanelProduct, nullptr, AnyUnit),
                 int(UsbNotFound));
    }

    void byte8RepeatsTheLastReceivedReport() {
        FakeHidBackend backend;
        FakeDeviceSpec device;
        // The first Receive gets this report, and the empty entry makes the second read fail.
        device.queued = {Report9{0, 2, 1, 0, 0, 0, 0, 0, 0x5A}, std::nullopt};
        backend.devices = {device};
        Cusb usb(backend);
        QCOMPARE(openPanel(usb, AnyUnit), int(UsbOk));
        QCOMPARE(usb.Send(1, 2, 3, 4, 5, 6), int(UsbOk));
        PanelReply reply{};
        QCOMPARE(usb.Receive(reply), int(UsbOk));
        // The reply drops the report's first byte: reply[0] is report byte 1 and reply[7] is
        // report byte 8.
        QCOMPARE(reply[0], std::uint8_t(2));
        QCOMPARE(reply[7], std::uint8_t(0x5A));
        // A failed receive leaves both the output and the carried byte alone.
        PanelReply untouched{9, 9, 9, 9, 9, 9, 9, 9};
        QCOMPARE(usb.Receive(untouched), int(UsbIoError));
        QCOMPARE(untouched, (PanelReply{9, 9, 9, 9, 9, 9, 9, 9}));
        QCOMPARE(usb.Send(7, 8, 9, 10, 11, 12), int(UsbOk));
        const auto sent = backend.sentTo(0);
        QCOMPARE(sent.size(), std::size_t(2));
        // Sent reports carry the six Send arguments in bytes 2 to 7. Byte 8 holds the last good
        // reply's final byte: 0 before any Receive, and 0x5A afterwards, unchanged by the failed
        // read.
        QCOMPARE(sent[0], (Report9{0, 0, 1, 2, 3, 4, 5, 6, 0}));
        QCOMPARE(sent[1], (Report9{0, 0, 7, 8, 9, 10, 11, 12, 0x5A}));
    }

    // A panel that misbehaves or goes away: results say so, nothing crashes.
    void misbehavingPanel() {
        VirtualClock clock;
        VirtualPanel panel(clock, VirtualPanelConfig{});
        VirtualHidBackend backend;
        backend.addPanel(&panel);
        Cusb usb(backend);
        QCOMPARE(openPanel(usb, 2), int(UsbOk));
        PanelReply reply{};
        panel.setFault(PanelFault::ShortReply);
        QCOMPARE(usb.Receive(reply), int(UsbIoError));
        panel.setFault(PanelFault::Garbage);
        // A garbled reply still counts as UsbOk, while a short one is an error.
        QCOMPARE(usb.Receive(reply), int(UsbOk));
        panel.setFault(PanelFault::None);
        panel.setPlugged(false);
        QCOMPARE(usb.Send(1, 0, 1, 1, 1, 1), int(UsbIoError));
        QCOMPARE(usb.Receive(reply), int(UsbIoError));
        QVERIFY(usb.connected()); // only the next detection notices
        // Detection finds the unplugged panel missing and releases its handle.
        QCOMPARE(openPanel(usb, 2), int(UsbNotFound));
        QCOMPARE(backend.openDevices(), 0);
        panel.setPlugged(true);
        panel.setFault(PanelFault::NoReply);
        // Open reads a report while detecting, so a panel that never answers gives UsbIoError
        // rather than UsbNotFound.
        QCOMPARE(openPanel(usb, 2), int(UsbIoError));
    }
};

KEZ_TEST_GUILESS_MAIN(TestCusb)
#include "test_cusb.moc"
