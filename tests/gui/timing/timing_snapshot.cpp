// Runs a short timing check (two seconds, the strike poll at 1 ms) in the Timing check window
// and draws the window with its report into a PNG file, to look at the real rendering:
//   xvfb-run -a -s '-screen 0 1920x1080x24' timing_snapshot [--lang=zh|en] timing.png

#include "snapshot_language.h"
#include "timing/form_timing_check.h"
#include "timing/mm_timer.h"
#include "timing/realtime_kit.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    kez::InterfaceTranslation translation;
    if (!kez::testing::installSnapshotLanguage(arguments, translation))
        return 2;
    if (arguments.size() != 1) {
        QTextStream(stderr) << "usage: timing_snapshot [--lang=zh|en] TIMING.png\n";
        return 2;
    }
    kez::PosixScheduling scheduling;
    kez::DBusRealtimeKit service(QDBusConnection::systemBus());
    kez::RealtimePriorityChain chain(scheduling, &service);
    kez::PreciseTimerFactory timers(&chain);
    kez::TFormTimingCheck window(timers, nullptr);
    window.checkSeconds = 2;
    window.show();
    QEventLoop finished;
    QObject::connect(&window, &kez::TFormTimingCheck::checkFinished, &finished, &QEventLoop::quit);
    window.startCheck(1);
    finished.exec();
    QApplication::processEvents();
    return window.grab().save(arguments[0]) ? 0 : 1;
}
