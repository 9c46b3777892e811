#pragma once
// Turns the timestamps the window system puts on touch events into the engine's clock, so a
// strike is timed when the finger landed and not when a later poll of the panel saw it.
//
// An event's timestamp (whole ms) counts on a clock of the window system's own: on Linux the
// X server's and libinput's are the monotonic clock, Qt's own a timer started with the program.
// Such a clock runs at the engine clock's rate from another origin, so the two differ by an
// offset. An event is never received before it was stamped, so (received - stamped) is the
// offset plus that event's delivery delay; the smallest value seen is the closest to the offset
// itself, and it only gets closer with every event. A value far above it means the stamping
// clock was set back (the X server's 32-bit time wraps after 49.7 days): the estimate starts over.
//
// Not thread safe: the board's window uses it on the user-interface thread.

#include <cstdint>
#include <optional>

namespace kez {

class EventTimeConverter {
public:
    // A delivery slower than this is taken as a clock that was set back, not as a delay.
    static constexpr std::int64_t MaxDeliveryMs = 1000;

    // The engine-clock time of an event stamped `stampMs` and received at `receivedMs` (engine
    // clock). Never later than `receivedMs`. A stamp of 0 (the platform gave none) is taken as
    // the moment of receipt.
    std::int64_t toEngineMs(std::uint64_t stampMs, std::int64_t receivedMs);

    // The estimated offset (engine - stamp), once an event has been seen.
    std::optional<std::int64_t> offsetMs() const { return m_offsetMs; }

private:
    std::optional<std::int64_t> m_offsetMs;
};

} // namespace kez
