#pragma once
// The hands of whoever strikes a virtual panel from the desktop. A mouse has one pointer and a
// keyboard one selection, so a two-light strike needs a light that stays down by itself: a
// latched light is held until the next plain strike lets go of it. Touch points hold their
// lights while they rest on the screen. A light is down on the panel while any hand holds it.
//
//   plain press (left button, Space)    holds the light until that press ends; when it ends,
//                                        the latched lights are let go as well
//   latch (right button, Ctrl/Shift-    holds the light down by itself; latching it again
//          click, Enter)                 lets go of it
//   touch point                          holds its light while it rests on it
//
// Used on the user-interface thread.

#include <array>
#include <map>

namespace kez {

class VirtualPanel;

class StrikeHands {
public:
    explicit StrikeHands(VirtualPanel& panel);
    ~StrikeHands();
    StrikeHands(const StrikeHands&) = delete;
    StrikeHands& operator=(const StrikeHands&) = delete;

    // A plain press on a channel (-1: beside the lights, holds nothing) and its end.
    void pressPlain(int channel);
    void endPlain();
    void toggleLatch(int channel);
    void touchDown(int touchId, int channel);
    void touchUp(int touchId);
    // The screen took the touch points back (a gesture, the window lost them).
    void releaseTouches();
    // Lets go of everything (the window is hidden, Escape).
    void releaseAll();

    bool isLatched(int channel) const;
    bool anyLatched() const;

private:
    static constexpr int MaxLights = 80;
    void apply();

    VirtualPanel& panel_;
    int plainChannel_ = -1;
    std::array<bool, MaxLights> latched_{};
    std::map<int, int> touches_;         // touch point id -> channel
    std::array<bool, MaxLights> down_{}; // what these hands hold down on the panel now
};

} // namespace kez
