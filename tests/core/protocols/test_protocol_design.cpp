/*
 * Tests ProtocolDesign, the editing model behind the step grid, by driving it the way the panel
 * view does and reading the result back through steps(), look(), stepCount() and gridRowCount().
 * Every test starts from designOn, which has already called beginShowing, then feeds presses
 * through press, which sets the no-go light mode from each step's N prefix before pressing. The
 * cases cover append, insert, replace and delete at the edges of the grid, the 999-step cap on
 * clicks, per-light use counts and no-go hatching, mode changes, random fills, the reset done by
 * beginShowing, and imported steps.
 */
#include "protocols/protocol_design.h"
#include "test_main.h"

#include <QtTest>

using namespace kez;

namespace {

// Every test begins here, so the reset done by beginShowing has already run before the first press
// or mode change.
ProtocolDesign designOn(int panelType) {
    ProtocolDesign design(7);
    design.beginShowing(panelType);
    return design;
}

// Splits on spaces and skips empty parts, so doubled spaces are harmless. The no-go mode is set
// before each press, so "N2,7" is stored as no-go only when the design accepts that mode, which
// test colourScaleAndNoGoHatching relies on. A failed QVERIFY returns only from this helper, but
// QTest still records the failure.
void press(ProtocolDesign& design, const QString& steps) {
    for (const QString& text : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto step = ProtocolDesign::parseStepText(text);
        QVERIFY(step);
        design.setNoGoLightMode(step->noGo);
        design.pressLight(step->q, step->l, true);
    }
}

} // namespace

class TestProtocolDesign : public QObject {
    Q_OBJECT

private slots:
    void appendingCountsAndColoursEveryUse() {
        ProtocolDesign design = designOn(PanelType80);
        QCOMPARE(design.gridRowCount(), 2); // an empty design still shows one empty row
        press(design, "3,14 3,14 3,14 1,1");
        QCOMPARE(design.steps(), QStringList({"3,14", "3,14", "3,14", "1,1"}));
        // After the three presses of 3,14, the light's use count is 3 and its look is solid,
        // because none of those steps is no-go.
        QCOMPARE(design.look(3, 14), (DesignLightLook{3, false}));
        // The row of the last appended step, here the fourth, is left selected.
        QCOMPARE(design.selectedRow(), 4);
        QVERIFY(design.modified());
        // The status text is the position, then the use count in brackets, then the rows that use
        // the light: 3,14 sits on rows 1, 2 and 3, and an unused light reads "LED not used".
        QCOMPARE(design.lightStatus(3, 14), QStringLiteral("(3,14)   (3)   1,2,3"));
        QCOMPARE(design.lightStatus(4, 20), QStringLiteral("(4,20)   (0)   LED not used"));
        // A press with another button only shows the status.
        design.setModified(false);
        // False stands for the other mouse button, so the press adds no step and only fills
        // statusText with the light's position, count and rows; 1,1 is used once, on row 4.
        design.pressLight(1, 1, false);
        QCOMPARE(design.stepCount(), 4);
        QCOMPARE(design.statusText(), QStringLiteral("(1,1)   (1)   4"));
        QVERIFY(!design.modified());
    }

    // Each row starts from the four steps 1,1 1,2 1,3 1,1 and selects a 1-based row. Insert puts
    // 4,4 before the selected row, so row 2 gives 1,1 4,4 1,2 1,3 1,1. Replace overwrites the
    // selected row, and the delete rows use deleteSelected.
    void insertReplaceAndDeleteAtFirstMiddleAndLastRow_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("expected");
        // remove is -1 because it lies outside the GridEditMode values; the test function treats
        // any negative mode as a delete.
        const int insert = int(GridEditMode::Insert), replace = int(GridEditMode::Replace), remove = -1;
        QTest::newRow("insert first") << insert << 1 << QStringList{"4,4", "1,1", "1,2", "1,3", "1,1"};
        QTest::newRow("insert middle") << insert << 2 << QStringList{"1,1", "4,4", "1,2", "1,3", "1,1"};
        QTest::newRow("insert last") << insert << 4 << QStringList{"1,1", "1,2", "1,3", "4,4", "1,1"};
        QTest::newRow("replace first") << replace << 1 << QStringList{"4,4", "1,2", "1,3", "1,1"};
        QTest::newRow("replace last") << replace << 4 << QStringList{"1,1", "1,2", "1,3", "4,4"};
        QTest::newRow("delete first") << remove << 1 << QStringList{"1,2", "1,3", "1,1"};
        QTest::newRow("delete middle") << remove << 2 << QStringList{"1,1", "1,3", "1,1"};
        QTest::newRow("delete last") << remove << 4 << QStringList{"1,1", "1,2", "1,3"};
    }
    // Besides the order, the loop checks that every light's use count is recomputed. After "delete
    // first", for example, 1,1 is left once and 4,4 never.
    void insertReplaceAndDeleteAtFirstMiddleAndLastRow() {
        QFETCH(int, mode);
        QFETCH(int, row);
        QFETCH(QStringList, expected);
        ProtocolDesign design = designOn(PanelType80);
        press(design, "1,1 1,2 1,3 1,1");
        design.clickRow(row);
        if (mode < 0) {
            design.deleteSelected();
        } else {
            design.setEditMode(GridEditMode(mode));
            design.pressLight(4, 4, true);
        }
        QCOMPARE(design.steps(), expected);
        // The counts follow the grid exactly, whatever moved.
        for (const auto& [q, l] : {std::pair{1, 1}, {1, 2}, {1, 3}, {4, 4}})
            QCOMPARE(design.look(q, l).useCount, int(expected.count(QStringLiteral("%1,%2").arg(q).arg(l))));
    }

    // With no rows, insert and replace have nothing to act on, so the press adds no step. Deleting
    // the only appended row takes the design back to empty: the grid count is back to 2 and light
    // 2,2 has the default look.
    void editingAnEmptyDesign() {
        ProtocolDesign design = designOn(PanelType80);
        for (GridEditMode mode : {GridEditMode::Insert, GridEditMode::Replace}) {
            design.setEditMode(mode);
            design.pressLight(1, 1, true);
            QCOMPARE(design.stepCount(), 0);
        }
        design.setEditMode(GridEditMode::Append);
        press(design, "2,2");
        design.clickRow(1);
        design.deleteSelected();
        QCOMPARE(design.stepCount(), 0);
        QCOMPARE(design.gridRowCount(), 2);
        QCOMPARE(design.look(2, 2), DesignLightLook{});
    }

    void clicksStopAt999StepsWithTheFullGridMessage() {
        ProtocolDesign design = designOn(PanelType80);
        // The 998 random steps leave room for one more, and that press is accepted without a
        // notice, reaching the cap of 999.
        design.createRandom(998);
        QVERIFY(!design.pressLight(1, 1, true));
        QCOMPARE(design.stepCount(), 999);
        QCOMPARE(design.gridRowCount(), MaxDesignGridRows);
        // On a full grid, append and insert each refuse the press with the same notice, whichever
        // row is selected.
        for (GridEditMode mode : {GridEditMode::Append, GridEditMode::Insert}) {
            design.setEditMode(mode);
            design.clickRow(5);
            const auto notice = design.pressLight(1, 1, true);
            QVERIFY(notice);
            QCOMPARE(notice->caption, QStringLiteral("电网已满"));
            QCOMPARE(notice->text, QStringLiteral("网格已满，请尝试更换选项"));
            QCOMPARE(design.stepCount(), 999);
        }
        // Replace still works on a full grid.
        design.setEditMode(GridEditMode::Replace);
        QVERIFY(!design.pressLight(1, 1, true));

        // An imported file may hold more; clicks still add nothing to it.
        design.clear();
        // loadSteps is not bound by the click cap: 1200 steps load and all count on light 4,20. A
        // later append press is still refused with a notice.
        design.loadSteps(QList<ProtocolStep>(1200, ProtocolStep{false, 4, 20}));
        QCOMPARE(design.stepCount(), 1200);
        QCOMPARE(design.look(4, 20).useCount, 1200);
        design.setEditMode(GridEditMode::Append);
        QVERIFY(design.pressLight(1, 1, true));
        QCOMPARE(design.stepCount(), 1200);
    }

    void colourScaleAndNoGoHatching() {
        ProtocolDesign design = designOn(PanelType80);
        // Mode 6 turns the lights into go/no-go, so the N prefix in press is honoured.
        design.setMode(6);
        QCOMPARE(design.lightKind(), LightKind::GoNoGo);
        press(design, "1,1 N2,7 2,7");
        QCOMPARE(design.steps(), QStringList({"1,1", "N2,7", "2,7"}));
        // Light 2,7 is used twice, by N2,7 and then 2,7.
        QCOMPARE(design.look(2, 7), (DesignLightLook{2, false})); // painted by the last step
        design.clickRow(3);
        design.deleteSelected();
        QCOMPARE(design.look(2, 7), (DesignLightLook{1, false})); // a removal repaints solid
        // Outside go/no-go, the No Go light mode cannot be chosen.
        design.setMode(1);
        design.setNoGoLightMode(true);
        QVERIFY(!design.noGoLightMode());
        design.pressLight(1, 1, true);
        QCOMPARE(design.steps(), QStringList({"1,1"}));
    }

    // Modes 6 and 7 are the go/no-go ones. Steps are cleared only when the change crosses between
    // a go/no-go mode and any other mode. intervalBox is the box shown for the target mode: Random
    // for 2 and 7, Fixed for 6 and 4, None for 0.
    void modeChangesClearOnlyAcrossGoNoGo_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<int>("intervalBox");
        QTest::newRow("reactive to random") << 1 << 2 << false << int(IntervalBox::Random);
        QTest::newRow("reactive to go/no-go") << 1 << 6 << true << int(IntervalBox::Fixed);
        QTest::newRow("go/no-go to proactive") << 7 << 0 << true << int(IntervalBox::None);
        QTest::newRow("go/no-go to go/no-go") << 6 << 7 << false << int(IntervalBox::Random);
        QTest::newRow("single to simultaneous") << 0 << 4 << false << int(IntervalBox::Fixed);
    }
    void modeChangesClearOnlyAcrossGoNoGo() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, cleared);
        QFETCH(int, intervalBox);
        ProtocolDesign design = designOn(PanelType80);
        design.setMode(from);
        press(design, "1,1 2,2");
        design.setMode(to);
        QCOMPARE(design.stepCount(), cleared ? 0 : 2);
        QCOMPARE(design.look(1, 1).useCount, cleared ? 0 : 1);
        QCOMPARE(int(design.intervalBox()), intervalBox);
        QCOMPARE(design.parameters().mode, to);
    }

    // On the 32-light portrait panel, random steps must keep Q within 1..2 and L within 1..16.
    // Mode 7 is go/no-go, so at least one no-go step is expected among the 99.
    void randomStepsStayOnThePanelAndDifferBetweenRefills() {
        ProtocolDesign design = designOn(PanelType32Portrait);
        design.setMode(7);
        design.createRandom(99);
        QCOMPARE(design.stepCount(), 99);
        const QStringList first = design.steps();
        int counted = 0;
        bool anyNoGo = false;
        for (const QString& text : first) {
            const auto step = ProtocolDesign::parseStepText(text);
            QVERIFY(step);
            QVERIFY2(step->q >= 1 && step->q <= 2 && step->l >= 1 && step->l <= 16, qPrintable(text));
            anyNoGo = anyNoGo || step->noGo;
        }
        // Summing the use counts over the whole 4x20 range proves that no count lands off the
        // steps: the total must equal the 99 steps.
        for (int q = 1; q <= 4; ++q)
            for (int l = 1; l <= 20; ++l)
                counted += design.look(q, l).useCount;
        QCOMPARE(counted, 99);
        QVERIFY(anyNoGo);
        // Seeded once: two refills in a row give different sequences.
        design.refillRandom();
        QVERIFY(design.steps() != first);
        // createRandom(0) empties the design, so the refill below starts from zero steps.
        design.createRandom(0);
        QCOMPARE(design.stepCount(), 0);
        // Refill on an empty design fills one step.
        design.refillRandom();
        QCOMPARE(design.stepCount(), 1);
    }

    // beginShowing empties the steps, returns to mode 0 with single lights and clears modified.
    // The expectations also show how settings change across it: 777 comes back as 770, the no-go
    // colour moves to blue when the go colour becomes green, and intensity and adjacency read back
    // as 10 and 1,0 rather than the 4 and -1,2 that were set.
    void showingResetsTheDesignButKeepsIntervalsAndColours() {
        ProtocolDesign design = designOn(PanelType80);
        design.setMode(6);
        press(design, "1,1");
        design.setInterval(777);
        design.colours().chooseGo(ChoiceGreen);
        design.setAdjacency({-1, 2});
        design.setIntensity(4);
        design.beginShowing(PanelType32Landscape);
        QCOMPARE(design.stepCount(), 0);
        QCOMPARE(design.mode(), 0);
        QCOMPARE(design.lightKind(), LightKind::Single);
        QVERIFY(!design.modified());
        const ProtocolParameters p = design.parameters();
        QCOMPARE(p.interval, 770); // the spin's step of 10
        QCOMPARE(p.goColour, int(ChoiceGreen));
        QCOMPARE(p.noGoColour, int(ChoiceBlue)); // moved off the go colour
        QCOMPARE(p.intensity, 10);
        QCOMPARE(p.adjacencyX, 1);
        QCOMPARE(p.adjacencyY, 0);
        QCOMPARE(p.goCustom1, qint64(-2147483633)); // the button-face colour as stored
    }

    // A single no-go step among the loaded ones switches the lights to go/no-go and turns on the
    // no-go light mode, without changing the chosen mode.
    void importedStepsSwitchToGoNoGoWhenAnyIsNoGo() {
        ProtocolDesign design = designOn(PanelType80);
        design.setMode(1);
        design.loadSteps({{true, 1, 4}, {true, 2, 7}});
        QCOMPARE(design.lightKind(), LightKind::GoNoGo);
        QVERIFY(design.noGoLightMode());
        QCOMPARE(design.mode(), 1); // the mode stays as chosen
        QCOMPARE(design.look(1, 4), (DesignLightLook{1, true}));
        // Because the no-go light mode is now on, the N prefix is kept and the new step is
        // appended as no-go.
        press(design, "N3,3");
        QCOMPARE(design.steps().last(), QStringLiteral("N3,3"));
        // protocol() carries the three steps in grid order, with the first imported one unchanged.
        const DesignedProtocol protocol = design.protocol();
        QCOMPARE(protocol.steps.size(), 3);
        QCOMPARE(protocol.steps[0], (ProtocolStep{true, 1, 4}));
    }
};

KEZ_TEST_GUILESS_MAIN(TestProtocolDesign)
#include "test_protocol_design.moc"
