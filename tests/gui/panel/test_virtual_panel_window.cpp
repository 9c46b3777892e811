#include "panel/virtual_panel_view.h"
#include "panel/virtual_panel_window.h"
#include "sim/virtual_panel.h"
#include "timing/virtual_clock.h"

#include <QCheckBox>
#include <QTest>

using namespace kez;

namespace {

void light(VirtualPanel& panel, int channel, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::array<std::uint8_t, 9> report{0, 0, 1, std::uint8_t(channel), r, g, b, 1, 0};
    panel.handleSetFeature(report.data(), report.size());
}

QColor shownColour(VirtualPanelView* view, int channel) {
    const QImage image = view->grab().toImage();
    return image.pixelColor(view->lightRect(channel).center());
}

} // namespace

class TestVirtualPanelWindow : public QObject {
    Q_OBJECT
private slots:
    void showsCommandedColoursAndTakesMouseStrikes() {
        VirtualClock clock;
        VirtualPanel first(clock, VirtualPanelConfig::of(80, 2));
        VirtualPanel second(clock, VirtualPanelConfig::of(32, 1));
        VirtualPanelWindow window({&first, &second});
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Virtual Panel"));
        auto* view1 = window.findChild<VirtualPanelView*>(QStringLiteral("VirtualPanelView1"));
        auto* view2 = window.findChild<VirtualPanelView*>(QStringLiteral("VirtualPanelView2"));
        QVERIFY(view1 && view2);

        // Bit 7 of a column at the top, columns from the left.
        QVERIFY(view1->lightRect(7).top() < view1->lightRect(0).top());
        QVERIFY(view1->lightRect(15).left() > view1->lightRect(7).left());
        QVERIFY(view2->lightRect(32).isEmpty());

        light(first, 12, 0, 0, 255);
        light(first, 30, 255, 0, 0); // mode 0: 12 goes out
        QCOMPARE(shownColour(view1, 30), QColor(255, 0, 0));
        QVERIFY(shownColour(view1, 12) != QColor(0, 0, 255));

        const QPoint centre = view2->lightRect(9).center();
        QTest::mousePress(view2, Qt::LeftButton, {}, centre);
        QVERIFY(second.isPressed(9));
        QVERIFY(!first.isPressed(9));
        QTest::mouseRelease(view2, Qt::LeftButton, {}, centre);
        QVERIFY(!second.isPressed(9));

        auto* testMode = window.findChild<QCheckBox*>(QStringLiteral("CheckBoxTestMode2"));
        QVERIFY(testMode);
        testMode->click();
        QVERIFY(second.testMode());
        QVERIFY(!first.testMode());
        auto* plugged = window.findChild<QCheckBox*>(QStringLiteral("CheckBoxPlugged1"));
        QVERIFY(plugged && plugged->isChecked());
        plugged->click();
        QVERIFY(!first.plugged());
    }
};

QTEST_MAIN(TestVirtualPanelWindow)
#include "test_virtual_panel_window.moc"
