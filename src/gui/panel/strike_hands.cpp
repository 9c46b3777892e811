/*
 * Combines three ways of holding lights (one plain press, a set of latched channels and a map of
 * touch points) and after every change turns their union into press and release calls on the
 * panel. down_ remembers what was last sent, so only the differences reach the panel.
 */
#include "panel/strike_hands.h"

#include "sim/virtual_panel.h"

namespace kez {

namespace {
bool isLight(int channel) {
    return channel >= 0 && channel < VirtualPanel::MaxLights;
}
} // namespace

StrikeHands::StrikeHands(VirtualPanel& panel) : panel_(panel) {}

StrikeHands::~StrikeHands() {
    // Lets go on destruction too, so no light stays pressed on the panel after the hands are gone.
    releaseAll();
}

void StrikeHands::pressPlain(int channel) {
    plainChannel_ = isLight(channel) ? channel : -1;
    apply();
}

void StrikeHands::endPlain() {
    plainChannel_ = -1;
    latched_.fill(false);
    apply();
}

void StrikeHands::toggleLatch(int channel) {
    if (!isLight(channel))
        return;
    latched_[channel] = !latched_[channel];
    apply();
}

void StrikeHands::touchDown(int touchId, int channel) {
    // A touch that lands beside the lights drops whatever channel that touch id held before.
    if (isLight(channel))
        touches_[touchId] = channel;
    else
        touches_.erase(touchId);
    apply();
}

void StrikeHands::touchUp(int touchId) {
    touches_.erase(touchId);
    apply();
}

void StrikeHands::releaseTouches() {
    touches_.clear();
    apply();
}

void StrikeHands::releaseAll() {
    plainChannel_ = -1;
    latched_.fill(false);
    touches_.clear();
    apply();
}

bool StrikeHands::isLatched(int channel) const {
    return isLight(channel) && latched_[channel];
}

bool StrikeHands::anyLatched() const {
    for (bool latched : latched_)
        if (latched)
            return true;
    return false;
}

void StrikeHands::apply() {
    // Example: channel 3 latched, a plain press on 5, and down_ holding only 3. Wanted is {3, 5},
    // so only 5 is pressed; endPlain then clears both sources and both are released.
    std::array<bool, MaxLights> wanted = latched_;
    if (plainChannel_ >= 0)
        wanted[plainChannel_] = true;
    for (const auto& [id, channel] : touches_)
        wanted[channel] = true;
    // New presses first, so two lights struck together are never both up in between.
    for (int channel = 0; channel < MaxLights; ++channel)
        if (wanted[channel] && !down_[channel])
            panel_.press(channel);
    for (int channel = 0; channel < MaxLights; ++channel)
        if (!wanted[channel] && down_[channel])
            panel_.release(channel);
    down_ = wanted;
}

} // namespace kez
