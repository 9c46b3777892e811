// Draws the settings dialog's tabs side by side into one PNG file, with the hardware
// tuning group shown and a language chosen other than the one it started with (so the note
// beside the language shows), so the real rendering (fonts, captions) can be looked at:
//   xvfb-run -a -s '-screen 0 1920x1080x24' settings_snapshot [--lang=zh|en] settings.png
// The interface is Chinese unless --lang=en is given.

#include "recording_presenter.h"
#include "settings/form_settings.h"
#include "snapshot_language.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    kez::InterfaceTranslation translation;
    if (!kez::testing::installSnapshotLanguage(arguments, translation))
        return 2;
    if (arguments.size() != 1) {
        QTextStream(stderr) << "usage: settings_snapshot [--lang=zh|en] SETTINGS.png\n";
        return 2;
    }
    QTemporaryDir workingFolder;
    QFile marker(workingFolder.filePath(QStringLiteral("usbtune.txt")));
    if (!marker.open(QIODevice::WriteOnly))
        return 1;
    marker.close();

    kez::SettingsRecord record;
    kez::testing::RecordingPresenter messages;
    // A root of its own: the snapshot reads and writes no language choice of the user's.
    QTemporaryDir root;
    kez::TFormSettings dialog(record, workingFolder.path(), kez::RootFolder(root.path()), messages, nullptr);
    dialog.setTouchBoardLights(80); // the bench on a virtual panel, as the touch board needs
    dialog.prepareToOpen();
    dialog.ComboBoxLanguage->setCurrentIndex(translation.language() == kez::InterfaceLanguage::Chinese ? 2
                                                                                                       : 1);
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
    return all.save(arguments[0]) ? 0 : 1;
}
