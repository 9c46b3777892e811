// touch: how exactly the touch board times strikes, and how soon its lights show. The board's
// window runs offscreen over the run engine with the real timers; a "finger" thread touches each
// lit light a known time after it lit and hands the touch event, stamped with that moment on a
// clock of its own, to the window a few ms later (as a touch screen's driver and the window
// system do). Strike error: the recorded R-Time minus the time from the light's command to the
// touch. With the board attached the engine takes the touch's own time; without it (the rows
// "poll") the strike is timed when the strike poll sees the light down, as for the light panel.
// Lag: from the light's command (the start of its step) to the end of the frame that drew it.
// Not measured here: the real display's delay from frame to light on the glass, and the touch
// screen's from finger to event; the trainer's "display and touch delay" setting covers those.
// Prints median, p99 and max in ms; nothing here asserts a figure.

#include "subcommands.h"

#include "engine/headless_bench.h"
#include "panel/touch_board_window.h"
#include "sim/virtual_panel.h"
#include "timing/clock.h"
#include "timing/timing_figures.h"
#include "touch/touch_board_session.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QTouchEvent>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace {

using namespace kez;

// The window system's clock: this far from the engine's.
constexpr std::int64_t EventClockAhead = 7'300'000;

class TouchBenchProtocol final : public BenchData {
public:
    explicit TouchBenchProtocol(int steps, int intervalMs) {
        m_record.name = QStringLiteral("touch board bench");
        m_record.mode = 1; // Reactive: fixed interval
        m_record.interval = intervalMs;
        m_record.randomMin = 400;
        m_record.randomMax = 500;
        m_record.intensity = 10;
        m_record.goColour = ChoiceRed;
        m_record.noGoColour = ChoiceGreen;
        m_record.adjacencyX = 1;
        for (int i = 0; i < steps; ++i)
            m_record.steps.push_back(ProtocolLight{false, 1 + (i * 3 / 20) % 4, 1 + (i * 3) % 20});
    }
    std::optional<ProtocolRecord> readProtocol(const QString&, QString*) override { return m_record; }
    std::optional<QString> readClientName(const QString&, QString*) override {
        return QStringLiteral("Touch Athlete");
    }

private:
    ProtocolRecord m_record;
};

struct TouchRun {
    bool finished = false;
    std::vector<double> strikeErrorMs;
    std::optional<TouchBoardRecord> board;
};

void postTouch(TouchBoardWindow& window, QEvent::Type type, QEventPoint::State state, const QPointF& place,
               std::int64_t stampMs) {
    QEventPoint point(1, state, place, place);
    auto* event = new QTouchEvent(type, nullptr, Qt::NoModifier, {point});
    event->setTimestamp(static_cast<quint64>(stampMs + EventClockAhead));
    QCoreApplication::postEvent(&window, event);
}

TouchRun runOnBoard(int scanMs, bool timedByTouch, int steps, int intervalMs) {
    TouchBenchProtocol data(steps, intervalMs);
    HeadlessBenchOptions options;
    options.virtualTime = false;
    options.benchNumber = 2; // no count-in
    options.settings.scanResolutionMs = scanMs;
    HeadlessBench bench(options, data);
    TouchBoardSession session;
    TouchBoardWindow window(bench.panel(), session, bench.clock());
    TouchBoardSettings settings;
    settings.screenWidthMm = 1210;
    settings.screenHeightMm = 680;
    TouchRun run;
    if (!window.showOn(QGuiApplication::primaryScreen(), settings, true, false).isEmpty())
        return run;
    std::map<int, QPointF> places;
    for (int channel = 0; channel < VirtualPanel::MaxLights; ++channel)
        places[channel] = window.lightRect(channel).center();
    if (timedByTouch)
        bench.engine().setTouchBoard(&session);
    bench.engine().loadProtocol(QStringLiteral("1"));
    bench.engine().loadClient(QStringLiteral("1"));

    // The finger: touches each light 150..172 ms after its command; the event reaches the
    // window 0..6 ms after the touch.
    std::atomic<bool> stop{false};
    std::vector<std::pair<std::int64_t, std::int64_t>> touches; // lit, touched (engine ms)
    std::thread finger([&] {
        const Clock& clock = bench.clock();
        std::size_t seen = 0;
        int index = 0;
        while (!stop.load()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const auto commands = bench.panel().lightLogFrom(seen);
            seen += commands.size();
            for (const LightCommandRecord& command : commands) {
                if (command.channel >= VirtualPanel::MaxLights || command.colour.isOff())
                    continue;
                const std::int64_t touchAt = command.ms + 150 + (index * 7) % 23;
                const int deliveryMs = (index * 3) % 7;
                ++index;
                while (clock.nowMs() < touchAt && !stop.load())
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                const std::int64_t touched = clock.nowMs();
                std::this_thread::sleep_for(std::chrono::milliseconds(deliveryMs));
                postTouch(window, QEvent::TouchBegin, QEventPoint::Pressed, places[command.channel], touched);
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
                postTouch(window, QEvent::TouchEnd, QEventPoint::Released, places[command.channel],
                          touched + 60);
                touches.emplace_back(command.ms, touched);
            }
        }
    });

    QEventLoop loop;
    std::optional<CompletedTest> completed;
    QObject::connect(&bench.engine(), &RunEngine::testCompleted, &loop, [&](const CompletedTest& test) {
        completed = test;
        loop.quit();
    });
    bench.engine().run();
    QTimer::singleShot(steps * intervalMs + 5000, &loop, &QEventLoop::quit);
    loop.exec();
    stop = true;
    finger.join();
    if (!completed)
        return run;
    run.finished = true;
    run.board = completed->touchBoard;
    for (std::size_t i = 0; i < completed->results.size() && i < touches.size(); ++i)
        if (completed->results[i].time1 > 0)
            run.strikeErrorMs.push_back(completed->results[i].time1 -
                                        static_cast<double>(touches[i].second - touches[i].first));
    return run;
}

QString figure(double value) {
    return QString::number(value, 'f', 2).rightJustified(7);
}

// The offscreen platform cannot raise a window and says so for every board shown.
QtMessageHandler touchBenchPreviousHandler = nullptr;

void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("does not support raise()")))
        return;
    if (touchBenchPreviousHandler)
        touchBenchPreviousHandler(type, context, message);
    else
        standardError() << message << '\n';
}

int touchBench(const QStringList& args) {
    int steps = 60;
    int intervalMs = 400;
    for (int i = 0; i < args.size(); i += 2) {
        bool ok = false;
        const int value = args.value(i + 1).toInt(&ok);
        if (args[i] == QLatin1String("--steps") && ok && value > 1)
            steps = value;
        else if (args[i] == QLatin1String("--interval") && ok && value >= 250)
            intervalMs = value;
        else {
            standardError() << "usage: kez-bench touch [--steps N] [--interval MS (250 or more)]\n";
            return 2;
        }
    }
    touchBenchPreviousHandler = qInstallMessageHandler(quietOffscreenNotes);
    QTextStream& out = standardOutput();
    out << "Touch board offscreen, fixed-interval test of " << steps << " steps of " << intervalMs
        << " ms, real timers; each light touched 150..172 ms after its command, the event delivered "
           "0..6 ms after the touch.\n"
        << "strike error = recorded R-Time - (touch - light command); lag = light command to the end of "
           "the frame that drew it (ms)\n\n"
        << "scan  strike timed by | strikes  err med  err p99  err max | frames  lag med  lag p99  lag max\n";
    for (const int scanMs : {1, 10}) {
        for (const bool byTouch : {true, false}) {
            const TouchRun run = runOnBoard(scanMs, byTouch, steps, intervalMs);
            out << QString::number(scanMs).rightJustified(4) << "  "
                << (byTouch ? QStringLiteral("touch's own time") : QStringLiteral("poll            "))
                << " | ";
            if (!run.finished) {
                out << "the test did not finish\n";
                out.flush();
                continue;
            }
            const TimingFigures error = figuresOf(run.strikeErrorMs);
            out << QString::number(run.strikeErrorMs.size()).rightJustified(7) << "  " << figure(error.median)
                << "  " << figure(error.p99) << "  " << figure(error.max) << " | ";
            if (run.board)
                out << QString::number(run.board->framesMeasured).rightJustified(6) << "  "
                    << figure(run.board->lightLagMs.median) << "  " << figure(run.board->lightLagMs.p99)
                    << "  " << figure(run.board->lightLagMs.max);
            else
                out << "     -        -        -        -";
            out << '\n';
            out.flush();
        }
    }
    out << "\nNot measured: the display's delay from frame to light and the touch screen's from finger "
           "to event (the \"display and touch delay\" setting).\n";
    return 0;
}

} // namespace

KEZ_SUBCOMMAND("touch", "strike error and light-on lag of the touch board, offscreen, with real timers",
               touchBench);
