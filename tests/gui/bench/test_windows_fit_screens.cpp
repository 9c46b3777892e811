// Every window of the program on a clinic laptop's screen: CTest runs this once per screen size
// of its table (the offscreen platform given that screen). Each window opens within the
// screen, a window wanting more than the screen opens maximised with every button on the
// screen, and two benches with their Virtual Panel windows are tiled so that a panel window
// covers no bench's controls or results (at most the other bench's panel picture and legend).

#include "bench_rig.h"
#include "installed_database.h"
#include "test_main.h"

#include "bench/test_bench_program.h"
#include "clients/form_user_bench.h"
#include "clients/form_user_edit.h"
#include "panel/virtual_panel_window.h"
#include "settings/form_settings.h"

#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

using namespace kez;
using namespace kez::testing;

namespace {

QString describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect availableArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Where a bench's panel picture and its legend stand on the screen: all a panel window of the
// other bench may cover.
QRect pictureOf(const TFormTestBench& bench) {
    const QRect picture = bench.PanelTest->geometry().united(bench.PanelLegend->geometry());
    return QRect(bench.PanelTest->parentWidget()->mapToGlobal(picture.topLeft()), picture.size());
}

bool insideAScrollArea(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (qobject_cast<const QScrollArea*>(up))
            return true;
    return false;
}

} // namespace

class TestWindowsFitScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<InstalledDatabase> m_installed;
    std::unique_ptr<BenchRig> m_rig;
    std::unique_ptr<TFormSettings> m_settings;

private slots:
    void initTestCase() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        qInfo("screen %s", qPrintable(describe(screen)));
        // The screens of the table: never the offscreen platform's own 800 x 800.
        QVERIFY2(screen.width() >= 1366 && screen.height() >= 768, qPrintable(describe(screen)));
        m_installed = std::make_unique<InstalledDatabase>();
        QVERIFY2(m_installed->isValid(), qPrintable(m_installed->error()));
        m_rig = std::make_unique<BenchRig>(m_installed->root());
        QVERIFY(m_rig->bench->FormShow());
        // The windows made on first use, made as the bench makes them.
        new BenchTestingProgram(*m_rig->bench);
        m_rig->station->designBench();
        m_settings = std::make_unique<TFormSettings>(m_rig->settings, QString(), m_installed->root(),
                                                     m_rig->messages, m_rig->bench.get());
    }

    void cleanupTestCase() {
        m_settings.reset();
        m_rig.reset();
    }

    void everyWindowOpensWithinTheScreen_data() {
        QTest::addColumn<QString>("window");
        QStringList names;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = window->windowType();
            if ((type == Qt::Window || type == Qt::Dialog) && !qobject_cast<QMenu*>(window) &&
                !window->objectName().isEmpty() && !names.contains(window->objectName()))
                names << window->objectName();
        }
        names.sort();
        // The windows a coach opens; each must be there to be checked.
        for (const char* expected : {"FormTestBench", "VirtualPanelWindow", "FormResultsBench",
                                     "TFormViewData", "TFormProgressReport", "FormTestingProgram",
                                     "FormUserBench", "FormUserEdit", "FormSettings", "FormAbout"})
            QVERIFY2(names.contains(QLatin1String(expected)), expected);
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyWindowOpensWithinTheScreen() {
        QFETCH(QString, window);
        QWidget* shown = nullptr;
        for (QWidget* candidate : QApplication::topLevelWidgets())
            if (candidate->objectName() == window)
                shown = candidate;
        QVERIFY(shown);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QTest::qWait(20); // the second fitting, after the window's own show handler
        const QRect available = availableArea();
        const QRect frame = shown->frameGeometry();
        const QSize room = available.size() - (frame.size() - shown->geometry().size());
        QVERIFY2(available.contains(frame),
                 qPrintable(QStringLiteral("frame %1 on %2").arg(describe(frame), describe(available))));
        // A window that wants more than the screen has opens maximised (one that cannot be
        // resized has just been found within the screen).
        const QSize wanted = shown->sizeHint();
        const bool resizable =
            shown->minimumSize() != shown->maximumSize() &&
            (!shown->layout() || shown->layout()->sizeConstraint() != QLayout::SetFixedSize);
        if (resizable && (wanted.width() > room.width() || wanted.height() > room.height()))
            QVERIFY2(shown->isMaximized(),
                     qPrintable(QStringLiteral("wants %1x%2").arg(wanted.width()).arg(wanted.height())));
        // Every button that does not scroll with the window's content is on the screen, whole.
        for (const QPushButton* button : shown->findChildren<QPushButton*>()) {
            if (!button->isVisible() || insideAScrollArea(button))
                continue;
            const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(available.contains(place) && frame.contains(place),
                     qPrintable(QStringLiteral("%1 at %2").arg(button->objectName(), describe(place))));
        }
        shown->hide();
    }

    // Two benches and their Virtual Panel windows, tiled by the first bench as the program
    // does when it opens the second: the second bench here stands in this process.
    void twoBenchesAndTheirPanelWindowsLeaveEveryControlAndResultInSight() {
        m_rig->bench->hide();
        BenchRig first(m_installed->root());
        QVERIFY(first.bench->FormShow());
        first.bench->showWithVirtualPanels();
        QVERIFY(QTest::qWaitForWindowExposed(first.bench.get()));
        const QPoint place = first.bench->placeForSecondBench();

        BenchStationOptions options = silentVirtualPanel(QStringLiteral("80,80"));
        options.benchNumber = 2;
        BenchRig second(m_installed->root(), QString(), options);
        QVERIFY(second.bench->FormShow());
        second.bench->showAsSecondBench(place);
        QVERIFY(QTest::qWaitForWindowExposed(second.bench.get()));
        QTest::qWait(50);

        const QRect available = availableArea();
        const QRect benches[] = {first.bench->frameGeometry(), second.bench->frameGeometry()};
        const QRect panels[] = {first.bench->FormVirtualPanel->frameGeometry(),
                                second.bench->FormVirtualPanel->frameGeometry()};
        const QRect pictures[] = {pictureOf(*first.bench), pictureOf(*second.bench)};
        const QString where =
            QStringLiteral("benches %1 and %2, panel windows %3 and %4")
                .arg(describe(benches[0]), describe(benches[1]), describe(panels[0]), describe(panels[1]));
        for (const QRect& window : {benches[0], benches[1], panels[0], panels[1]})
            QVERIFY2(available.contains(window), qPrintable(where));
        QVERIFY2(!benches[0].intersects(benches[1]), qPrintable(where));
        QVERIFY2(!panels[0].intersects(panels[1]), qPrintable(where));
        for (int own = 0; own < 2; ++own) {
            const int other = 1 - own;
            QVERIFY2(!panels[own].intersects(benches[own]), qPrintable(where));
            const QRect covered = panels[own].intersected(benches[other]);
            QVERIFY2(covered.isEmpty() || pictures[other].contains(covered),
                     qPrintable(where + QStringLiteral("; covers %1 of the other bench, whose picture is %2")
                                            .arg(describe(covered), describe(pictures[other]))));
            // Lights large enough to strike.
            QVERIFY2(panels[own].width() >= 200 && panels[own].height() >= 200, qPrintable(where));
        }
    }
};

KEZ_TEST_MAIN(TestWindowsFitScreens)
#include "test_windows_fit_screens.moc"
