// cue-timing: how long a cue request holds up its caller (the engine's timer thread), with
// the cue thread hand-off and, for comparison, with the OpenAL calls made in place. A mixer
// thread renders a loopback device meanwhile, as a sound card's mixer would.

#include "audio/audio_output.h"
#include "audio/bench_cue_player.h"
#include "audio/cue_sounds.h"
#include "audio/sound_player.h"
#include "settings/settings_record.h"
#include "subcommands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Constructing one starts a thread that keeps rendering 480 frames, 10 ms at the loopback's 48000
// Hz, from the player's device until stop is set. The destructor stops and joins it. stop is
// declared before thread, so it is already false when the thread starts.
struct Mixer {
    // paced: 10 ms blocks every 10 ms, like a device; busy: back-to-back, the worst contention.
    Mixer(kez::CSoundPlayer& player, bool paced)
        : thread([this, &player, paced] {
              auto next = Clock::now();
              while (!stop.load()) {
                  kez::LoopbackDeviceOpener::render(player.device(), 480);
                  if (paced) {
                      // Stepping `next` by a fixed 10 ms rather than sleeping 10 ms keeps the
                      // average pace at one block per 10 ms even when a render runs long.
                      next += std::chrono::milliseconds(10);
                      std::this_thread::sleep_until(next);
                  }
              }
          }) {}
    ~Mixer() {
        stop = true;
        thread.join();
    }
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Takes index q times the count, capped at the last element. With 5000 samples, p50 is element
// 2500, p99 is 4950 and p99.9 is 4995.
QString percentiles(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, std::size_t(q * us.size()))]; };
    return QStringLiteral("%1 %2 %3 %4")
        .arg(at(0.5), 9, 'f', 2)
        .arg(at(0.99), 9, 'f', 2)
        .arg(at(0.999), 9, 'f', 2)
        .arg(us.back(), 9, 'f', 2);
}

// Only the call is inside the timed span; the 200 µs pause after it is not counted.
std::vector<double> timeCalls(int calls, const std::function<void(int)>& call) {
    std::vector<double> us;
    us.reserve(calls);
    for (int i = 0; i < calls; ++i) {
        const auto start = Clock::now();
        call(i);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::microseconds(200)); // cues come apart, not in a burst
    }
    return us;
}

int cueTiming(const QStringList& args) {
    const int calls = args.isEmpty() ? 5000 : args.first().toInt();
    kez::SettingsRecord settings;
    settings.SoundMiss = 1;
    kez::CSoundPlayer player;
    kez::LoopbackDeviceOpener opener(48000);
    // Cue sounds load into the player through the loopback device; if loading fails, the bench
    // stops with 1.
    const auto start = kez::startCueSounds(player, opener);
    if (!start.ready) {
        kez::standardError() << "cue sounds did not load: " << start.loadError << Qt::endl;
        return 1;
    }
    kez::BenchCuePlayer cues(player, settings, 1);
    const kez::Cue hitCues[] = {kez::Cue::CorrectHit, kez::Cue::IncorrectHit, kez::Cue::Miss,
                                kez::Cue::Finished};

    auto& out = kez::standardOutput();
    out << "Time a caller spends in one cue request, microseconds (" << calls << " calls each)\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg("path", -34)
               .arg("mixer", -6)
               .arg("p50", 9)
               .arg("p99", 9)
               .arg("p99.9", 9)
               .arg("max", 9);
    // Each mode gets its own Mixer, which is joined at the end of the iteration before the next
    // mode starts.
    for (bool paced : {true, false}) {
        Mixer mixer(player, paced);
        const QString mixing = paced ? "paced" : "busy";
        // Cycles through the four hit cues, so each kind is requested calls/4 times.
        const auto handOff = timeCalls(calls, [&](int i) { cues.playCue(hitCues[i % 4]); });
        // Drains the hand-off's queued playback so it does not compete with the in-place run that
        // follows.
        cues.waitUntilPlayed();
        out << QStringLiteral("%1 %2 ").arg("BenchCuePlayer::playCue (hand-off)", -34).arg(mixing, -6)
            << percentiles(handOff) << "\n";
        const auto direct =
            timeCalls(calls, [&](int i) { player.Play(2 + i % 4, false, true, 38000, 0, -10000); });
        out << QStringLiteral("%1 %2 ").arg("CSoundPlayer::Play (in place)", -34).arg(mixing, -6)
            << percentiles(direct) << "\n";
    }
    out.flush();
    return 0;
}

} // namespace

KEZ_SUBCOMMAND("cue-timing", "time spent by a caller asking for a cue, hand-off versus in place", cueTiming);
