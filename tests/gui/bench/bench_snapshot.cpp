// Draws the bench (started over a freshly installed database) and the about box into PNG
// files, so their real rendering can be looked at. Run under a display, e.g.
//   xvfb-run -a -s '-screen 0 1280x1024x24' bench_snapshot [--lang=zh|en] bench.png about.png [modifiers.png
//   [screen.png]]
// The optional third file shows the modifier panel with every box the modes can show,
// enabled: go/no-go colours with the random interval, then the adjacent light with the fixed
// interval, side by side. The fourth is the whole screen with the bench and its Virtual Panel
// window placed as the trainer places them.

#include "bench_rig.h"
#include "dialogs/about_box.h"
#include "installed_database.h"
#include "snapshot_language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPainter>
#include <QScreen>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStringList files = QApplication::arguments().mid(1);
    kez::InterfaceTranslation translation;
    const std::optional<kez::InterfaceLanguage> language = kez::testing::installSnapshotLanguage(files, translation);
    if (!language)
        return 2;
    if (files.size() < 2 || files.size() > 4) {
        QTextStream(stderr)
            << "usage: bench_snapshot [--lang=zh|en] BENCH.png ABOUT.png [MODIFIERS.png [SCREEN.png]]\n";
        return 2;
    }
    kez::testing::InstalledDatabase installed;
    if (!installed.isValid()) {
        QTextStream(stderr) << installed.error() << '\n';
        return 1;
    }
    kez::testing::BenchRig rig{installed.root(), QString(), kez::testing::silentVirtualPanel(), {}, *language};
    if (!rig.bench->FormShow())
        return 1;
    rig.bench->show();
    QApplication::processEvents();
    bool saved = rig.bench->grab().save(files[0]);

    rig.bench->FormAbout->show();
    QApplication::processEvents();
    saved = rig.bench->FormAbout->grab().save(files[1]) && saved;
    rig.bench->FormAbout->hide();

    if (files.size() >= 3) {
        kez::TFormTestBench& bench = *rig.bench;
        for (QGroupBox* box : bench.PanelModifiers->findChildren<QGroupBox*>())
            box->setEnabled(true);
        bench.GroupBoxGoColor->show();
        bench.GroupBoxNGColor->show();
        bench.GroupBoxRandomTimeInterval->show();
        QApplication::processEvents();
        const QPixmap colours = bench.PanelModifiers->grab();
        bench.GroupBoxNGColor->hide();
        bench.GroupBoxRandomTimeInterval->hide();
        bench.GroupBoxSecondTarget->show();
        bench.GroupBoxFixedTimeInterval->show();
        QApplication::processEvents();
        const QPixmap adjacent = bench.PanelModifiers->grab();
        QPixmap both(colours.width() * 2 + 8, colours.height());
        both.fill(Qt::darkGray);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, colours);
        painter.drawPixmap(colours.width() + 8, 0, adjacent);
        painter.end();
        saved = both.save(files[2]) && saved;
    }
    if (files.size() == 4) {
        rig.bench->showWithVirtualPanels();
        QElapsedTimer placed;
        placed.start();
        while (placed.elapsed() < 800) // past the second placing, once the frames are known
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        saved = QGuiApplication::primaryScreen()->grabWindow(0).save(files[3]) && saved;
    }
    return saved ? 0 : 1;
}
