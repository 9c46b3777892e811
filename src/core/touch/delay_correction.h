#pragma once
// Takes the display's and the touch screen's delay off every reaction time as it is recorded:
// what the frame that lights a light takes to reach the athlete's eye, and the touch screen to
// report the finger, is no part of the athlete's reaction. A struck step keeps at least 1 ms, so
// it never reads as a miss (0). With no delay every time is recorded as measured.
//
// In the self-paced modes each step's own time (D-Time) loses the delay, and the running time
// (R-Time) is the sum of the steps' own times, as it is without a delay.

namespace kez {

class DelayCorrection {
public:
    explicit DelayCorrection(int delayMs = 0) { restart(delayMs); }

    // A new test with this delay.
    void restart(int delayMs);
    int delayMs() const { return m_delayMs; }

    // A reaction measured from the moment its light was lit (the interval modes).
    int reaction(int measuredMs) const;
    // Self-paced: the time from the test's start to this strike as measured; returns the running
    // time as recorded. Call once per strike, in order.
    int runningTime(int measuredRunningMs);

private:
    int m_delayMs = 0;
    int m_measuredBefore = 0; // the previous strike's running time, as measured
    int m_recordedBefore = 0; // ... and as recorded
};

} // namespace kez
