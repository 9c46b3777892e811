/*
 * Runs one test bench: it holds the bench state, applies commands from the window, the data layer
 * and a peer bench, and hands the changes out. Each command opens a Turn, which holds the engine
 * lock. Under that lock the command checks the phase (most commands act only while Idle), changes
 * m_state, marks the changed aspects, and queues peer commands, messages and signals. Turn::finish
 * then releases the lock, applies the step, poll and count-in timers, and delivers the queued
 * output. Database reads are made before a Turn opens, so the lock is never held across them.
 */
#include "run_engine.h"

#include "audio/cue.h"
#include "engine_turn.h"
#include "panel/panel_layout.h"
#include "panel/panel_port.h"
#include "settings/constants.h"
#include "settings/settings_record.h"
#include "timing/clock.h"
#include "timing/periodic_timer.h"

#include <QMetaObject>
#include <algorithm>

namespace kez {

namespace {

// One count-in beat per second; this is the count-in timer's interval.
constexpr int CountInBeatMs = 1000;
const QString MissRatioCaption = QStringLiteral("No-Go Hits:");

} // namespace

// Raised by setAdjacency when a simultaneous mode would be given an offset that pairs a light with
// itself.
BenchMessage SelfPairedAdjacencyMessage() {
    return BenchMessage{RunEngine::tr("The simultaneous modes need two different lights: the adjacent offset X:0, "
                                      "Y:0 points at the same light, so such a test cannot finish. Choose another "
                                      "adjacent offset, then run the test again."),
                        RunEngine::tr("Adjacent Offset Not Valid!")};
}

QString NoResultCaption() {
    return RunEngine::tr("No result");
}

QString ShuffledCaption() {
    return RunEngine::tr("Random");
}

QString StepNumberHeader() {
    return RunEngine::tr("No.");
}

// A scan resolution of 0 or less becomes 1 ms, so the poll timer never gets a zero interval.
// OptimiseColour counts as on for any nonzero value.
EngineSettings EngineSettings::from(const SettingsRecord& record) {
    EngineSettings settings;
    settings.scanResolutionMs = std::max(1, static_cast<int>(record.ScanResolution));
    settings.optimiseColour = record.OptimiseColour != 0;
    settings.startFixedInterval = record.StartFixedInterval;
    settings.startRandomMin = record.StartRandomMin;
    settings.startRandomMax = record.StartRandomMax;
    return settings;
}

// Returns at once when the lock is not owned, so a second call on the same Turn does nothing.
void RunEngine::Turn::finish() {
    if (!m_lock.owns_lock())
        return;
    RunEngine& e = m_engine;
    // The aspects are taken and reset under the lock, so changes made after the unlock belong to
    // the next turn.
    const BenchAspects aspects = e.m_changed;
    e.m_changed = {};
    std::optional<BenchState> state;
    std::uint64_t sequence = 0;
    // The state is copied and the sequence raised by one only when something changed; an unchanged
    // turn publishes nothing.
    if (aspects) {
        state = e.m_state;
        sequence = ++e.m_publishSequence;
    }
    auto messages = std::move(e.m_outMessages);
    auto tests = std::move(e.m_outTests);
    auto peer = std::move(e.m_outPeer);
    auto signalsOut = std::move(e.m_outSignals);
    // A moved-from container is valid but unspecified, so each is cleared to leave the queues
    // surely empty for the next turn.
    e.m_outMessages.clear();
    e.m_outTests.clear();
    e.m_outPeer.clear();
    e.m_outSignals.clear();
    // Output is delivered with the lock free, so a receiver that opens its own Turn is not held by
    // this one.
    m_lock.unlock();

    // The timers first: a step that was just lit must be paced from now, not after the
    // window has been told about it.
    e.applyTimers();
    // After the timers, delivery runs in a fixed order: state, peer commands, messages, completed
    // tests, then the queued signal closures.
    if (state)
        e.m_model.publish(sequence, *state, aspects);
    for (const auto& [code, value] : peer)
        emit e.peerCommand(code, value);
    for (const BenchMessage& message : messages)
        e.m_model.announce(message);
    for (const CompletedTest& test : tests)
        emit e.testCompleted(test);
    for (const auto& signal : signalsOut)
        signal();
}

RunEngine::RunEngine(EngineDependencies deps, const EngineSettings& settings, int benchNumber,
                     QObject* parent)
    : QObject(parent), m_panel(deps.panel), m_layout(deps.layout), m_cues(deps.cues), m_clock(deps.clock),
      m_data(deps.data), m_model(deps.model), m_settings(settings), m_benchNumber(benchNumber),
      m_random(static_cast<std::uint32_t>(deps.clock.nowMs())) {
    // Registering the type lets a CompletedTest travel through queued signal connections.
    qRegisterMetaType<kez::CompletedTest>();
    m_stepTimer = std::make_unique<TimerSwitch>(deps.timers.createTimer(), [this] { onStepTick(); });
    m_pollTimer = std::make_unique<TimerSwitch>(deps.timers.createTimer(), [this] { onPollTick(); });
    m_countInTimer = std::make_unique<TimerSwitch>(deps.timers.createTimer(), [this] { onCountInTick(); });

    // The turn starts only after all three timers exist, because finish applies each of them.
    Turn turn(*this);
    m_pollTimer->setInterval(m_settings.scanResolutionMs);
    m_countInTimer->setInterval(CountInBeatMs);
    m_state.fixedIntervalText = QString::number(m_settings.startFixedInterval);
    m_state.randomMinText = QString::number(m_settings.startRandomMin);
    m_state.randomMaxText = QString::number(m_settings.startRandomMax);
    m_state.numLightsValue = ZeroText;
    m_state.missRatioCaption = MissRatioCaption;
    m_state.header2 = RTimeHeader;
    m_state.header3 = DTimeHeader;
    applyColoursLocked();
    // The initial mode is mode 0.
    applyMode(0, true);
    m_state.adjacency = AdjacencyOffset{1, 0};
    // The outer adjacency ring is hidden on a 32-light bench.
    m_state.controls.adjacencyOuterRingVisible = !m_layout.benchIs32();
    // Every slot of the fixed grid gets a visibility; slots outside the current layout's sections
    // or lights are hidden.
    for (int q = 1; q <= BenchSections; ++q)
        for (int l = 1; l <= BenchLightsPerSection; ++l)
            m_state.light(q, l).visible = validLight(q, l);
    applyAdjacencyLocked();
    // All eight low aspect bits are marked, so the first publish carries the whole state.
    markChanged(BenchAspects(0xFF));
}

RunEngine::~RunEngine() {
    // The switches wait for a tick in progress; that tick may need the engine lock, so it
    // must be free here.
    m_stepTimer.reset();
    m_pollTimer.reset();
    m_countInTimer.reset();
}

void RunEngine::applyTimers() {
    // apply() is called before the && on each line, so every timer is applied even after one
    // reports incomplete.
    bool complete = m_stepTimer->apply();
    complete = m_pollTimer->apply() && complete;
    complete = m_countInTimer->apply() && complete;
    // While any timer is incomplete, another attempt is queued on this object's event loop; this
    // repeats until all three report complete.
    if (!complete)
        QMetaObject::invokeMethod(
            this, [this] { applyTimers(); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- small helpers

bool RunEngine::validLight(int q, int l) const {
    // The check is against the current layout, not the fixed bench maximum used by paintLight.
    return q >= 1 && q <= m_layout.sections() && l >= 1 && l <= m_layout.lightsPerSection();
}

// Rows are 1-based, and column 1 holds the step text. An out-of-range row yields a default
// ParsedStep.
ParsedStep RunEngine::parseRow(int row) const {
    if (row < 1 || row > static_cast<int>(m_state.rows.size()))
        return ParsedStep{};
    return parseStep(m_state.rows[row - 1][1]);
}

// A row out of range is ignored silently; the column is not checked.
void RunEngine::setCell(int row, int column, const QString& text) {
    if (row < 1 || row > static_cast<int>(m_state.rows.size()))
        return;
    m_state.rows[row - 1][column] = text;
    markChanged(BenchAspect::Grid);
}

void RunEngine::paintLight(int q, int l, LightFill fill) {
    if (q < 1 || q > BenchSections || l < 1 || l > BenchLightsPerSection)
        return;
    m_state.light(q, l).fill = fill;
    markChanged(BenchAspect::Lights);
}

void RunEngine::setProgress() {
    // Example: with 20 lights and m_currentRow 6, the progress is 5*100/20 = 25. Row 1 gives 0,
    // and the clamp caps rows past the end at 100. A zero light count gives 0, which avoids a
    // division by zero.
    m_state.progress = m_lightCount > 0 ? std::clamp((m_currentRow - 1) * 100 / m_lightCount, 0, 100) : 0;
    markChanged(BenchAspect::Summary);
}

void RunEngine::sendToPeer(int code, int value) {
    // Only queued here; it is emitted in Turn::finish after the unlock.
    m_outPeer.emplace_back(code, value);
}

void RunEngine::announce(const BenchMessage& message) {
    m_outMessages.push_back(message);
}

void RunEngine::resetProgramFields() {
    // The testing programs keep their own fields; they follow programStopped().
}

// Wrapper that opens a Turn; callers that already hold one use the Locked form.
void RunEngine::setBenchEnabled(bool on) {
    Turn turn(*this);
    setBenchEnabledLocked(on);
}

void RunEngine::setBenchEnabledLocked(bool on) {
    m_state.controls.benchEnabled = on;
    // Shuffling is offered only with more than one light.
    m_state.controls.shuffleEnabled = on && m_lightCount > 1;
    markChanged(BenchAspect::Controls);
}

// ---------------------------------------------------------------- identity commands

void RunEngine::loadProtocol(const QString& protocolId) {
    // The phase is checked after the read, so a protocol read while a test started is dropped. On
    // a read error the message is queued and the record is still applied.
    QString error;
    const std::optional<ProtocolRecord> record = m_data.readProtocol(protocolId, &error);
    Turn turn(*this);
    if (m_phase != Phase::Idle)
        return;
    if (!error.isEmpty())
        announce(BenchMessage{tr("The protocol could not be loaded: %1").arg(error), tr("Database Error")});
    applyProtocolLocked(protocolId, record);
}

void RunEngine::setProtocolModification(bool checked) {
    QString protocolId;
    {
        Turn turn(*this);
        if (m_phase != Phase::Idle)
            return;
        if (checked || m_state.protocolId.isEmpty()) {
            m_state.controls.protocolModChecked = checked;
            m_state.controls.modifiersEnabled = checked;
            markChanged(BenchAspect::Controls);
            return;
        }
        protocolId = m_state.protocolId;
    }
    // Unchecked with a protocol on the bench: its own settings come back.
    loadProtocol(protocolId);
}

// Unlike setAdministrator, this has no phase check, emits no administratorChanged and sends
// nothing to the peer.
void RunEngine::loadAdministrator(const QString& clientId) {
    QString error;
    const std::optional<QString> name = m_data.readClientName(clientId, &error);
    Turn turn(*this);
    if (!error.isEmpty())
        announce(BenchMessage{tr("The administrator could not be loaded: %1").arg(error), tr("Database Error")});
    m_state.adminId = clientId;
    // A missing row leaves the name as the single blank between two empty names.
    m_state.adminName = name.value_or(QStringLiteral(" "));
    markChanged(BenchAspect::Identity);
}

void RunEngine::setAdministrator(const QString& clientId, const QString& name) {
    Turn turn(*this);
    m_state.adminId = clientId;
    m_state.adminName = name;
    markChanged(BenchAspect::Identity);
    // The closure holds its own copy of clientId and runs after the lock is released.
    m_outSignals.push_back([this, clientId] { emit administratorChanged(clientId); });
    // An empty id sends nothing. QString::toInt gives 0 for text that is not a number.
    if (!clientId.isEmpty())
        sendToPeer(1, clientId.toInt());
}

void RunEngine::setClient(const QString& clientId, const QString& name) {
    Turn turn(*this);
    if (m_phase != Phase::Idle)
        return;
    if (!clientId.isEmpty()) {
        // The comment is a note for one client's visit and goes with each of their tests; it
        // never goes with another client's, not even after a Client Clear in between. A note
        // typed while no client was on the bench is for the client chosen next.
        if (!m_commentClientId.isEmpty() && m_commentClientId != clientId)
            m_state.comment.clear();
        m_commentClientId = clientId;
    }
    m_state.clientId = clientId;
    m_state.clientName = name;
    markChanged(BenchAspect::Identity);
    // Peer code 11 carries the client id, with 0 for no client.
    sendToPeer(11, clientId.isEmpty() ? 0 : clientId.toInt());
}

// No Turn is opened here; setClient opens one, so a missing row changes nothing. The error is
// reported whether or not a row was found.
bool RunEngine::loadClient(const QString& clientId, QString* error) {
    QString readError;
    const std::optional<QString> name = m_data.readClientName(clientId, &readError);
    if (error)
        *error = readError;
    if (!name)
        return false;
    setClient(clientId, *name);
    return true;
}

void RunEngine::clearClient() {
    Turn turn(*this);
    if (m_phase != Phase::Idle)
        return;
    m_state.clientId.clear();
    m_state.clientName.clear();
    // The batch id is reset, but the comment owner is kept, so the next different client clears
    // the note.
    m_batchId = 0;
    markChanged(BenchAspect::Identity);
    sendToPeer(11, 0);
}

void RunEngine::setComment(const QString& text) {
    Turn turn(*this);
    m_state.comment = text;
    // With no client on the bench the owner becomes empty, and setClient then keeps the note for
    // the next client.
    m_commentClientId = m_state.clientId;
    markChanged(BenchAspect::Identity);
}

void RunEngine::setBatchId(int batchId) {
    Turn turn(*this);
    // The batch id is not part of the published state, so no aspect is marked.
    m_batchId = batchId;
}

void RunEngine::setPeerLinked(bool linked) {
    Turn turn(*this);
    m_peerLinked = linked;
    // While linked to a peer, the protocol modification box cannot be changed.
    m_state.controls.protocolModCheckEnabled = !linked;
    markChanged(BenchAspect::Controls);
}

void RunEngine::setSlaveClientId(int clientId) {
    Turn turn(*this);
    m_slaveClientId = clientId;
}

void RunEngine::setSlavePanelType(int panelType) {
    Turn turn(*this);
    m_slavePanelType = panelType;
}

// ---------------------------------------------------------------- modifier commands

void RunEngine::selectMode(int modeIndex) {
    Turn turn(*this);
    // Invalid modes and the current mode are ignored, so applyMode runs only on a real change.
    if (m_phase != Phase::Idle || !isValidModeCode(modeIndex) || modeIndex == m_state.modeIndex)
        return;
    applyMode(modeIndex, false);
}

void RunEngine::setFixedIntervalText(const QString& text) {
    Turn turn(*this);
    if (m_phase != Phase::Idle)
        return;
    // The text is stored as typed; it is not parsed here.
    m_state.fixedIntervalText = text;
    markChanged(BenchAspect::Mode);
}

void RunEngine::setRandomMinText(const QString& text) {
    Turn turn(*this);
    if (m_phase != Phase::Idle)
        return;
    m_state.randomMinText = text;
    markChanged(BenchAspect::Mode);
}

void RunEngine::setRandomMaxText(const QString& text) {
    Turn turn(*this);
    if (m_phase != Phase::Idle)
        return;
    m_state.randomMaxText = text;
    markChanged(BenchAspect::Mode);
}

void RunEngine::chooseGoColour(int choice) {
    Turn turn(*this);
    if (m_phase != Phase::Idle)
        return;
    m_state.colours.chooseGo(choice);
    // The colours are recomputed under the optimiseColour setting after each choice.
    applyColoursLocked();
}

void RunEngine::chooseNoGoColour(int choice) {
    Turn turn(*this);
    if (m_phase != Phase::Idle)
        return;
    m_state.colours.chooseNoGo(choice);
    applyColoursLocked();
}

void RunEngine::setGoCustomColour(int index, ColourValue value) {
    Turn turn(*this);
    if (m_phase != Phase::Idle)
        return;
    m_state.colours.setGoCustomColour(index, value);
    applyColoursLocked();
}

void RunEngine::setNoGoCustomColour(int index, ColourValue value) {
    Turn turn(*this);
    if (m_phase != Phase::Idle)
        return;
    m_state.colours.setNoGoCustomColour(index, value);
    applyColoursLocked();
}

void RunEngine::setIntensity(int position) {
    Turn turn(*this);
    if (m_phase != Phase::Idle)
        return;
    m_state.colours.setIntensity(position);
    applyColoursLocked();
}

void RunEngine::pickAdjacency(const QString& hint) {
    // A hint that does not parse is ignored. No Turn is opened here; setAdjacency opens its own.
    const std::optional<AdjacencyOffset> offset = parseAdjacencyHint(hint);
    if (offset)
        setAdjacency(offset->dx, offset->dy);
}

void RunEngine::setAdjacency(int dx, int dy) {
    Turn turn(*this);
    // Each axis is limited to -2..2.
    if (m_phase != Phase::Idle || dx < -2 || dx > 2 || dy < -2 || dy > 2)
        return;
    // In a simultaneous mode a self-pairing offset is refused with a message, and the old offset
    // stays.
    if (mode().lightKind == LightKind::Simultaneous && pairsLightWithItself(AdjacencyOffset{dx, dy})) {
        announce(SelfPairedAdjacencyMessage());
        return;
    }
    m_state.adjacency = AdjacencyOffset{dx, dy};
    applyAdjacencyLocked();
}

void RunEngine::applyColoursLocked() {
    m_state.colours.applyColours(m_settings.optimiseColour);
    markChanged(BenchAspect::Colours);
}

void RunEngine::applyAdjacencyLocked() {
    // The text and the layout's tables are rebuilt from the same offset, so they always match.
    m_state.adjacencyText = adjacencyOffsetText(m_state.adjacency);
    m_layout.buildAdjacentTables(m_state.adjacency.dx, m_state.adjacency.dy);
    markChanged(BenchAspect::Adjacency);
}

void RunEngine::layoutChanged() {
    Turn turn(*this);
    for (int q = 1; q <= BenchSections; ++q)
        for (int l = 1; l <= BenchLightsPerSection; ++l)
            m_state.light(q, l).visible = validLight(q, l);
    m_state.controls.adjacencyOuterRingVisible = !m_layout.benchIs32();
    markChanged(BenchAspect::Lights | BenchAspect::Controls);
    // The colours are reapplied after the visibility is updated.
    applyColoursLocked();
    // The adjacent lights of the new layout (an offset from a protocol may exceed what the
    // 32-light picker offers; the tables mirror it like any other).
    applyAdjacencyLocked();
    // A second bench tells the first, which checks the protocols it runs against this panel.
    sendToPeer(13, panelType());
}

void RunEngine::applySettings(const EngineSettings& settings) {
    Turn turn(*this);
    m_settings = settings;
    // The new interval takes effect when finish applies the timers. The start interval fields are
    // read only by the constructor, so the typed texts stay as they are.
    m_pollTimer->setInterval(m_settings.scanResolutionMs);
    applyColoursLocked();
}

} // namespace kez
