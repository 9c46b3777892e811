// Draws the client search window and the client editor (a new client, imperial units so the
// inch field shows) side by side into one PNG file, to look at the real rendering:
//   xvfb-run -a -s '-screen 0 1920x1080x24' clients_snapshot [--lang=zh|en] clients.png
// No database is opened: the grid and the objective list stay empty.

#include "clients/form_user_bench.h"
#include "clients/form_user_edit.h"
#include "recording_presenter.h"
#include "snapshot_language.h"

#include <QApplication>
#include <QPainter>
#include <QRadioButton>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    kez::InterfaceTranslation translation;
    if (!kez::testing::installSnapshotLanguage(arguments, translation))
        return 2;
    if (arguments.size() != 1) {
        QTextStream(stderr) << "usage: clients_snapshot [--lang=zh|en] CLIENTS.png\n";
        return 2;
    }
    kez::testing::RecordingPresenter messages;
    kez::TFormUserEdit editor(messages, nullptr);
    kez::TFormUserBench search(messages, editor, nullptr, QStringLiteral("clients-snapshot"));
    // As on the trainer, where a bench takes the client saved with one click.
    editor.OfferBench(true);
    search.show();
    editor.OpenClientEditor(std::nullopt);
    editor.RadioButtonImperial->setChecked(true);
    editor.adjustSize();
    QApplication::processEvents();
    const QPixmap shots[] = {search.grab(), editor.grab()};
    QPixmap all(shots[0].width() + 8 + shots[1].width(), std::max(shots[0].height(), shots[1].height()));
    all.fill(Qt::darkGray);
    QPainter painter(&all);
    painter.drawPixmap(0, 0, shots[0]);
    painter.drawPixmap(shots[0].width() + 8, 0, shots[1]);
    painter.end();
    return all.save(arguments[0]) ? 0 : 1;
}
