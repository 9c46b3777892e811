// Not a test: shows the View Analysis window for each given test and the Progress Report of a
// client, and saves what the screen shows as PNG files, to look at the real rendering (fonts,
// Chinese captions, layout) under a virtual display:
//   xvfb-run -a build/tests/gui/analysis/analysis_snapshot OUTDIR CLIENT TEST...
// The database is the one under $KEZ_ROOT.

#include "analysis/form_progress_report.h"
#include "analysis/form_view_data.h"
#include "data/database.h"
#include "recording_presenter.h"
#include "settings/root_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTest>
#include <QTextStream>

using namespace kez;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        QTextStream(stderr) << "usage: analysis_snapshot OUTDIR CLIENT TEST...\n";
        return 2;
    }
    const QString out = args[1];
    QDir().mkpath(out);
    QString error;
    if (!openDatabase(QStringLiteral("snapshot"), RootFolder::fromEnvironment().databaseFile(), &error)
             .isOpen()) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    testing::RecordingPresenter messages;
    TFormViewData view(QStringLiteral("snapshot"), messages, nullptr);
    for (int i = 3; i < args.size(); ++i) {
        view.OpenForTest(args[i].toLongLong());
        view.CheckBoxBlur->setChecked(i % 2 == 0);
        QTest::qWait(300);
        view.grab().save(QStringLiteral("%1/view_data_test%2.png").arg(out, args[i]));
    }
    view.close();
    TFormProgressReport report(QStringLiteral("snapshot"), messages, nullptr, nullptr);
    report.ShowForClient(args[2].toLongLong(), QStringLiteral("System Administrator"));
    QTest::qWait(300);
    report.grab().save(QStringLiteral("%1/progress_report.png").arg(out));
    for (const QString& text : messages.databaseErrors)
        QTextStream(stderr) << text << '\n';
    return 0;
}
