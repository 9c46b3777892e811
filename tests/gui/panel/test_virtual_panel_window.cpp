#include "panel/virtual_panel_view.h"
#include "panel/virtual_panel_window.h"
#include "panel/window_placement.h"
#include "sim/virtual_panel.h"
#include "test_main.h"
#include "timing/virtual_clock.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointingDevice>
#include <QTest>

#include <algorithm>
#include <limits>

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

// The channels held down on the panel, in order.
QList<int> pressed(const VirtualPanel& panel) {
    QList<int> channels;
    for (int channel = 0; channel < panel.lightCount(); ++channel)
        if (panel.isPressed(channel))
            channels.append(channel);
    return channels;
}

QPoint at(VirtualPanelView* view, int channel) {
    return view->lightRect(channel).center();
}

// The channel of the light drawn top left, and of the one bottom right.
std::pair<int, int> cornerChannels(VirtualPanelView* view, int lightCount) {
    int topLeft = -1;
    int bottomRight = -1;
    for (int channel = 0; channel < lightCount; ++channel) {
        const QPoint c = view->lightRect(channel).center();
        if (topLeft < 0 || c.x() + c.y() < at(view, topLeft).x() + at(view, topLeft).y())
            topLeft = channel;
        if (bottomRight < 0 || c.x() + c.y() > at(view, bottomRight).x() + at(view, bottomRight).y())
            bottomRight = channel;
    }
    return {topLeft, bottomRight};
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
        QCOMPARE(window.windowTitle(), QStringLiteral("虚拟面板"));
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

        // The window says how to strike two lights.
        auto* hint = window.findChild<QLabel*>(QStringLiteral("LabelStrikeHint"));
        QVERIFY(hint && hint->text().contains(QStringLiteral("同时击打两个灯")));
    }

    void mouseLatchesALightForATwoLightStrike() {
        VirtualClock clock;
        VirtualPanel panel(clock, VirtualPanelConfig::of(80, 2));
        VirtualPanelWindow window({&panel});
        window.show();
        VirtualPanelView* view = window.view(0);

        // A right-click latches: the light stays down after the button is up.
        QTest::mouseClick(view, Qt::RightButton, {}, at(view, 7));
        QCOMPARE(pressed(panel), QList<int>({7}));
        // A plain press adds its light: both are down together.
        QTest::mousePress(view, Qt::LeftButton, {}, at(view, 15));
        QCOMPARE(pressed(panel), QList<int>({7, 15}));
        // Its release lets go of both.
        QTest::mouseRelease(view, Qt::LeftButton, {}, at(view, 15));
        QCOMPARE(pressed(panel), QList<int>());

        // Ctrl-click and Shift-click latch too; a second latch on the light lets it go.
        QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, at(view, 3));
        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, at(view, 40));
        QCOMPARE(pressed(panel), QList<int>({3, 40}));
        QTest::mouseClick(view, Qt::RightButton, {}, at(view, 3));
        QCOMPARE(pressed(panel), QList<int>({40}));
        // A plain click beside the lights lets go of the latched ones.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(pressed(panel), QList<int>());

        // Hiding the window never leaves a light down.
        QTest::mouseClick(view, Qt::RightButton, {}, at(view, 22));
        QCOMPARE(pressed(panel), QList<int>({22}));
        window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(pressed(panel), QList<int>());
    }

    void keyboardSelectsStrikesAndLatches() {
        VirtualClock clock;
        VirtualPanel panel(clock, VirtualPanelConfig::of(80, 2));
        VirtualPanelWindow window({&panel});
        window.show();
        VirtualPanelView* view = window.view(0);
        view->setFocus();

        // The first arrow selects the top-left light (1,1), channel 7; then cell by cell.
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->selectedChannel(), 7);
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->selectedChannel(), 14); // cell (1,1): 8 x 1 + 7 - 1
        QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Up); // stays on the top row
        QCOMPARE(view->selectedChannel(), 15);

        QTest::keyClick(view, Qt::Key_Return); // latch (1,2)
        QCOMPARE(pressed(panel), QList<int>({15}));
        for (int i = 0; i < 9; ++i) // to the right edge and no further
            QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->selectedChannel(), 79);
        QTest::keyPress(view, Qt::Key_Space);
        QCOMPARE(pressed(panel), QList<int>({15, 79}));
        QTest::keyRelease(view, Qt::Key_Space);
        QCOMPARE(pressed(panel), QList<int>());

        QTest::keyClick(view, Qt::Key_Enter);
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Enter);
        QCOMPARE(pressed(panel), QList<int>({71, 79}));
        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(pressed(panel), QList<int>());
    }

    void touchPointsHoldTheirLights() {
        VirtualClock clock;
        VirtualPanel panel(clock, VirtualPanelConfig::of(32, 2));
        VirtualPanelWindow window({&panel});
        window.show();
        VirtualPanelView* view = window.view(0);
        QPointingDevice* screen = QTest::createTouchDevice();

        QTest::touchEvent(view, screen).press(0, at(view, 3)).press(1, at(view, 20));
        QCOMPARE(pressed(panel), QList<int>({3, 20}));
        QTest::touchEvent(view, screen).stationary(0).release(1, at(view, 20));
        QCOMPARE(pressed(panel), QList<int>({3}));
        QTest::touchEvent(view, screen).release(0, at(view, 3));
        QCOMPARE(pressed(panel), QList<int>());
    }

    // The 32-light panel as the bench shows it: upright or on its side, turned or not; the
    // light at the top left is (1,1) on the bench, wired to a different channel each time.
    void drawsThePanelAsTheBenchShowsIt_data() {
        QTest::addColumn<int>("lights");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("rotate");
        QTest::addColumn<int>("topLeft");
        QTest::addColumn<int>("bottomRight");
        QTest::addColumn<bool>("wide");
        QTest::newRow("80 lights") << 80 << false << false << 7 << 72 << true;
        QTest::newRow("80 lights, rotation ignored") << 80 << true << true << 7 << 72 << true;
        QTest::newRow("32 portrait") << 32 << false << false << 7 << 24 << false;
        QTest::newRow("32 portrait turned") << 32 << false << true << 24 << 7 << false;
        QTest::newRow("32 landscape") << 32 << true << false << 31 << 0 << true;
        QTest::newRow("32 landscape turned") << 32 << true << true << 0 << 31 << true;
    }
    void drawsThePanelAsTheBenchShowsIt() {
        QFETCH(int, lights);
        QFETCH(bool, landscape);
        QFETCH(bool, rotate);
        QFETCH(int, topLeft);
        QFETCH(int, bottomRight);
        QFETCH(bool, wide);
        VirtualClock clock;
        VirtualPanel panel(clock, VirtualPanelConfig::of(lights, 2));
        VirtualPanelWindow window({&panel});
        window.setOrientation(landscape, rotate);
        window.show();
        VirtualPanelView* view = window.view(0);
        const QSize hint = view->sizeHint();
        QCOMPARE(hint.width() > hint.height(), wide);
        const auto corners = cornerChannels(view, lights);
        QCOMPARE(corners.first, topLeft);
        QCOMPARE(corners.second, bottomRight);

        // A strike lands on the channel drawn under the pointer.
        QTest::mousePress(view, Qt::LeftButton, {}, at(view, bottomRight));
        QCOMPARE(pressed(panel), QList<int>({bottomRight}));
        QTest::mouseRelease(view, Qt::LeftButton, {}, at(view, bottomRight));
    }

    void changingTheOrientationLetsGoOfHeldLights() {
        VirtualClock clock;
        VirtualPanel panel(clock, VirtualPanelConfig::of(32, 2));
        VirtualPanelWindow window({&panel});
        window.show();
        VirtualPanelView* view = window.view(0);
        QTest::mouseClick(view, Qt::RightButton, {}, at(view, 5));
        QCOMPARE(pressed(panel), QList<int>({5}));
        QVERIFY(view->sizeHint().width() > view->sizeHint().height()); // on its side at first
        window.setOrientation(false, false);
        QCOMPARE(pressed(panel), QList<int>());
        QVERIFY(view->sizeHint().width() < view->sizeHint().height());
    }

    void bothWindowsStayOnTheScreen_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("panels");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("one panel, wide screen") << QRect(0, 0, 1280, 1024) << QSize(420, 480) << true;
        QTest::newRow("two panels, 1280 x 1024") << QRect(0, 0, 1280, 1024) << QSize(420, 900) << true;
        QTest::newRow("narrow screen") << QRect(0, 0, 1024, 768) << QSize(420, 900) << false;
        QTest::newRow("screen with a panel bar") << QRect(0, 30, 1280, 994) << QSize(700, 1200) << false;
        QTest::newRow("second monitor") << QRect(1280, 0, 1920, 1080) << QSize(420, 900) << true;
    }
    void bothWindowsStayOnTheScreen() {
        QFETCH(QRect, screen);
        QFETCH(QSize, panels);
        QFETCH(bool, sideBySide);
        const QSize bench(786, 622);
        const WindowPlaces places = placeBenchAndPanels(screen, bench, panels);
        QVERIFY2(screen.contains(places.bench), qPrintable(QStringLiteral("bench off the screen")));
        QVERIFY2(screen.contains(places.panels), qPrintable(QStringLiteral("panels off the screen")));
        QCOMPARE(places.bench.size(), bench);
        QCOMPARE(places.panels.size(), panels.boundedTo(screen.size()));
        QCOMPARE(!places.bench.intersects(places.panels), sideBySide);
        QVERIFY(places.panels.left() > places.bench.left());
    }

    // The second bench's Virtual Panel window: clear of both benches where the screen has room
    // (squeezed into it if need be), else over the least of their results grids and summaries.
    void panelWindowStaysClearOfBothBenches_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("panels");
        QTest::addColumn<QSize>("placed"); // empty: the screen is too small to keep clear
        QTest::newRow("room at the right") << QRect(0, 0, 1920, 1080) << QSize(420, 900) << QSize(420, 900);
        QTest::newRow("squeezed at the right") << QRect(0, 0, 1600, 1080) << QSize(420, 900) << QSize(246, 900);
        QTest::newRow("room below only") << QRect(0, 0, 1366, 1024) << QSize(420, 480) << QSize(420, 402);
        QTest::newRow("too small") << QRect(0, 0, 1366, 768) << QSize(420, 700) << QSize();
        QTest::newRow("far too small") << QRect(0, 0, 1024, 600) << QSize(700, 1200) << QSize();
    }
    void panelWindowStaysClearOfBothBenches() {
        QFETCH(QRect, screen);
        QFETCH(QSize, panels);
        QFETCH(QSize, placed);
        // The first bench at the screen's left, the second at its right, top aligned; each with
        // its results (grid and summary) where the benches have them.
        const QRect first(0, 0, 786, 622);
        const QRect second(786, 0, 568, 622);
        const QList<QRect> results{QRect(583, 83, 198, 534), QRect(790, 83, 198, 534)};
        const QRect place = placeClearOfBenches(screen, panels, {first, second}, results);
        QVERIFY(screen.contains(place));
        const auto covered = [](const QRect& window, const QList<QRect>& rects) {
            qint64 area = 0;
            for (const QRect& rect : rects)
                area += qint64(window.intersected(rect).width()) * window.intersected(rect).height();
            return area;
        };
        if (placed.isValid()) {
            QCOMPARE(place.size(), placed);
            QCOMPARE(covered(place, {first, second}), qint64(0));
            return;
        }
        // No place of any size keeps clear: the least of the results any place of the window's
        // size on the screen could cover.
        const QSize size = panels.boundedTo(screen.size());
        qint64 least = std::numeric_limits<qint64>::max();
        for (int x = screen.left(); x + size.width() <= screen.right() + 1; ++x)
            for (int y = screen.top(); y + size.height() <= screen.bottom() + 1; ++y)
                least = std::min(least, covered(QRect(QPoint(x, y), size), results));
        QCOMPARE(covered(place, results), least);
        QVERIFY(covered(place, results) <
                covered(QRect(QPoint(screen.right() + 1 - size.width(), 0), size), results));
    }

    // Two benches with their panel windows (frames as on a desktop): each panel window as large
    // as the screen lets it be, covering no bench but the other bench's picture and legend, and
    // not the other panel window.
    void twoBenchesTileWithTheirPanelWindows_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QString>("where"); // of each panel window: "right", "below" or "picture"
        QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << "right";
        QTest::newRow("1366 x 1024") << QRect(0, 0, 1366, 1024) << "below";
        QTest::newRow("1600 x 900") << QRect(0, 0, 1600, 900) << "picture";
        QTest::newRow("1366 x 768, panel bar at the top") << QRect(0, 28, 1366, 740) << "picture";
    }
    void twoBenchesTileWithTheirPanelWindows() {
        QFETCH(QRect, screen);
        QFETCH(QString, where);
        const QSize first(786, 652);
        const QSize second(568, 652);
        const QRect picture(5, 262, 316, 351); // the panel picture and legend within a bench's frame
        const QSize wanted(420, 420);
        const QSize smallest(290, 280);
        const TwoBenchPlaces places = placeTwoBenches(screen, first, second, picture, wanted, smallest);
        const QRect benches[] = {places.firstBench, places.secondBench};
        const QRect panels[] = {places.firstPanels, places.secondPanels};
        for (const QRect& window : {benches[0], benches[1], panels[0], panels[1]})
            QVERIFY(screen.contains(window));
        QCOMPARE(benches[0].size(), first);
        QCOMPARE(benches[1].size(), second);
        QVERIFY(!benches[0].intersects(benches[1]));
        QVERIFY(!panels[0].intersects(panels[1]));
        for (int own = 0; own < 2; ++own) {
            const QRect otherPicture = picture.translated(benches[1 - own].topLeft());
            QVERIFY(!panels[own].intersects(benches[own]));
            const QRect covered = panels[own].intersected(benches[1 - own]);
            QVERIFY(covered.isEmpty() || otherPicture.contains(covered));
            QVERIFY(panels[own].width() >= smallest.width() && panels[own].height() >= smallest.height());
            QVERIFY(panels[own].width() <= wanted.width() && panels[own].height() <= wanted.height());
            const QString placed = panels[own].left() > benches[1].right()     ? QStringLiteral("right")
                                   : panels[own].top() > benches[own].bottom() ? QStringLiteral("below")
                                                                               : QStringLiteral("picture");
            QCOMPARE(placed, where);
        }
    }
};

KEZ_TEST_MAIN(TestVirtualPanelWindow)
#include "test_virtual_panel_window.moc"
