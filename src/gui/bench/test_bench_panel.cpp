// The bench and its light panel: the once-a-second detection pass and the picture's layout.

#include "bench/bench_station.h"
#include "bench/bench_view.h"
#include "bench/light_shape.h"
#include "bench/test_bench.h"
#include "common/message_presenter.h"
#include "engine/run_engine.h"
#include "panel/cusb.h"
#include "panel/panel_detector.h"
#include "panel/panel_layout.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

namespace kez {

// Runs on each tick of the detection timer and does nothing until the bench has started; the pass
// is told whether two benches are linked or a second one is still starting.
void TFormTestBench::TimerUSBDetectTimer() {
    if (!m_started)
        return;
    applyDetectionPass(
        m_deps.station.detector().runPass(BenchNumber, PeerLinked || secondBenchStarting(), m_deps.settings));
}

void TFormTestBench::applyDetectionPass(const DetectionPass& pass) {
    BenchStation& station = m_deps.station;
    PanelUSBStatus->setText(pass.statusText);
    showPanelPresence(pass.panel.connected);
    if (pass.secondPanelMenuEnabled)
        MenuSecondPanel->setEnabled(*pass.secondPanelMenuEnabled);
    // The controls are redrawn only when the pass changes whether testing is allowed, not on every
    // tick.
    if (pass.testingEnabled != m_detectionAllowsTesting) {
        m_detectionAllowsTesting = pass.testingEnabled;
        renderBench(*this, station.model().snapshot(), BenchAspect::Controls, {m_detectionAllowsTesting});
    }
    // The poll interval is optional in a pass and goes to the engine only when it differs from the
    // one last applied.
    if (pass.pollIntervalMs && *pass.pollIntervalMs != m_appliedPollMs) {
        // The strike poll is the engine's own precise timer.
        EngineSettings settings = EngineSettings::from(m_deps.settings);
        settings.scanResolutionMs = *pass.pollIntervalMs;
        station.engine().applySettings(settings);
        m_appliedPollMs = *pass.pollIntervalMs;
    }
    // The shapes are moved before the engine hears of the new layout, the same order as in
    // selectInitialLayout.
    if (pass.layoutChanged) {
        placeLightShapes();
        station.engine().layoutChanged();
    }
    if (pass.showTestModeMessage) {
        // The flag is raised only while the message is up, and the timer is re-synced after each
        // change, so it sees the box first as open and then as closed.
        m_testModeBoxOpen = true;
        syncDetectionTimer();
        m_deps.messages.inform(this, PanelTestModeCaption(), PanelTestModeMessage());
        m_testModeBoxOpen = false;
        syncDetectionTimer();
    }
}

void TFormTestBench::selectInitialLayout() {
    BenchStation& station = m_deps.station;
    // The layout depends on whether the USB link is up and whether the last detected panel is a
    // 32-light one.
    station.layout().selectBenchLayout(station.usb().connected(), station.detector().lastPanel().panelIs32,
                                       m_deps.settings);
    placeLightShapes();
    station.engine().layoutChanged();
}

void TFormTestBench::placeLightShapes() {
    const PanelLayout& layout = m_deps.station.layout();
    // Sections and lights count from 1, and every pair is set, hidden ones included, so a light
    // left out of the new layout does not keep its old place.
    for (int q = 1; q <= MaxSections; ++q) {
        for (int l = 1; l <= MaxLightsPerSection; ++l) {
            const LightPlace& place = layout.shape(q, l);
            LightShape* shape = lightShape(q, l);
            shape->move(place.left, place.top);
            shape->setToolTip(place.hint);
            shape->setVisible(place.visible);
        }
    }
    followLayoutOnVirtualPanels();
}

} // namespace kez
