#include "virtual_athlete.h"

#include "panel/panel_ops.h"
#include "timing/realtime_thread.h"
#include "timing/virtual_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kez {

namespace {
constexpr int AthleteThreadPriority = 30;
} // namespace

std::uint64_t virtualAthleteSeed(int benchNumber, int unitByte) {
    // Panel ID 1 (unit byte 2) first, panel ID 2 next; bench 2 counts on from bench 1's two.
    const std::uint64_t panel = unitByte == 2 ? 1 : 2;
    return panel + 2 * std::uint64_t(std::max(0, benchNumber - 1));
}

VirtualAthlete::VirtualAthlete(VirtualPanel& panel, const Clock& clock, AthleteProfile profile)
    : panel_(panel), clock_(clock), profile_(std::move(profile)), random_(profile_.seed) {
    // Reacts to what is lit from now on, in the report mode the panel is in.
    logPosition_ = panel_.lightLogSize();
    mode_ = panel_.reportMode();
}

VirtualAthlete::VirtualAthlete(VirtualPanel& panel, const Clock& clock, Script script, int holdMs)
    : panel_(panel), clock_(clock), script_(std::move(script)) {
    profile_.holdMs = holdMs;
    logPosition_ = panel_.lightLogSize();
    mode_ = panel_.reportMode();
}

VirtualAthlete::~VirtualAthlete() {
    stop();
    detach();
}

std::optional<VirtualAthlete::Script> VirtualAthlete::parseScript(const QString& text, QString* error) {
    Script script;
    const QStringList items = text.split(QLatin1Char(','));
    for (int i = 0; i < items.size(); ++i) {
        const QString item = items[i].trimmed();
        if (item == QLatin1String("-")) {
            script.push_back(std::nullopt);
            continue;
        }
        bool ok = false;
        const int delay = item.toInt(&ok);
        if (!ok || delay < 0) {
            if (error)
                *error = QStringLiteral("Strike script item %1 (\"%2\") is neither a delay in ms nor \"-\".")
                             .arg(i + 1)
                             .arg(item);
            return std::nullopt;
        }
        script.push_back(delay);
    }
    return script;
}

void VirtualAthlete::attach(VirtualClock& clock) {
    detach();
    attachedClock_ = &clock;
    observerId_ = clock.addObserver(VirtualClock::Phase::World, [this](std::int64_t) { update(); });
}

void VirtualAthlete::detach() {
    if (!attachedClock_)
        return;
    attachedClock_->removeObserver(observerId_);
    attachedClock_ = nullptr;
    letGoOfEverything();
}

void VirtualAthlete::start() {
    if (running_.exchange(true))
        return;
    thread_ = std::thread([this] {
        // The athlete stands for the world outside the computer: it must not be starved by
        // other load, or it holds the panel's lock while the bench's real-time timers wait on
        // it. Just below the timers' priority, where the process may.
        raiseCurrentThreadToRealtime(AthleteThreadPriority);
        auto next = std::chrono::steady_clock::now();
        while (running_.load()) {
            update();
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
        }
    });
}

void VirtualAthlete::stop() {
    running_.store(false);
    if (!thread_.joinable())
        return;
    thread_.join();
    letGoOfEverything();
}

void VirtualAthlete::letGoOfEverything() {
    // An athlete who walks away takes the hands off the panel: a light left held down would
    // never come down again for the next test on the same bench, so it could not be struck.
    std::lock_guard lock(mutex_);
    const std::int64_t now = clock_.nowMs();
    for (const Held& held : held_) {
        panel_.release(held.channel);
        strikes_[held.strike].releaseMs = std::min(strikes_[held.strike].releaseMs, now);
    }
    held_.clear();
    pending_.reset();
}

void VirtualAthlete::update() {
    std::lock_guard lock(mutex_);
    updateLocked(clock_.nowMs());
}

AthleteProfile VirtualAthlete::profile() const {
    std::lock_guard lock(mutex_);
    return profile_;
}

void VirtualAthlete::adjust(const std::function<void(AthleteProfile&)>& change) {
    std::lock_guard lock(mutex_);
    change(profile_);
}

int VirtualAthlete::drawReactionMs() {
    std::normal_distribution<double> reaction(profile_.reactionMeanMs, std::max(profile_.reactionSdMs, 0.0));
    const double drawn = profile_.reactionSdMs > 0 ? reaction(random_) : profile_.reactionMeanMs;
    return std::max(profile_.minimumReactionMs, static_cast<int>(std::lround(drawn)));
}

void VirtualAthlete::beginStep(std::int64_t litMs, const std::vector<int>& litChannels, const Rgb& colour) {
    const int step = stepCount_++;
    pending_.reset();
    Pending strike;
    strike.step = step;
    strike.litMs = litMs;
    strike.channels = litChannels;
    std::sort(strike.channels.begin(), strike.channels.end());
    strike.channels.erase(std::unique(strike.channels.begin(), strike.channels.end()), strike.channels.end());

    if (script_) {
        if (step >= static_cast<int>(script_->size()) || !(*script_)[step])
            return;
        strike.pressAt = litMs + *(*script_)[step];
        pending_ = strike;
        return;
    }

    // Draw in a fixed order, so one seed gives one run.
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    const double strikeRoll = chance(random_);
    const int reaction = drawReactionMs();
    const double wrongRoll = chance(random_);
    const int otherChannel = std::uniform_int_distribution<int>(0, panel_.lightCount() - 2)(random_);

    const bool noGo = profile_.isNoGo && profile_.isNoGo(colour);
    if (noGo && strikeRoll >= profile_.noGoStrikeProbability)
        return;
    if (!noGo && strikeRoll < profile_.missProbability) {
        // Missed in time; struck late if the light is still waiting then.
        strike.pressAt = litMs + reaction + profile_.lateStrikeMs;
        strike.late = true;
        pending_ = strike;
        return;
    }
    if (wrongRoll < profile_.wrongLightProbability && !strike.channels.empty()) {
        // Another light than the first lit one (skip over it).
        const int target = strike.channels.front();
        strike.rightChannels = strike.channels;
        strike.correctionMs = reaction + extraReactionMs(litChannels);
        strike.channels = {otherChannel >= target ? otherChannel + 1 : otherChannel};
        strike.wrongLight = true;
    }
    strike.pressAt = litMs + reaction + extraReactionMs(litChannels);
    pending_ = strike;
}

int VirtualAthlete::extraReactionMs(const std::vector<int>& litChannels) const {
    int extra = 0;
    if (profile_.extraReactionMs) {
        for (const int channel : litChannels)
            extra = std::max(extra, profile_.extraReactionMs(channel));
    }
    return extra;
}

std::function<int(int)> slowdownByChannel(const FieldSlowdown& slowdown, const PanelLayout& layout) {
    std::vector<int> extra(MaxSections * MaxLightsPerSection, 0);
    for (int channel = 0; channel < int(extra.size()); ++channel) {
        int q = 0, l = 0;
        if (!layout.lightOfChannel(channel, q, l))
            continue;
        const GridCell cell = layout.cellOf(q, l);
        extra[channel] = slowdown.extraMs(cell.x, cell.y, layout.gridWidth(), layout.gridHeight());
    }
    return [extra](int channel) {
        return channel >= 0 && channel < int(extra.size()) ? extra[std::size_t(channel)] : 0;
    };
}

void VirtualAthlete::updateLocked(std::int64_t now) {
    const std::vector<LightCommandRecord> records = panel_.lightLogFrom(logPosition_);
    logPosition_ += records.size();
    for (const LightCommandRecord& record : records) {
        if (record.channel == PanelChannelMode) {
            mode_ = record.colour.red;
        } else if (record.channel == PanelChannelAllOff) {
            pending_.reset(); // nothing left to strike
            collectingPair_ = mode_ == 2;
            stepChannels_.clear();
        } else if (record.channel < panel_.lightCount() && record.colour.isOff()) {
            // The light went out before the athlete got there: that step is missed.
            if (pending_ && std::find(pending_->channels.begin(), pending_->channels.end(), record.channel) !=
                                pending_->channels.end())
                pending_.reset();
        } else if (record.channel < panel_.lightCount()) {
            if (mode_ != 2) {
                beginStep(record.ms, {record.channel}, record.colour);
                continue;
            }
            // Two-light tests: the pair lit after an all-off is one step.
            if (!collectingPair_) {
                collectingPair_ = true;
                stepChannels_.clear();
            }
            stepChannels_.push_back(record.channel);
            if (stepChannels_.size() == 2) {
                collectingPair_ = false;
                beginStep(record.ms, stepChannels_, record.colour);
            }
        }
    }

    std::erase_if(held_, [&](const Held& held) {
        if (now < held.releaseAt)
            return false;
        panel_.release(held.channel);
        return true;
    });
    if (pending_ && now >= pending_->pressAt) {
        const auto toStrike = [&](const Held& held) {
            return std::find(pending_->channels.begin(), pending_->channels.end(), held.channel) !=
                   pending_->channels.end();
        };
        if (std::any_of(held_.begin(), held_.end(), toStrike)) {
            // Still down from the last strike: up first, and down again once the panel saw it up.
            std::erase_if(held_, [&](const Held& held) {
                if (!toStrike(held))
                    return false;
                panel_.release(held.channel);
                strikes_[held.strike].releaseMs = now;
                return true;
            });
            pending_->pressAt = now + RestrikeUpMs;
            return;
        }
        const std::int64_t releaseAt = now + profile_.holdMs;
        strikes_.push_back(StrikeTruth{pending_->step, pending_->litMs, now, releaseAt, pending_->channels,
                                       pending_->wrongLight, pending_->late});
        for (int channel : pending_->channels) {
            panel_.press(channel);
            held_.push_back(Held{channel, releaseAt, strikes_.size() - 1});
        }
        if (pending_->wrongLight) {
            // The lit light still waits: strike it next (a new step or its going out cancels this).
            Pending correction;
            correction.step = pending_->step;
            correction.litMs = pending_->litMs;
            correction.pressAt = now + pending_->correctionMs;
            correction.channels = pending_->rightChannels;
            pending_ = correction;
        } else {
            pending_.reset();
        }
    }
}

std::vector<StrikeTruth> VirtualAthlete::strikes() const {
    std::lock_guard lock(mutex_);
    return strikes_;
}

int VirtualAthlete::stepsSeen() const {
    std::lock_guard lock(mutex_);
    return stepCount_;
}

} // namespace kez
