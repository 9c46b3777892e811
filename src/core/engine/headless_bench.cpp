/*
 * Builds a complete bench in dependency order. First a clock and timer factory, either virtual or
 * steady with precise timers, and a cue player. Then a virtual panel behind a virtual HID backend
 * opened through Cusb, and the layout chosen from the connection state and light count. Last come
 * the panel operations, the model and the run engine. The engine is built from references to all
 * the other parts, so each of them must outlive it.
 */
#include "headless_bench.h"

#include "audio/cue.h"
#include "panel/cusb.h"
#include "panel/panel_layout.h"
#include "panel/panel_ops.h"
#include "settings/settings_record.h"
#include "sim/virtual_hid_backend.h"
#include "sim/virtual_panel.h"
#include "timing/mm_timer.h"
#include "timing/virtual_clock.h"
#include "timing/virtual_timer.h"

namespace kez {

HeadlessBench::HeadlessBench(const HeadlessBenchOptions& options, BenchData& data, CuePlayer* cues) {
    // In virtual time the timer factory is driven by the virtual clock, and m_virtualTimers is a
    // non-owning view of the same factory.
    if (options.virtualTime) {
        m_virtualClock = std::make_unique<VirtualClock>();
        m_clock = m_virtualClock.get();
        auto timers = std::make_unique<VirtualTimerFactory>(*m_virtualClock);
        m_virtualTimers = timers.get();
        m_timers = std::move(timers);
    } else {
        m_realClock = std::make_unique<SteadyClock>();
        m_clock = m_realClock.get();
        m_timers = std::make_unique<PreciseTimerFactory>(options.priorityChain);
    }
    // A null cue player is replaced by a silent one owned by the bench.
    if (!cues) {
        m_silentCues = std::make_unique<SilentCuePlayer>();
        cues = m_silentCues.get();
    }
    VirtualPanelConfig config;
    // Any light count other than 32 builds an 80-light panel.
    config.lightCount = options.panelLights == 32 ? 32 : 80;
    m_panel = std::make_unique<VirtualPanel>(*m_clock, config);
    m_backend = std::make_unique<VirtualHidBackend>();
    m_backend->addPanel(m_panel.get());
    m_usb = std::make_unique<Cusb>(*m_backend);
    // The backend holds only the virtual panel, so connected() afterwards tells whether Open found
    // it.
    m_usb->Open(PanelVendorId, PanelProductId, PanelManufacturer, PanelProduct, nullptr, AnyUnit);

    m_layout = std::make_unique<PanelLayout>();
    // Only Landscape32 is taken from the options. Every other layout setting keeps its default.
    SettingsRecord layoutSettings;
    layoutSettings.Landscape32 = options.landscape32 ? 1 : 0;
    m_layout->selectBenchLayout(m_usb->connected(), config.lightCount == 32, layoutSettings);
    m_ops = std::make_unique<PanelOps>(*m_usb, *m_layout);
    m_ops->setPanelConnected(m_usb->connected());

    m_model = std::make_unique<BenchModel>();
    m_engine = std::make_unique<RunEngine>(
        EngineDependencies{*m_ops, *m_layout, *cues, *m_clock, *m_timers, data, *m_model}, options.settings,
        options.benchNumber);
}

HeadlessBench::~HeadlessBench() {
    // The engine's timers stop before the panel and the link they use go away.
    m_engine.reset();
}

} // namespace kez
