/*
 * Drives a simulated light panel through the 9-byte feature reports a host exchanges with it, and
 * checks what it lights, logs and reports back. The helpers wrap set-feature and get-feature
 * calls. A light report puts command 1 in byte 2, the channel in byte 3 and the colour in bytes 4
 * to 6. A virtual clock stamps the light log, so logged times are exact. The last case builds a
 * rig of several panels from a comma-separated option and checks that malformed specs are refused
 * with a message.
 */
#include "sim/virtual_panel.h"
#include "test_main.h"
#include "sim/virtual_rig.h"
#include "timing/virtual_clock.h"

#include <QTest>

using namespace kez;

namespace {

using Report = std::array<std::uint8_t, 9>;

bool send(VirtualPanel& panel, Report report) {
    return panel.handleSetFeature(report.data(), report.size());
}
void light(VirtualPanel& panel, int channel, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    send(panel, {0, 0, 1, std::uint8_t(channel), r, g, b, 1, 0});
}
Report read(VirtualPanel& panel) {
    Report report{};
    const bool ok = panel.handleGetFeature(report.data(), report.size());
    // A failed get-feature yields a report that starts with 0xEE, so any comparison against an
    // expected report fails instead of matching a zero-filled buffer.
    return ok ? report : Report{0xEE};
}
std::vector<int> litChannels(const VirtualPanel& panel) {
    std::vector<int> lit;
    const auto lights = panel.lights();
    for (int c = 0; c < VirtualPanel::MaxLights; ++c)
        if (!lights[c].isOff())
            lit.push_back(c);
    return lit;
}

} // namespace

class TestVirtualPanel : public QObject {
    Q_OBJECT
private slots:
    // Mode 0 shows only the light lit last; mode 2 keeps lights until all-off.
    void displayModes() {
        VirtualClock clock(500);
        VirtualPanel panel(clock, VirtualPanelConfig::of(32, 2));
        light(panel, 5, 0, 200, 0);
        light(panel, 9, 0, 200, 0);
        QCOMPARE(litChannels(panel), (std::vector<int>{9}));
        QCOMPARE(panel.lights()[9], (Rgb{0, 200, 0}));
        light(panel, 40, 9, 9, 9); // no such light on a 32-light panel
        QCOMPARE(litChannels(panel), (std::vector<int>{9}));

        // Channel 144 is not a light: with 2 in byte 4 it sets the report mode, as reportMode()
        // then confirms.
        send(panel, {0, 0, 1, 144, 2, 0, 0, 0, 0});
        QCOMPARE(panel.reportMode(), 2);
        send(panel, {0, 0, 1, 96, 0, 0, 0, 2, 0});
        light(panel, 5, 1, 2, 3);
        clock.advance(7);
        light(panel, 9, 4, 5, 6);
        QCOMPARE(litChannels(panel), (std::vector<int>{5, 9}));
        // The channel-96 report with 3 in byte 7 turns every held light off.
        send(panel, {0, 0, 1, 96, 0, 0, 0, 3, 0});
        QVERIFY(litChannels(panel).empty());

        const auto log = panel.lightLog();
        // There are eight entries because every report sent above is logged: the five lights,
        // including the one for the missing channel 40, and the three control reports on channels
        // 144 and 96.
        QCOMPARE(log.size(), std::size_t(8));
        QCOMPARE(log[6].channel, 9);
        // The clock started at 500 and moved 7 before the second light in mode 2, so entry 6 is
        // stamped 507 and entry 5 stays at 500.
        QCOMPARE(log[6].ms, std::int64_t(507));
        QCOMPARE(log[5].ms, std::int64_t(500));
        // Counting from index 7 leaves only the last of the eight entries.
        QCOMPARE(panel.lightLogFrom(7).size(), std::size_t(1));
    }

    // Held lights come back as groups of 8 channels: the lowest two groups, bit per channel.
    void strikeGroupsAndStatus() {
        VirtualClock clock;
        VirtualPanelConfig config = VirtualPanelConfig::of(80, 1);
        config.externalPower = true;
        VirtualPanel panel(clock, config);
        QCOMPARE(read(panel), (Report{0, 1, 0x81, 0, 0, 0, 0, 0, 0}));
        panel.press(7);
        panel.press(3);
        // Each group is reported once, with both held lights in its mask.
        QCOMPARE(read(panel), (Report{0, 1, 0x81, 0, 1, 0x88, 0, 0, 0}));
        panel.press(79);
        // Channel 79 lies in group 79/8 = 9 and is sent as 10 (group plus one), with bit 79%8 = 7
        // giving the mask 0x80.
        QCOMPARE(read(panel), (Report{0, 1, 0x81, 0, 1, 0x88, 10, 0x80, 0}));
        panel.press(15);
        QCOMPARE(read(panel), (Report{0, 1, 0x81, 0, 1, 0x88, 2, 0x80, 0})); // a third group is not reported
        panel.releaseAll();
        panel.press(36);
        // releaseAll drops the earlier presses. Channel 36 is group 4, sent as 5, and bit 4 gives
        // the mask 0x10.
        QCOMPARE(read(panel), (Report{0, 1, 0x81, 0, 5, 0x10, 0, 0, 0}));

        VirtualPanel small(clock, VirtualPanelConfig::of(32, 2));
        small.press(40); // not on this panel
        // Byte 1 carries the unit byte, which is 2 here and 1 on the panel above.
        QCOMPARE(read(small), (Report{0, 2, 0x00, 0, 0, 0, 0, 0, 0}));
    }

    void registersTimingAndTestMode() {
        VirtualClock clock;
        VirtualPanel panel(clock, VirtualPanelConfig::of(80, 2));
        QVERIFY(send(panel, {0, 0, 0xE0, 0, 16, 0, 0, 0, 0}));
        // 0xE0 identifies the panel. Afterwards byte 3 of the get-feature report holds the
        // firmware version.
        QCOMPARE(read(panel)[3], std::uint8_t(VirtualPanel::FirmwareVersion));
        // Command 2 takes the preamble width from byte 3 and the data width from byte 4.
        QVERIFY(send(panel, {0, 0, 2, 12, 30, 0, 0, 0, 0}));
        QCOMPARE(panel.preambleWidth(), 12);
        QCOMPARE(panel.dataWidth(), 30);
        QVERIFY(!send(panel, {1, 0, 2, 1, 1, 0, 0, 0, 0})); // only report id 0

        panel.setTestMode(true);
        QCOMPARE(read(panel)[1], std::uint8_t(2)); // found by its unit byte...
        send(panel, {0, 0, 0xE0, 0, 16, 0, 0, 0, 0});
        // Only the first read after identification shows 0 in byte 1. The next read is back to the
        // unit byte.
        QCOMPARE(read(panel)[1], std::uint8_t(0)); // ...and tells its test mode when identified
        QCOMPARE(read(panel)[1], std::uint8_t(2));
    }

    void commandLineRig() {
        VirtualClock clock;
        QString error;
        auto rig = CreateVirtualRig(QStringLiteral("80,32"), clock, &error);
        QVERIFY(rig.has_value());
        QCOMPARE(rig->panels.size(), std::size_t(2));
        QCOMPARE(rig->panels[0]->lightCount(), 80);
        // Unit bytes count down in spec order: of two panels, the first gets 2 and the last gets
        // 1.
        QCOMPARE(rig->panels[0]->config().unitByte, 2);
        QCOMPARE(rig->panels[1]->lightCount(), 32);
        QCOMPARE(rig->panels[1]->config().unitByte, 1);
        QCOMPARE(rig->backend->enumerate(0, 0).size(), std::size_t(2));
        // Each of these is refused: an empty spec, a single 64, three panels, and a trailing
        // comma. Each refusal must also leave an error message.
        for (const char* wrong : {"", "64", "80,80,80", "80,"}) {
            error.clear();
            QVERIFY(!CreateVirtualRig(QString::fromLatin1(wrong), clock, &error));
            QVERIFY(!error.isEmpty());
        }
        QCOMPARE(VirtualPanelOption({"kez", "--virtual-panel=32"}), std::optional<QString>("32"));
        // A bare option with no value yields the spec "80". An argument list without the option
        // yields no value at all.
        QCOMPARE(VirtualPanelOption({"kez", "--virtual-panel"}), std::optional<QString>("80"));
        QVERIFY(!VirtualPanelOption({"kez", "10,10.5"}));
    }
};

KEZ_TEST_GUILESS_MAIN(TestVirtualPanel)
#include "test_virtual_panel.moc"
