/*
 * Gathers the touch board's per-test facts behind one mutex. The board reports presses, stray
 * touches and frame events, while the engine brackets each test with testStarting and testEnded
 * and reads press times in between. Frame lag runs from the first panel change that lit a light to
 * the next frameShown, on the injected microsecond clock, and is recorded only while a test runs.
 */
#include "touch_board_session.h"

#include "sim/virtual_panel.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace kez {

std::int64_t steadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TouchBoardSession::TouchBoardSession(std::function<std::int64_t()> microseconds)
    : m_microseconds(std::move(microseconds)) {}

void TouchBoardSession::setDisplayDelayMs(int delayMs) {
    std::lock_guard lock(m_mutex);
    m_displayDelayMs = std::max(0, delayMs);
}

int TouchBoardSession::displayDelayMs() const {
    std::lock_guard lock(m_mutex);
    return m_displayDelayMs;
}

void TouchBoardSession::lightPressed(int channel, std::int64_t engineMs) {
    if (channel < 0 || channel >= MaxChannels)
        return;
    std::lock_guard lock(m_mutex);
    m_pressedAt[channel] = engineMs;
}

void TouchBoardSession::strayTouch() {
    std::lock_guard lock(m_mutex);
    ++m_strayTouches;
}

void TouchBoardSession::panelChanged(const VirtualPanel& panel) {
    // The clock is read before the lock is taken, so time spent waiting for the lock does not
    // count as lag.
    const std::int64_t now = m_microseconds();
    std::lock_guard lock(m_mutex);
    // m_lightLogSeen marks how far the panel's light log has been read, so each change examines
    // only the commands after it.
    const std::size_t size = panel.lightLogSize();
    if (size == m_lightLogSeen)
        return; // a press or a release: nothing new to show
    const std::vector<LightCommandRecord> commands = panel.lightLogFrom(m_lightLogSeen);
    m_lightLogSeen = size;
    const bool lit = std::any_of(commands.begin(), commands.end(), [](const LightCommandRecord& command) {
        // Commands to channels past MaxChannels, and commands that turn a light off, start no lag.
        return command.channel < MaxChannels && !command.colour.isOff();
    });
    // Several commands before one frame (all off, then a pair) are one step: the lag runs from
    // the first.
    if (lit && !m_frameDueSinceUs)
        m_frameDueSinceUs = now;
}

void TouchBoardSession::frameShown() {
    const std::int64_t now = m_microseconds();
    std::lock_guard lock(m_mutex);
    if (!m_frameDueSinceUs)
        return;
    // A frame outside a test clears the due time without recording a lag.
    if (m_inTest)
        m_lagMs.push_back((now - *m_frameDueSinceUs) / 1000.0);
    m_frameDueSinceUs.reset();
}

void TouchBoardSession::frameDropped() {
    std::lock_guard lock(m_mutex);
    m_frameDueSinceUs.reset();
}

int TouchBoardSession::testStarting() {
    std::lock_guard lock(m_mutex);
    // The delay is fixed here, so a setDisplayDelayMs during a test affects only the next one.
    m_testDelayMs = m_displayDelayMs;
    // Press times left from the previous test are cleared, so pressTime answers nothing until a
    // touch lands in this test.
    m_pressedAt.fill(std::nullopt);
    m_strayTouches = 0;
    m_lagMs.clear();
    m_frameDueSinceUs.reset();
    m_inTest = true;
    return m_testDelayMs;
}

std::optional<std::int64_t> TouchBoardSession::pressTime(int channel) const {
    if (channel < 0 || channel >= MaxChannels)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    return m_pressedAt[channel];
}

TouchBoardRecord TouchBoardSession::testEnded() {
    std::lock_guard lock(m_mutex);
    m_inTest = false;
    TouchBoardRecord record;
    record.displayDelayMs = m_testDelayMs;
    record.strayTouches = m_strayTouches;
    record.framesMeasured = static_cast<int>(m_lagMs.size());
    record.lightLagMs = figuresOf(m_lagMs);
    return record;
}

int TouchBoardSession::strayTouches() const {
    std::lock_guard lock(m_mutex);
    return m_strayTouches;
}

} // namespace kez
