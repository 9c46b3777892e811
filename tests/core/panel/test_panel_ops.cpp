#include "fake_hid_backend.h"
#include "panel/panel_layout.h"
#include "panel/panel_ops.h"
#include "test_main.h"

#include <QTest>
#include <thread>

using namespace kez;
using kez::testing::FakeDeviceSpec;
using kez::testing::FakeHidBackend;
using kez::testing::Report9;

namespace {

Report9 strikeReport(int groupA, int maskA, int groupB = 0, int maskB = 0) {
    return Report9{
        0, 2, 1, 0, std::uint8_t(groupA), std::uint8_t(maskA), std::uint8_t(groupB), std::uint8_t(maskB), 0};
}

// A connected link to one scripted panel.
struct Rig {
    FakeHidBackend backend;
    Cusb usb{backend};
    PanelLayout layout;
    PanelOps ops{usb, layout};
    Rig() {
        backend.devices = {FakeDeviceSpec{}};
        usb.Open(PanelVendorId, PanelProductId, PanelManufacturer, PanelProduct, nullptr, AnyUnit);
        ops.setPanelConnected(true);
    }
    void queue(std::initializer_list<std::optional<Report9>> reports) {
        for (const auto& r : reports)
            backend.devices[0].queued.push_back(r);
    }
};

} // namespace

class TestPanelOps : public QObject {
    Q_OBJECT
private slots:
    // A light is reported once when it comes down, and again only after a report without it;
    // a failed read or a group with an empty mask changes nothing. Group B counts as group A does.
    void readHitReportsEachLightComingDown() {
        Rig rig;
        rig.queue({strikeReport(1, 0b100), strikeReport(1, 0b100), strikeReport(0, 0), strikeReport(1, 0b100),
                   strikeReport(0, 0), strikeReport(2, 0), strikeReport(2, 0b0110), std::nullopt,
                   strikeReport(2, 0b0110), strikeReport(2, 0b0100, 3, 1)});
        const int expected[] = {2, -1, -1, 2, -1, -1, 9, -1, -1, 16};
        for (int i = 0; i < 10; ++i)
            QCOMPARE(rig.ops.readHit(), expected[i]);
        QVERIFY(rig.ops.heldAtLastReport(10) && rig.ops.heldAtLastReport(16) && !rig.ops.heldAtLastReport(9));
        // Group A set with an empty mask leaves what was held as it was.
        rig.queue({strikeReport(4, 1), strikeReport(4, 0), strikeReport(4, 1)});
        QCOMPARE(rig.ops.readHit(), 24);
        QCOMPARE(rig.ops.readHit(), -1);
        QVERIFY(rig.ops.heldAtLastReport(24));
        QCOMPARE(rig.ops.readHit(), -1);
    }

    // A strike on the lit light counts at the first report that shows it, also while another
    // light is still held (alternate hands), in whichever slot the panel puts either; where
    // several lights came down since the last report, the lit one counts. A light already down
    // when it was lit is no strike of it until it comes down again.
    void strikeWhileAnotherLightIsHeld_data() {
        QTest::addColumn<int>("lit");
        QTest::addColumn<int>("litAfter");       // reports read before the light comes on
        QTest::addColumn<QList<int>>("reports"); // group A, mask A, group B, mask B per report
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("held light in the same group")
            << 3 << 0 << QList<int>{1, 0b0001, 0, 0, 1, 0b1001, 0, 0} << QList<int>{0, 3};
        QTest::newRow("lit light above the held one, in group B")
            << 20 << 0 << QList<int>{1, 0b0010, 0, 0, 1, 0b0010, 3, 0x10} << QList<int>{1, 20};
        QTest::newRow("lit light below the held one: the held one moves to group B")
            << 2 << 0 << QList<int>{3, 0x10, 0, 0, 1, 0b0100, 3, 0x10} << QList<int>{20, 2};
        QTest::newRow("the held light let go in the same poll")
            << 2 << 0 << QList<int>{3, 0x10, 0, 0, 1, 0b0100, 0, 0} << QList<int>{20, 2};
        QTest::newRow("several came down: the lit one counts, not the lowest")
            << 5 << 0 << QList<int>{1, 0b100100, 0, 0} << QList<int>{5};
        QTest::newRow("lit light down before it was lit, then again")
            << 4 << 1 << QList<int>{1, 0b10000, 0, 0, 1, 0b10000, 0, 0, 0, 0, 0, 0, 1, 0b10000, 0, 0}
            << QList<int>{4, -1, -1, 4};
    }
    void strikeWhileAnotherLightIsHeld() {
        QFETCH(int, lit);
        QFETCH(int, litAfter);
        QFETCH(QList<int>, reports);
        QFETCH(QList<int>, expected);
        Rig rig;
        int q = 0, l = 0;
        QVERIFY(rig.layout.lightOfChannel(lit, q, l));
        for (qsizetype i = 0; i + 3 < reports.size(); i += 4)
            rig.queue({strikeReport(reports[i], reports[i + 1], reports[i + 2], reports[i + 3])});
        QList<int> seen;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            if (i == litAfter)
                rig.ops.lightOn(q, l, 255, 0, 0);
            seen << rig.ops.readHit();
        }
        QCOMPARE(seen, expected);
    }

    void readDoubleHit() {
        Rig rig;
        rig.layout.buildAdjacentTables(1, 0);
        rig.ops.lightOnAdjacent(1, 1, 0, 255, 0); // (1,2): channel 15, group 2 bit 7
        rig.ops.lightOn(1, 1, 0, 255, 0);         // channel 7, group 1 bit 7
        QCOMPARE(rig.ops.lastLitChannel(), 7);
        QCOMPARE(rig.ops.lastLitAdjacentChannel(), 15);
        // Struck together, held (another light beside them changes nothing), one lifted and
        // struck again while the other stays down, let go; a failed read; a pair half struck.
        rig.queue({strikeReport(1, 0x80, 2, 0x80), strikeReport(1, 0x81, 2, 0x80), strikeReport(1, 0x80),
                   strikeReport(1, 0x80, 2, 0x80), strikeReport(0, 0), strikeReport(2, 0x80, 1, 0x81),
                   strikeReport(0, 0), std::nullopt, strikeReport(1, 0x80, 3, 0x01)});
        const int expected[] = {1, -1, -1, 1, -1, 1, -1, -1, -1};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(rig.ops.readDoubleHit(), expected[i]);
    }

    // A pair counts when both lit channels are among the struck ones, in whichever slots the
    // panel reports them; a pair within one group arrives in one slot.
    void doubleStrikeInWhicheverSlots_data() {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<QList<int>>("report"); // group A, mask A, group B, mask B
        QTest::addColumn<int>("expected");
        // Light (1,1) is channel 7 (group 1, bit 7); (1,2) is channel 15 and (1,6) channel 6.
        QTest::newRow("two groups") << 1 << 0 << QList<int>{1, 0x80, 2, 0x80} << 1;
        QTest::newRow("two groups, slots swapped") << 1 << 0 << QList<int>{2, 0x80, 1, 0x80} << 1;
        QTest::newRow("two groups, one struck") << 1 << 0 << QList<int>{1, 0x80, 0, 0} << -1;
        QTest::newRow("one group, slot A only") << 0 << 1 << QList<int>{1, 0xC0, 0, 0} << 1;
        QTest::newRow("one group, another group in B") << 0 << 1 << QList<int>{1, 0xC0, 5, 0x01} << 1;
        QTest::newRow("one group, slot B only") << 0 << 1 << QList<int>{0, 0, 1, 0xC0} << 1;
        QTest::newRow("one group, one struck") << 0 << 1 << QList<int>{1, 0x80, 0, 0} << -1;
        QTest::newRow("other lights") << 0 << 1 << QList<int>{3, 0x01, 4, 0x02} << -1;
    }

    void doubleStrikeInWhicheverSlots() {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(QList<int>, report);
        QFETCH(int, expected);
        Rig rig;
        rig.layout.buildAdjacentTables(dx, dy);
        rig.ops.lightOnAdjacent(1, 1, 0, 255, 0);
        rig.ops.lightOn(1, 1, 0, 255, 0);
        rig.queue({strikeReport(report[0], report[1], report[2], report[3]), strikeReport(0, 0),
                   strikeReport(report[0], report[1], report[2], report[3])});
        QCOMPARE(rig.ops.readDoubleHit(), expected);
        QCOMPARE(rig.ops.readDoubleHit(), -1);
        QCOMPARE(rig.ops.readDoubleHit(), expected); // let go: the next pair counts again
    }

    void sequenceNumbersAndCommands() {
        Rig rig;
        rig.ops.lightOn(1, 1, 1, 1, 1);
        rig.ops.resetPanelLink(false);
        QCOMPARE(rig.ops.lastLitChannel(), NoChannel);
        std::vector<std::uint8_t> sequences;
        for (int i = 0; i < 256; ++i)
            rig.ops.lightOn(2, 3, 10, 20, 30);
        rig.ops.allLightsOff();
        const auto sent = rig.backend.sentTo(0);
        // 1 light before the reset, mode and all-off of the reset, then 256 lights and all-off.
        QCOMPARE(sent.size(), std::size_t(1 + 2 + 256 + 1));
        QCOMPARE(sent[3], (Report9{0, 0, 1, 63, 10, 20, 30, 1, 0}));
        QCOMPARE(sent[3 + 254][7], std::uint8_t(255));
        QCOMPARE(sent[3 + 255][7], std::uint8_t(0));
        QCOMPARE(sent.back(), (Report9{0, 0, 1, 96, 0, 0, 0, 1, 0}));
    }

    void resetPanelLink() {
        Rig rig;
        rig.queue({strikeReport(1, 1)});
        rig.ops.resetPanelLink(true);
        auto sent = rig.backend.sentTo(0);
        QCOMPARE(sent.size(), std::size_t(2));
        QCOMPARE(sent[0], (Report9{0, 0, 1, 144, 2, 0, 0, 0, 0}));
        QCOMPARE(sent[1], (Report9{0, 0, 1, 96, 0, 0, 0, 0, 0}));
        QVERIFY(rig.ops.heldAtLastReport(0)); // learnt from the panel's report: a light is held down
        QCOMPARE(std::count(rig.backend.log.begin(), rig.backend.log.end(), std::string("get 0")), 1);

        rig.ops.resetPanelLink(false);
        QCOMPARE(rig.backend.sentTo(0)[2][4], std::uint8_t(0));

        // Not connected: only the link state changes.
        rig.ops.lightOn(1, 1, 5, 5, 5);
        rig.ops.setPanelConnected(false);
        const std::size_t before = rig.backend.sentTo(0).size();
        const std::size_t queries = rig.backend.log.size();
        rig.ops.resetPanelLink(false);
        QCOMPARE(rig.backend.sentTo(0).size(), before);
        QCOMPARE(rig.backend.log.size(), queries);
        QCOMPARE(rig.ops.lastLitChannel(), NoChannel);
        QCOMPARE(rig.ops.seqCounter(), std::uint8_t(0));
    }

    // A link held elsewhere delays an operation only boundedly; it then goes ahead.
    void busyLinkIsWaitedForBoundedly() {
        Rig rig;
        QVERIFY(rig.ops.acquireLink());
        QVERIFY(rig.ops.linkBusy());
        QVERIFY(!rig.ops.acquireLink()); // gives up after its waits
        rig.ops.lightOn(1, 1, 9, 9, 9);
        QCOMPARE(rig.backend.sentTo(0).size(), std::size_t(1));
        QVERIFY(rig.ops.linkBusy()); // the holder's flag is not cleared by an operation without it
        rig.ops.releaseLink(true);
        QVERIFY(!rig.ops.linkBusy());
        QCOMPARE(rig.ops.waitLinkIdle(), 0);
    }

    // Lighting from one thread while another polls: every report reaches the panel whole.
    void concurrentExchangesKeepTheirOwnBytes() {
        Rig rig;
        std::thread lighter([&] {
            for (int i = 0; i < 2000; ++i)
                rig.ops.lightOn(1 + i % 4, 1 + i % 20, 11, 22, 33);
        });
        int strikes = 0;
        for (int i = 0; i < 2000; ++i)
            strikes += rig.ops.readHit() >= 0;
        lighter.join();
        QCOMPARE(strikes, 0);
        const auto sent = rig.backend.sentTo(0);
        QCOMPARE(sent.size(), std::size_t(2000));
        for (std::size_t i = 0; i < sent.size(); ++i) {
            const Report9& r = sent[i];
            QVERIFY(r[0] == 0 && r[1] == 0 && r[2] == 1 && r[3] < 80);
            QVERIFY(r[4] == 11 && r[5] == 22 && r[6] == 33);
            QCOMPARE(r[8], std::uint8_t(0));
        }
    }
};

KEZ_TEST_GUILESS_MAIN(TestPanelOps)
#include "test_panel_ops.moc"
