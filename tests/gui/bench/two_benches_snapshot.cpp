// Photographs two benches side by side mid-run: a first bench on two virtual panels (in this
// process) and the trainer started by it as the second bench, each with a virtual athlete.
// Run under a display, e.g.
//   xvfb-run -a -s '-screen 0 1920x1080x24' two_benches_snapshot [--lang=zh|en] OUTPUT.png [KEZ_PROGRAM]
// Not a test: it is for looking at the real screen of two benches.

#include "bench_rig.h"
#include "client_and_protocol_rows.h"
#include "engine/run_engine.h"
#include "installed_database.h"
#include "pairing/bench_pairing.h"
#include "settings/settings_file.h"
#include "sim/virtual_athlete.h"
#include "snapshot_language.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QSqlDatabase>
#include <QTextStream>

namespace {

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTextStream err(stderr);
    using namespace kez;
    using namespace kez::testing;
    QStringList args = QApplication::arguments().mid(1);
    InterfaceTranslation translation;
    const std::optional<InterfaceLanguage> language = installSnapshotLanguage(args, translation);
    if (!language)
        return 2;
    if (args.isEmpty()) {
        err << "usage: two_benches_snapshot [--lang=zh|en] OUTPUT.png [KEZ_PROGRAM]\n";
        return 2;
    }
    InstalledDatabase installed;
    if (!installed.isValid()) {
        err << installed.error() << '\n';
        return 1;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        db.setDatabaseName(installed.databaseFile());
        if (db.open())
            addClient(db, QStringLiteral("Second"), QStringLiteral("Athlete"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    SettingsRecord muted;
    muted.MuteSounds = 1;
    SettingsFile(installed.root().settingsFile()).write(muted);
    qputenv("KEZ_ROOT", installed.root().path().toUtf8());

    const QString program = args.size() > 1 ? args[1] : QStringLiteral(KEZ_PATH);
    // The second bench speaks the first bench's language.
    const QString languageOption =
        QStringLiteral("--lang=") + (*language == InterfaceLanguage::English ? QStringLiteral("en") : QStringLiteral("zh"));
    BenchRig rig(installed.root(), QString(), silentVirtualPanel(QStringLiteral("80,80")),
                 SecondBenchCommand{program,
                                    {QStringLiteral("--virtual-panel=80,80"), QStringLiteral("--virtual-athlete=600"),
                                     QStringLiteral("--client=2"), languageOption}},
                 *language);
    TFormTestBench& bench = *rig.bench;
    bench.FormShow();
    bench.showWithVirtualPanels();
    if (!waitFor([&] { return bench.MenuSecondPanel->isEnabled(); }, 10000)) {
        err << "Open Slave Test Bench never became available\n";
        return 1;
    }
    bench.MenuSecondPanel->trigger();
    if (!waitFor([&] { return bench.PeerLinked && bench.Pairing->slaveClientId() == 2; }, 60000)) {
        err << "the second bench did not link\n";
        return 1;
    }
    AthleteProfile profile;
    profile.reactionMeanMs = 700;
    VirtualAthlete athlete(*rig.station->virtualPanels().at(0), rig.station->clock(), profile);
    athlete.start();
    RunEngine& engine = rig.station->engine();
    engine.loadClient(QStringLiteral("1"));
    engine.loadProtocol(QStringLiteral("4")); // Warm-up 20, self-paced
    engine.run();
    waitFor([&] { return athlete.strikes().size() >= 6; }, 60000);
    waitFor([] { return false; }, 300); // the second bench paints its last strike
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const bool saved = screen.save(args[0]);
    athlete.stop();
    engine.stop();
    bench.close();
    if (!saved) {
        err << "could not write " << args[0] << '\n';
        return 1;
    }
    return 0;
}
