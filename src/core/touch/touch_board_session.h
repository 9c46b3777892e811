#pragma once
// What the touch board tells the run engine while it stands in for the panel, and what it
// gathers for each test run on it:
//   - when each light went down, on the engine's clock (from the touch event's own time), so the
//     engine times a strike from the finger and not from the poll that saw it;
//   - the delay to take off every reaction time;
//   - the touches that landed on no light (stray touches, for the coach);
//   - the lag from a light's command (the start of its step) to the end of the frame that drew
//     it, per frame.
// A test's figures run from testStarting() to testEnded().
//
// Thread safe: the board's window calls it on the user-interface thread, the engine on its
// timer threads (a real-time poll thread among them, hence the priority-inheriting lock), and the
// panel's change notice may come from either.

#include "timing/realtime_thread.h"
#include "touch_board_record.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kez {

class VirtualPanel;

// Microseconds on the monotonic clock.
std::int64_t steadyMicroseconds();

class TouchBoardSession {
public:
    static constexpr int MaxChannels = 80;

    // `microseconds`: the clock the frame lag is measured with (a fake in tests).
    explicit TouchBoardSession(std::function<std::int64_t()> microseconds = steadyMicroseconds);

    void setDisplayDelayMs(int delayMs);
    int displayDelayMs() const;

    // --- the board ---
    // A touch put the light on `channel` down at `engineMs`. Called before the panel sees the
    // press, so the engine finds the time when it reads the strike.
    void lightPressed(int channel, std::int64_t engineMs);
    void strayTouch();
    // The panel changed: a light command that lit a light is due in the next frame; its step
    // started now.
    void panelChanged(const VirtualPanel& panel);
    // A frame finished drawing what the panel showed.
    void frameShown();
    // The board is hidden: the frame due will never be drawn, and the next one's lag must not
    // run from it.
    void frameDropped();

    // --- the engine ---
    // Returns the delay the test takes off its reaction times (the one its record stores).
    int testStarting();
    // When the light on `channel` last went down by a touch (engine clock); nothing when no touch
    // put it down since the test started.
    std::optional<std::int64_t> pressTime(int channel) const;
    TouchBoardRecord testEnded();

    // Stray touches of the test running (or the last one).
    int strayTouches() const;

private:
    const std::function<std::int64_t()> m_microseconds;
    mutable PriorityInheritingMutex m_mutex; // everything below
    int m_displayDelayMs = 0;
    int m_testDelayMs = 0; // the delay of the test running (or the last one)
    std::array<std::optional<std::int64_t>, MaxChannels> m_pressedAt{};
    int m_strayTouches = 0;
    bool m_inTest = false;
    std::size_t m_lightLogSeen = 0;
    std::optional<std::int64_t> m_frameDueSinceUs;
    std::vector<double> m_lagMs;
};

} // namespace kez
