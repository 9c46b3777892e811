#pragma once
// The virtual athlete: watches a virtual panel and strikes its lit lights like a person would,
// after a reaction time drawn from a normal distribution (mean, spread; seeded, so a run can be
// repeated) or after the delays of a script. It keeps the true strike times, so the times a
// run records can be checked against the truth.
//
// A step is what the athlete reacts to: in report mode 0 every light command that lights a
// light; in mode 2 the lights lit after an all-off (the pair of a two-light test), struck
// together. A new step, an all-off or the light's own off command cancels a strike not yet
// made: a light that goes out before the reaction time is up is missed. A go light the athlete
// misses (missProbability) is struck late, lateStrikeMs after its reaction time, if it is still
// lit then, as a person who looked away strikes a light that waits for them: a self-paced step
// is struck, while a step that goes out after its interval (never longer than the bench's
// 9,990 ms) stays missed. A strike on another light (wrongLightProbability) is followed, as a
// person sees the lit light still waiting, by a strike on the right light one reaction time later
// if it is still lit then: a self-paced step still ends. A strike holds the light(s) down for
// holdMs, then lets go; a hold longer than the reaction overlaps the next strike, as with
// alternate hands, and the light(s) held last are let go at their own time. A light still held
// when it is to be struck again is let go first and struck once it has been up RestrikeUpMs, as
// a lifted hand strikes again.
//
// It runs in virtual time (attach to a VirtualClock: it acts in the World phase of every
// millisecond) or in real time (start(): its own thread looks every millisecond).

#include "panel/panel_layout.h"
#include "sim/virtual_panel.h"
#include "timing/clock.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace kez {

class VirtualClock;

// An athlete slower in part of the field: ms added to the reaction to a light in the left,
// right, upper or lower half of the bench's grid (halves as the visual-field figures split
// them: left x < W/2, upper y < H/2). A light in two slowed halves gets both.
struct FieldSlowdown {
    int leftMs = 0;
    int rightMs = 0;
    int upperMs = 0;
    int lowerMs = 0;

    bool any() const { return leftMs || rightMs || upperMs || lowerMs; }
    int extraMs(int x, int y, int width, int height) const {
        return (2 * x < width ? leftMs : rightMs) + (2 * y < height ? upperMs : lowerMs);
    }
};

struct AthleteProfile {
    double reactionMeanMs = 350;
    double reactionSdMs = 40;
    double missProbability = 0;       // go light not struck in time (struck late if still lit)
    double noGoStrikeProbability = 0; // no-go light struck anyway
    double wrongLightProbability = 0; // another light struck first, the right one a reaction later
    std::uint64_t seed = 1;
    int holdMs = 80;
    int minimumReactionMs = 100;
    // How much later than its reaction time a missed go light is struck. Longer than any
    // interval the bench runs, so only a light that waits for its strike is struck late.
    int lateStrikeMs = 10000;
    // Tells a no-go light by its colour; unset = every light is a go light.
    std::function<bool(const Rgb&)> isNoGo;
    FieldSlowdown slowdown;
    // The ms a lit channel adds to the reaction (the largest of a step's lights); unset = none.
    // slowdownByChannel() makes it from `slowdown` for the layout on the bench.
    std::function<int(int channel)> extraReactionMs;
};

// The extra reaction of each channel of the layout on the bench (its rotation included).
std::function<int(int channel)> slowdownByChannel(const FieldSlowdown& slowdown, const PanelLayout& layout);

struct StrikeTruth {
    int step = 0;               // 0-based step index
    std::int64_t litMs = 0;     // when the step's light was lit
    std::int64_t pressMs = 0;   // when the light(s) went down
    std::int64_t releaseMs = 0; // when they came up
    std::vector<int> channels;  // what was struck
    bool wrongLight = false;
    bool late = false; // a missed light struck once the athlete noticed it
};

// The seed of the athlete at a virtual panel of a bench (1 or 2) when none is given: each
// panel of each bench draws its own reactions; a lone bench's panel ID 1 keeps seed 1.
std::uint64_t virtualAthleteSeed(int benchNumber, int unitByte);

class VirtualAthlete {
public:
    // Longer than the slowest strike poll (20 ms), so the panel is seen with the light up.
    static constexpr int RestrikeUpMs = 25;

    // Per-step delays in ms from the moment the step's light is lit; empty = no strike.
    using Script = std::vector<std::optional<int>>;

    VirtualAthlete(VirtualPanel& panel, const Clock& clock, AthleteProfile profile);
    VirtualAthlete(VirtualPanel& panel, const Clock& clock, Script script, int holdMs = 80);
    ~VirtualAthlete();
    VirtualAthlete(const VirtualAthlete&) = delete;
    VirtualAthlete& operator=(const VirtualAthlete&) = delete;

    // "600,500,-,800": delays in ms, "-" for a step left alone. Spaces allowed. Empty on error
    // with a message in *error.
    static std::optional<Script> parseScript(const QString& text, QString* error = nullptr);

    // Virtual time: acts in every millisecond the clock advances (until detached/destroyed).
    void attach(VirtualClock& clock);
    // Detached or stopped, the athlete lets go of every light it holds and strikes no more.
    void detach();
    // Real time: a thread of its own looks at the panel every millisecond.
    void start();
    void stop();

    // One look at the panel at the clock's present time.
    void update();

    // Changes the profile for the strikes drawn from now on (between tests: a learning athlete's
    // mean, the slowed field on the layout now on the bench); safe while the athlete runs.
    void adjust(const std::function<void(AthleteProfile&)>& change);
    // The profile the next strikes are drawn from.
    AthleteProfile profile() const;

    std::vector<StrikeTruth> strikes() const;
    int stepsSeen() const;

private:
    struct Pending {
        int step = 0;
        std::int64_t litMs = 0;
        std::int64_t pressAt = 0;
        std::vector<int> channels;
        bool wrongLight = false;
        bool late = false;
        // A wrong strike: the right light(s), struck this long after it.
        std::vector<int> rightChannels;
        int correctionMs = 0;
    };
    void beginStep(std::int64_t litMs, const std::vector<int>& litChannels, const Rgb& colour);
    int drawReactionMs();
    int extraReactionMs(const std::vector<int>& litChannels) const;
    void updateLocked(std::int64_t now);
    void letGoOfEverything();

    VirtualPanel& panel_;
    const Clock& clock_;
    AthleteProfile profile_;
    std::optional<Script> script_;
    mutable std::mutex mutex_;
    std::mt19937_64 random_;
    std::size_t logPosition_ = 0;
    int mode_ = 0;
    bool collectingPair_ = false; // mode 2: lights since the last all-off belong to one step
    std::vector<int> stepChannels_;
    int stepCount_ = 0;
    std::optional<Pending> pending_;
    struct Held {
        int channel = 0;
        std::int64_t releaseAt = 0;
        std::size_t strike = 0; // its record in strikes_
    };
    std::vector<Held> held_;
    std::vector<StrikeTruth> strikes_;
    VirtualClock* attachedClock_ = nullptr;
    int observerId_ = 0;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

} // namespace kez
