// The bench's commands: the engine's state in the window, the Test and Test Bench menus, the
// modifier panel, and the client and protocol windows.

#include "bench/bench_controls.h"
#include "bench/bench_station.h"
#include "bench/bench_view.h"
#include "bench/client_history_strip.h"
#include "bench/light_shape.h"
#include "bench/test_bench.h"
#include "clients/form_user_bench.h"
#include "clients/form_user_edit.h"
#include "common/message_presenter.h"
#include "engine/run_engine.h"
#include "engine/save_coordinator.h"
#include "protocols/form_select_preset.h"
#include "protocols/form_select_protocol.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTimer>

#include <algorithm>

namespace kez {

void TFormTestBench::connectStation() {
    BenchStation& station = m_deps.station;
    connect(&station.model(), &BenchModel::changed, this, &TFormTestBench::renderModel);
    // A second bench acts on the first bench's commands while the first waits for its answer:
    // a message box opened there must not hold that answer back.
    const Qt::ConnectionType boxes = station.benchNumber() == 2 ? Qt::QueuedConnection : Qt::AutoConnection;
    connect(&station.model(), &BenchModel::messageRequested, this, &TFormTestBench::showBenchMessage, boxes);
    connect(&station.saves(), &SaveCoordinator::saveFailed, this, &TFormTestBench::showBenchMessage, boxes);
    connect(&station.engine(), &RunEngine::administratorChanged, this, [this](const QString& clientId) {
        if (!clientId.isEmpty())
            m_deps.settings.AdminClientId = clientId.toInt();
    });
    connectBenchControls(*this, station.engine());
    // A stored test joins the history strip (a waiting test stored later may be another
    // client's: the strip reads its own client's tests again either way).
    connect(&station.saves(), &SaveCoordinator::testSaved, this, [this] { HistoryStrip->refresh(); });
    // A client just added (or edited) goes on the bench with one click from the editor.
    station.userEdit().OfferBench(true);
    connect(&station.userEdit(), &TFormUserEdit::clientForBench, this, &TFormTestBench::putClientOnBench);
    connect(&station.userEdit(), &TFormUserEdit::clientSaved, this,
            [this](qint64, const QString& name) { showConfirmation(tr("Client saved: %1").arg(name)); });
}

void TFormTestBench::renderModel(BenchAspects aspects) {
    if (!m_viewLive)
        return;
    const BenchState state = m_deps.station.model().snapshot();
    renderBench(*this, state, aspects, {m_detectionAllowsTesting});
    showCountIn(state);
    if (aspects & BenchAspect::Identity)
        HistoryStrip->showFor(state.clientId, state.protocolId);
    if (aspects & BenchAspect::Controls)
        syncDetectionTimer();
}

void TFormTestBench::showBenchMessage(const BenchMessage& message) {
    // One box at a time. A box's own event loop lets the next message in, and a second bench
    // that is sent one refused Run after another would otherwise stack a box on a box until its
    // stack overflows. The message on screen again is no news; a different one is shown once
    // the open box is closed (a few at most: the bench has few messages, each kept once).
    constexpr std::size_t MostWaiting = 8;
    if (m_openBenchMessage) {
        if (message != *m_openBenchMessage && m_laterBenchMessages.size() < MostWaiting &&
            std::find(m_laterBenchMessages.begin(), m_laterBenchMessages.end(), message) ==
                m_laterBenchMessages.end())
            m_laterBenchMessages.push_back(message);
        return;
    }
    m_openBenchMessage = message;
    for (;;) {
        m_deps.messages.inform(this, m_openBenchMessage->caption, m_openBenchMessage->text);
        if (m_laterBenchMessages.empty())
            break;
        m_openBenchMessage = m_laterBenchMessages.front();
        m_laterBenchMessages.pop_front();
    }
    m_openBenchMessage.reset();
}

void TFormTestBench::syncDetectionTimer() {
    const BenchState state = m_deps.station.model().snapshot();
    const bool wanted =
        m_started && !m_testModeBoxOpen && state.controls.panelDetectionEnabled && !state.running;
    if (wanted && !TimerUSBDetect->isActive())
        TimerUSBDetect->start();
    else if (!wanted)
        TimerUSBDetect->stop();
}

void TFormTestBench::MenuRunClick() {
    // No detection pass may touch the panel link while a test runs.
    TimerUSBDetect->stop();
    // A refused run announces its message through the model.
    m_deps.station.engine().run();
    syncDetectionTimer();
}

void TFormTestBench::MenuStopClick() {
    m_deps.station.engine().stop();
    syncDetectionTimer();
}

void TFormTestBench::MenuShuffleClick() {
    m_deps.station.engine().shuffle();
}

void TFormTestBench::MenuClearClick() {
    m_deps.station.engine().clearResults();
}

void TFormTestBench::MenuClearAllClick() {
    m_deps.station.engine().clearResultsAndProtocol();
}

void TFormTestBench::ComboBoxExModeChange(int index) {
    m_deps.station.engine().selectMode(index);
}

void TFormTestBench::CheckBoxProtocolModClick() {
    m_deps.station.engine().setProtocolModification(CheckBoxProtocolMod->isChecked());
}

void TFormTestBench::Shape10MouseDown(LightShape* shape) {
    if (GroupBoxSecondTarget->isEnabled())
        m_deps.station.engine().pickAdjacency(shape->toolTip());
}

void TFormTestBench::UserSearchClick() {
    if (auto client = chooseClient(m_deps.station.userSearch(), false, this))
        m_deps.station.engine().setClient(client->id, client->name);
}

void TFormTestBench::ClearClick() {
    m_deps.station.engine().clearClient();
}

void TFormTestBench::putClientOnBench(const QString& clientId, const QString& name) {
    RunEngine& engine = m_deps.station.engine();
    engine.setClient(clientId, name);
    // The engine takes no client while a test or its count-in runs.
    if (m_deps.station.model().snapshot().clientId != clientId)
        m_deps.messages.inform(this, tr("Client Search"),
                               tr("%1 is saved, but a test is running: choose the client with Client Search "
                                  "once it has ended.")
                                   .arg(name));
}

void TFormTestBench::UserCreateClick() {
    // The editor is a window of its own, not modal over the bench.
    m_deps.station.userEdit().OpenClientEditor(std::nullopt);
}

void TFormTestBench::AdminSearchClick() {
    // The settings follow through administratorChanged.
    if (auto admin = chooseClient(m_deps.station.userSearch(), true, this))
        m_deps.station.engine().setAdministrator(admin->id, admin->name);
}

namespace {

template <typename Window> void loadChosenProtocol(Window& window, RunEngine& engine) {
    window.exec();
    if (const std::optional<int> id = window.ChosenProtocolId()) {
        engine.loadProtocol(QString::number(*id));
        // A protocol chosen by hand leaves any testing-program batch.
        engine.setBatchId(0);
    }
}

} // namespace

void TFormTestBench::MenuProtocolSearchClick() {
    loadChosenProtocol(m_deps.station.protocolSearch(), m_deps.station.engine());
}

void TFormTestBench::MenuPresetSearchClick() {
    loadChosenProtocol(m_deps.station.presetSearch(), m_deps.station.engine());
}

} // namespace kez
