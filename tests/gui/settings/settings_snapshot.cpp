// Draws the settings dialog's four tabs side by side into one PNG file, with the hardware
// tuning group shown, so the real rendering (fonts, Chinese captions) can be looked at:
//   xvfb-run -a -s '-screen 0 1280x1024x24' settings_snapshot settings.png

#include "recording_presenter.h"
#include "settings/form_settings.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList files = QApplication::arguments().mid(1);
    if (files.size() != 1) {
        QTextStream(stderr) << "usage: settings_snapshot SETTINGS.png\n";
        return 2;
    }
    QTemporaryDir workingFolder;
    QFile marker(workingFolder.filePath(QStringLiteral("usbtune.txt")));
    if (!marker.open(QIODevice::WriteOnly))
        return 1;
    marker.close();

    kez::SettingsRecord record;
    kez::testing::RecordingPresenter messages;
    kez::TFormSettings dialog(record, workingFolder.path(), messages, nullptr);
    dialog.prepareToOpen();
    dialog.show();
    QList<QPixmap> tabs;
    for (int tab = 0; tab < dialog.PageControl1->count(); ++tab) {
        dialog.PageControl1->setCurrentIndex(tab);
        QApplication::processEvents();
        tabs << dialog.grab();
    }
    QPixmap all(tabs[0].width() * tabs.size() + 8 * (tabs.size() - 1), tabs[0].height());
    all.fill(Qt::darkGray);
    QPainter painter(&all);
    for (int i = 0; i < tabs.size(); ++i)
        painter.drawPixmap(i * (tabs[0].width() + 8), 0, tabs[i]);
    painter.end();
    return all.save(files[0]) ? 0 : 1;
}
