#include "panel/cusb.h"
#include "panel/panel_layout.h"
#include "panel/panel_ops.h"
#include "sim/athlete_options.h"
#include "sim/virtual_athlete.h"
#include "sim/virtual_hid_backend.h"
#include "sim/virtual_panel.h"
#include "test_main.h"
#include "timing/clock.h"
#include "timing/virtual_clock.h"
#include "timing/virtual_timer.h"

#include <QTest>
#include <numeric>

using namespace kez;

namespace {

// A small interval test in virtual time: a step timer lights (1, L) every `interval` ms, a poll
// timer reads strikes every 10 ms and notes when it saw each one.
struct IntervalRun {
    VirtualClock clock;
    VirtualTimerFactory timers{clock};
    VirtualPanel panel{clock, VirtualPanelConfig::of(80, 2)};
    VirtualHidBackend backend;
    Cusb usb{backend};
    PanelLayout layout;
    PanelOps ops{usb, layout};
    std::unique_ptr<PeriodicTimer> stepTimer = timers.createTimer();
    std::unique_ptr<PeriodicTimer> pollTimer = timers.createTimer();
    int step = 0;
    std::vector<std::pair<int, std::int64_t>> seen; // (channel, poll time)

    IntervalRun(int steps, int interval, bool simultaneous = false) {
        backend.addPanel(&panel);
        usb.Open(PanelVendorId, PanelProductId, PanelManufacturer, PanelProduct, nullptr, 2);
        ops.setPanelConnected(true);
        layout.buildAdjacentTables(1, 0);
        ops.resetPanelLink(simultaneous);
        stepTimer->setHandler([=, this] {
            if (step == steps) {
                ops.allLightsOff();
                stepTimer->setEnabled(false);
                return;
            }
            const int l = step++ % 20 + 1;
            if (simultaneous) {
                ops.allLightsOff();
                ops.lightOnAdjacent(1, l, 0, 255, 0);
            }
            ops.lightOn(1, l, 0, 255, 0);
        });
        pollTimer->setHandler([=, this] {
            const int hit = simultaneous ? ops.readDoubleHit() : ops.readHit();
            if (hit >= 0)
                seen.emplace_back(hit, clock.nowMs());
        });
        stepTimer->setInterval(interval);
        pollTimer->setInterval(10);
        stepTimer->setEnabled(true);
        pollTimer->setEnabled(true);
    }
};

} // namespace

class TestVirtualAthlete : public QObject {
    Q_OBJECT
private slots:
    void parseScript_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("length");
        QTest::newRow("delays and a gap") << "600,500,-,800" << true << 4;
        QTest::newRow("spaces") << " 5 , - " << true << 2;
        QTest::newRow("not a number") << "600,x" << false << 0;
        QTest::newRow("negative") << "600,-5" << false << 0;
        QTest::newRow("empty item") << "600,,700" << false << 0;
    }
    void parseScript() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, length);
        QString error;
        const auto script = VirtualAthlete::parseScript(text, &error);
        QCOMPARE(script.has_value(), valid);
        QCOMPARE(error.isEmpty(), valid);
        if (script)
            QCOMPARE(int(script->size()), length);
    }

    // The athlete's text as kezctl run --athlete and the trainer's --virtual-athlete read it: a
    // bare number is the mean reaction time; every key lands where it belongs; a wrong pair is
    // named.
    void athleteOptions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readAs"); // "rt sd miss seed left lower learn script", or "error: ..."
        QTest::newRow("bare number") << "350"
                                     << "350 40 0 1 0 0 - -";
        QTest::newRow("keys") << "rt=300,sd=25,miss=0.1,seed=9,left=80,lower=20,learn=150"
                              << "300 25 0.1 9 80 20 150 -";
        QTest::newRow("script") << "script=600,-,700"
                                << "350 40 0 1 0 0 - 3";
        QTest::newRow("unknown key") << "rt=300,speed=2"
                                     << "error: unknown key 'speed'";
        QTest::newRow("probability above 1") << "miss=1.5"
                                             << "error: 'miss=1.5'";
        QTest::newRow("not a number") << "fast"
                                      << "error: 'fast'";
        QTest::newRow("negative seed") << "seed=-1"
                                       << "error: 'seed=-1'";
        QTest::newRow("bad script") << "script=600,x"
                                    << "error: script:";
    }
    void athleteOptions() {
        QFETCH(QString, text);
        QFETCH(QString, readAs);
        QString error;
        const std::optional<AthleteOptions> options = parseAthleteOptions(text, &error);
        if (readAs.startsWith(QLatin1String("error: "))) {
            QVERIFY(!options);
            QVERIFY2(error.contains(readAs.mid(7)), qPrintable(error));
            return;
        }
        QVERIFY2(options, qPrintable(error));
        const AthleteProfile& p = options->profile;
        const QString got =
            QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                .arg(p.reactionMeanMs)
                .arg(p.reactionSdMs)
                .arg(p.missProbability)
                .arg(p.seed)
                .arg(p.slowdown.leftMs)
                .arg(p.slowdown.lowerMs)
                .arg(options->learnMs ? QString::number(*options->learnMs) : QStringLiteral("-"))
                .arg(options->script ? QString::number(options->script->size()) : QStringLiteral("-"));
        QCOMPARE(got, readAs);
    }

    // A learning athlete's mean: rt + learn x 0.7^k, k the client's tests stored already.
    void learningAthleteGetsFasterByLessEachTest() {
        QCOMPARE(learnedReactionMeanMs(300, 150, 0), 450.0);
        QCOMPARE(learnedReactionMeanMs(300, 100, 2), 349.0);
    }

    // A drawn athlete strikes only the lights still lit when its reaction time is up: steps
    // shorter than it are all missed, and so is a light switched off on its own (below).
    void lightGoneBeforeTheReactionIsMissed_data() {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("strikes");
        QTest::newRow("steps shorter than the reaction") << 290 << 0;
        QTest::newRow("steps longer than the reaction") << 320 << 5;
    }
    void lightGoneBeforeTheReactionIsMissed() {
        QFETCH(int, interval);
        QFETCH(int, strikes);
        IntervalRun run(5, interval);
        AthleteProfile profile;
        profile.reactionMeanMs = 300;
        profile.reactionSdMs = 0;
        VirtualAthlete athlete(run.panel, run.clock, profile);
        athlete.attach(run.clock);
        run.clock.advance(6 * interval + 100);
        QCOMPARE(int(athlete.strikes().size()), strikes);
        QCOMPARE(int(run.seen.size()), strikes);
    }
    void lightSwitchedOffAloneIsMissed() {
        AthleteProfile profile;
        profile.reactionMeanMs = 300;
        profile.reactionSdMs = 0;
        VirtualClock clock;
        VirtualPanel panel{clock, VirtualPanelConfig::of(80, 2)};
        VirtualAthlete alone(panel, clock, profile);
        alone.attach(clock);
        const std::uint8_t on[9] = {0, 2, 1, 7, 0, 255, 0, 0, 0}; // light command: channel 7 green
        const std::uint8_t off[9] = {0, 2, 1, 7, 0, 0, 0, 0, 0};
        panel.handleSetFeature(on, 9);
        clock.advance(100);
        panel.handleSetFeature(off, 9);
        clock.advance(500);
        QVERIFY(alone.strikes().empty());
    }

    // A go light the athlete misses is struck late when it waits for the strike (a self-paced
    // step), so a test with misses still ends; a light that goes out after the longest interval
    // the bench runs stays missed.
    void missedLightIsStruckLateOnlyWhileStillLit_data() {
        QTest::addColumn<int>("litForMs"); // 0: stays lit
        QTest::addColumn<int>("strikes");
        QTest::newRow("stays lit") << 0 << 1;
        QTest::newRow("out after the longest interval") << 9990 << 0;
    }
    void missedLightIsStruckLateOnlyWhileStillLit() {
        QFETCH(int, litForMs);
        QFETCH(int, strikes);
        AthleteProfile profile;
        profile.reactionMeanMs = 300;
        profile.reactionSdMs = 0;
        profile.missProbability = 1;
        VirtualClock clock;
        VirtualPanel panel{clock, VirtualPanelConfig::of(80, 2)};
        VirtualAthlete athlete(panel, clock, profile);
        athlete.attach(clock);
        const std::uint8_t on[9] = {0, 2, 1, 7, 0, 255, 0, 0, 0}; // light command: channel 7 green
        const std::uint8_t off[9] = {0, 2, 1, 7, 0, 0, 0, 0, 0};
        panel.handleSetFeature(on, 9);
        clock.advance(300 + 10); // its reaction time has passed: no strike yet
        QVERIFY(athlete.strikes().empty());
        if (litForMs > 0) {
            clock.advance(litForMs - 310);
            panel.handleSetFeature(off, 9);
        }
        clock.advance(20000);
        const std::vector<StrikeTruth> made = athlete.strikes();
        QCOMPARE(int(made.size()), strikes);
        if (strikes == 0)
            return;
        QVERIFY(made[0].late);
        QCOMPARE(made[0].channels, std::vector<int>{7});
        QCOMPARE(made[0].pressMs - made[0].litMs, std::int64_t(300 + profile.lateStrikeMs));
    }

    // A wrong strike leaves the lit light waiting: the athlete strikes it one reaction later, so
    // a self-paced test still ends; a light gone out by then is left alone.
    void rightLightFollowsAWrongStrike_data() {
        QTest::addColumn<int>("litForMs"); // 0: stays lit
        QTest::addColumn<int>("strikes");
        QTest::newRow("stays lit") << 0 << 2;
        QTest::newRow("out before the second reaction") << 450 << 1;
    }
    void rightLightFollowsAWrongStrike() {
        QFETCH(int, litForMs);
        QFETCH(int, strikes);
        AthleteProfile profile;
        profile.reactionMeanMs = 300;
        profile.reactionSdMs = 0;
        profile.wrongLightProbability = 1;
        VirtualClock clock;
        VirtualPanel panel{clock, VirtualPanelConfig::of(80, 2)};
        VirtualAthlete athlete(panel, clock, profile);
        athlete.attach(clock);
        const std::uint8_t on[9] = {0, 2, 1, 7, 0, 255, 0, 0, 0}; // light command: channel 7 green
        const std::uint8_t off[9] = {0, 2, 1, 7, 0, 0, 0, 0, 0};
        panel.handleSetFeature(on, 9);
        if (litForMs > 0) {
            clock.advance(litForMs);
            panel.handleSetFeature(off, 9);
        }
        clock.advance(2000);
        const std::vector<StrikeTruth> made = athlete.strikes();
        QCOMPARE(int(made.size()), strikes);
        QVERIFY(made[0].wrongLight);
        QVERIFY(made[0].channels != std::vector<int>{7});
        QCOMPARE(made[0].pressMs - made[0].litMs, std::int64_t(300));
        if (strikes == 2) {
            QVERIFY(!made[1].wrongLight);
            QCOMPARE(made[1].channels, std::vector<int>{7});
            QCOMPARE(made[1].pressMs - made[1].litMs, std::int64_t(600));
        }
    }

    // The script's delays are the true strike times; each poll sees the strike at most one
    // poll period after it happened, on the lit channel, once.
    void scriptedStrikesInVirtualTime() {
        IntervalRun run(5, 1000);
        VirtualAthlete athlete(run.panel, run.clock, *VirtualAthlete::parseScript("600,500,-,800,950"));
        athlete.attach(run.clock);
        run.clock.advance(6500);

        QCOMPARE(athlete.stepsSeen(), 5);
        const auto strikes = athlete.strikes();
        QCOMPARE(strikes.size(), std::size_t(4));
        const int steps[] = {0, 1, 3, 4};
        const int delays[] = {600, 500, 800, 950};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(strikes[i].step, steps[i]);
            QCOMPARE(strikes[i].litMs, std::int64_t(1000 * (steps[i] + 1)));
            QCOMPARE(strikes[i].pressMs - strikes[i].litMs, std::int64_t(delays[i]));
            QCOMPARE(strikes[i].channels, std::vector<int>{run.layout.channel(1, steps[i] + 1)});
        }
        QCOMPARE(run.seen.size(), std::size_t(4));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(run.seen[i].first, strikes[i].channels[0]);
            QVERIFY(run.seen[i].second >= strikes[i].pressMs);
            QVERIFY(run.seen[i].second < strikes[i].pressMs + 10);
        }
    }

    // A delay longer than the step is cancelled by the next light; the end's all-off cancels too.
    void newLightCancelsAPendingStrike() {
        IntervalRun run(2, 400);
        VirtualAthlete athlete(run.panel, run.clock, *VirtualAthlete::parseScript("450,450"));
        athlete.attach(run.clock);
        run.clock.advance(2000);
        QCOMPARE(athlete.stepsSeen(), 2);
        QVERIFY(athlete.strikes().empty());
        QVERIFY(run.seen.empty());
    }

    // Two-light steps are struck together and seen as a double strike.
    void pairsAreStruckTogether() {
        IntervalRun run(3, 700, true);
        VirtualAthlete athlete(run.panel, run.clock, *VirtualAthlete::parseScript("300,300,300"));
        athlete.attach(run.clock);
        run.clock.advance(3000);
        const auto strikes = athlete.strikes();
        QCOMPARE(strikes.size(), std::size_t(3));
        QCOMPARE(strikes[0].channels, (std::vector<int>{7, 15})); // (1,1) and its neighbour (1,2)
        QCOMPARE(run.seen.size(), std::size_t(3));
    }

    // Drawn reaction times: one seed, one run; the spread and the probabilities show.
    void drawnReactions() {
        const auto strikesWith = [](AthleteProfile profile) {
            IntervalRun run(200, 1000);
            VirtualAthlete athlete(run.panel, run.clock, profile);
            athlete.attach(run.clock);
            run.clock.advance(202000);
            return athlete.strikes();
        };
        AthleteProfile profile;
        profile.reactionMeanMs = 350;
        profile.reactionSdMs = 40;
        profile.seed = 7;
        const auto a = strikesWith(profile);
        const auto b = strikesWith(profile);
        QCOMPARE(a.size(), std::size_t(200));
        std::vector<std::int64_t> ra, rb;
        for (const auto& s : a)
            ra.push_back(s.pressMs - s.litMs);
        for (const auto& s : b)
            rb.push_back(s.pressMs - s.litMs);
        QCOMPARE(ra, rb);
        const double mean = std::accumulate(ra.begin(), ra.end(), 0.0) / ra.size();
        QVERIFY2(std::abs(mean - 350) < 15, qPrintable(QString::number(mean)));
        QVERIFY(*std::max_element(ra.begin(), ra.end()) > *std::min_element(ra.begin(), ra.end()) + 60);

        profile.missProbability = 1;
        QVERIFY(strikesWith(profile).empty());
        profile.missProbability = 0;
        profile.wrongLightProbability = 1;
        int wrong = 0;
        for (const auto& s : strikesWith(profile)) {
            QCOMPARE(s.channels.size(), std::size_t(1));
            const int lit = PanelLayout().channel(1, s.step % 20 + 1);
            QCOMPARE(s.channels[0] == lit, !s.wrongLight); // the right light only after the wrong one
            QVERIFY(s.channels[0] < 80);
            wrong += s.wrongLight ? 1 : 0;
        }
        QCOMPARE(wrong, 200);
        profile.wrongLightProbability = 0;
        profile.isNoGo = [](const Rgb& c) { return c.green > 0; }; // every light here is a no-go
        profile.noGoStrikeProbability = 0;
        QVERIFY(strikesWith(profile).empty());
    }

    // `kez --virtual-athlete` on two benches: the first bench's panels and the second bench's
    // panel (a process of its own) each draw their own reactions; a lone bench keeps seed 1.
    void eachBenchesAthleteDrawsItsOwnReactions() {
        const std::uint64_t lone = virtualAthleteSeed(1, 2);
        const std::uint64_t firstBenchSecondPanel = virtualAthleteSeed(1, 1);
        const std::uint64_t secondBench = virtualAthleteSeed(2, 1);
        QCOMPARE(lone, std::uint64_t(1));
        QVERIFY(lone != secondBench && firstBenchSecondPanel != secondBench && lone != firstBenchSecondPanel);
        const auto reactionsWith = [](std::uint64_t seed) {
            IntervalRun run(20, 1000);
            AthleteProfile profile;
            profile.seed = seed;
            VirtualAthlete athlete(run.panel, run.clock, profile);
            athlete.attach(run.clock);
            run.clock.advance(22000);
            std::vector<std::int64_t> reactions;
            for (const StrikeTruth& strike : athlete.strikes())
                reactions.push_back(strike.pressMs - strike.litMs);
            return reactions;
        };
        QVERIFY(reactionsWith(lone) != reactionsWith(secondBench));
    }

    // An athlete detached while it holds a light lets go of it, so the next athlete on the same
    // panel can strike that light: a light left down would never come down again.
    void detachedAthleteLetsGo() {
        VirtualClock clock;
        VirtualPanel panel{clock, VirtualPanelConfig::of(80, 2)};
        const std::uint8_t on[9] = {0, 2, 1, 7, 0, 255, 0, 0, 0}; // light command: channel 7 green
        {
            VirtualAthlete first(panel, clock, *VirtualAthlete::parseScript("100"), 5000);
            first.attach(clock);
            panel.handleSetFeature(on, 9);
            clock.advance(200);
            QVERIFY(panel.isPressed(7));
            first.detach();
            QVERIFY(!panel.isPressed(7));
            QCOMPARE(first.strikes().front().releaseMs, clock.nowMs());
        }
        VirtualAthlete second(panel, clock, *VirtualAthlete::parseScript("100"), 50);
        second.attach(clock);
        panel.handleSetFeature(on, 9);
        clock.advance(120);
        QVERIFY(panel.isPressed(7));
        QCOMPARE(int(second.strikes().size()), 1);
    }

    // In real time the athlete's own thread strikes; the truth is never earlier than the script.
    void realTime() {
        SteadyClock clock;
        VirtualPanel panel(clock, VirtualPanelConfig::of(32, 2));
        VirtualAthlete athlete(panel, clock, *VirtualAthlete::parseScript("20"), 30);
        athlete.start();
        const std::array<std::uint8_t, 9> lightCommand{0, 0, 1, 5, 0, 255, 0, 1, 0};
        panel.handleSetFeature(lightCommand.data(), lightCommand.size());
        QTRY_VERIFY_WITH_TIMEOUT(!athlete.strikes().empty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!panel.isPressed(5), 5000);
        athlete.stop();
        const StrikeTruth strike = athlete.strikes().front();
        QCOMPARE(strike.channels, std::vector<int>{5});
        QVERIFY(strike.pressMs - strike.litMs >= 20);
    }
};

KEZ_TEST_GUILESS_MAIN(TestVirtualAthlete)
#include "test_virtual_athlete.moc"
