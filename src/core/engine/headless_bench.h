#pragma once
// A whole bench without a window: a virtual panel on the panel link, the layout, the run
// engine and its model, in virtual time (a VirtualClock moved by the caller) or in real time
// (the precise timers). Used by `kezctl run`, the timing benchmark and the tests.

#include "bench_model.h"
#include "run_engine.h"

#include <memory>

namespace kez {

class Clock;
class Cusb;
class CuePlayer;
class PanelLayout;
class PanelOps;
class RealtimePriorityChain;
class TimerFactory;
class VirtualClock;
class VirtualTimerFactory;
class VirtualHidBackend;
class VirtualPanel;

struct HeadlessBenchOptions {
    bool virtualTime = true;
    int panelLights = 80; // 80 or 32
    bool landscape32 = true;
    EngineSettings settings;
    int benchNumber = 1;
    // Real time: how the timer threads get real-time priority (null: SCHED_FIFO where permitted).
    RealtimePriorityChain* priorityChain = nullptr;
};

class HeadlessBench {
public:
    // `cues` may be null (silent). `data` must outlive the bench.
    HeadlessBench(const HeadlessBenchOptions& options, BenchData& data, CuePlayer* cues = nullptr);
    ~HeadlessBench();
    HeadlessBench(const HeadlessBench&) = delete;
    HeadlessBench& operator=(const HeadlessBench&) = delete;

    // Null in real time.
    VirtualClock* virtualClock() { return m_virtualClock.get(); }
    VirtualTimerFactory* virtualTimers() { return m_virtualTimers; }
    const Clock& clock() const { return *m_clock; }
    VirtualPanel& panel() { return *m_panel; }
    PanelLayout& layout() { return *m_layout; }
    PanelOps& panelOps() { return *m_ops; }
    BenchModel& model() { return *m_model; }
    RunEngine& engine() { return *m_engine; }

private:
    std::unique_ptr<VirtualClock> m_virtualClock;
    std::unique_ptr<Clock> m_realClock;
    const Clock* m_clock = nullptr;
    std::unique_ptr<TimerFactory> m_timers;
    VirtualTimerFactory* m_virtualTimers = nullptr; // m_timers in virtual time
    std::unique_ptr<CuePlayer> m_silentCues;
    std::unique_ptr<VirtualPanel> m_panel;
    std::unique_ptr<VirtualHidBackend> m_backend;
    std::unique_ptr<Cusb> m_usb;
    std::unique_ptr<PanelLayout> m_layout;
    std::unique_ptr<PanelOps> m_ops;
    std::unique_ptr<BenchModel> m_model;
    std::unique_ptr<RunEngine> m_engine;
};

} // namespace kez
