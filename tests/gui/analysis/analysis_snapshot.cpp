// Not a test: shows the results window, the View Analysis window for each given test and the
// Progress Report of a client, and saves what the screen shows as PNG files, with their printed pages, to
// look at the real rendering (fonts, captions in either language, layout) under a virtual display:
//   xvfb-run -a build/tests/gui/analysis/analysis_snapshot [--lang=zh|en] OUTDIR CLIENT TEST...
// The interface is Chinese unless --lang=en. The database is the one under $KEZ_ROOT.

#include "analysis/form_progress_report.h"
#include "analysis/form_view_data.h"
#include "common/screen_fit.h"
#include "data/database.h"
#include "recording_presenter.h"
#include "reports/report_page.h"
#include "results/form_results_bench.h"
#include "settings/interface_language.h"
#include "settings/root_folder.h"
#include "settings/settings_record.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <optional>

using namespace kez;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    std::optional<InterfaceLanguage> language = InterfaceLanguage::Chinese;
    if (args.size() > 1 && args[1].startsWith(QLatin1String("--lang=")))
        language = languageFromOption(args.takeAt(1).mid(7));
    if (args.size() < 4 || !language) {
        QTextStream(stderr) << "usage: analysis_snapshot [--lang=zh|en] OUTDIR CLIENT TEST...\n";
        return 2;
    }
    InterfaceTranslation translation;
    if (QString error; !translation.install(*language, &error))
        QTextStream(stderr) << error << '\n';
    const QString out = args[1];
    QDir().mkpath(out);
    QString error;
    if (!openDatabase(QStringLiteral("snapshot"), RootFolder::fromEnvironment().databaseFile(), &error)
             .isOpen()) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    testing::RecordingPresenter messages;
    const SettingsRecord settings;
    // As in the program: each window fits the screen it opens on (maximised on a small one).
    WindowsWithinScreens fitting(&app);
    const auto saveScreen = [&out](const QString& name) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QStringLiteral("%1/screen_%2.png").arg(out, name));
    };
    {
        TFormResultsBench results({messages, nullptr, {}, settings, RootFolder::fromEnvironment()});
        results.PrepareOpening();
        results.show();
        QTest::qWait(300);
        results.grab().save(QStringLiteral("%1/results_window.png").arg(out));
    }
    TFormViewData view(QStringLiteral("snapshot"), messages, nullptr);
    for (int i = 3; i < args.size(); ++i) {
        view.OpenForTest(args[i].toLongLong());
        view.CheckBoxBlur->setChecked(i % 2 == 0);
        QTest::qWait(300);
        view.grab().save(QStringLiteral("%1/view_data_test%2.png").arg(out, args[i]));
        saveScreen(QStringLiteral("view_data_test%1").arg(args[i]));
        view.printedPage().save(QStringLiteral("%1/view_data_page%2.png").arg(out, args[i]));
    }
    view.close();
    TFormProgressReport report(QStringLiteral("snapshot"), messages, nullptr, nullptr);
    // Opened from the last test given, as from the results window: narrowed to its protocol.
    report.ShowForClient(args[2].toLongLong(), QStringLiteral("System Administrator"), args.last().toLongLong());
    QTest::qWait(300);
    report.grab().save(QStringLiteral("%1/progress_report.png").arg(out));
    saveScreen(QStringLiteral("progress_report"));
    report.printedPage().save(QStringLiteral("%1/progress_page.png").arg(out));
    for (const QString& text : messages.databaseErrors)
        QTextStream(stderr) << text << '\n';
    return 0;
}
