#pragma once
// The countdown before a block of reaction runs, one tick a second: the seconds shown stay at
// the start value for the first two seconds and the countdown closes one tick after showing
// 0, about start + 1 seconds after it appeared. Pause holds it where it is; Resume goes on.

namespace kez {

class Countdown {
public:
    static constexpr int DefaultSeconds = 30;

    // Begins again at `seconds` (0 or less: the default).
    void begin(int seconds);
    // One second has passed. Returns true when the countdown has closed.
    bool tick();
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }

    int shownSeconds() const { return m_shown; }
    bool paused() const { return m_paused; }
    bool closed() const { return m_closed; }

private:
    int m_remaining = DefaultSeconds;
    int m_shown = DefaultSeconds;
    bool m_paused = false;
    bool m_closed = false;
};

} // namespace kez
