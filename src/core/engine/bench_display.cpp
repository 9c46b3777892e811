// The bench display side of the engine: applying a mode, the two clear commands, the light
// looks, putting a loaded protocol on the bench and shuffling it.

#include "engine_turn.h"
#include "panel/panel_port.h"
#include "settings/constants.h"

#include <algorithm>

namespace kez {

namespace {

// Bounds in milliseconds that a loaded protocol's fixed and random intervals are clamped to: 50
// becomes 100 and 12000 becomes 9990.
constexpr int MinIntervalMs = 100;
constexpr int MaxIntervalMs = 9990;

BenchMessage incompatibleSequenceMessage() {
    return BenchMessage{RunEngine::tr("The protocol's light sequence does not fit the new test mode and has been "
                                      "cleared from the test bench!"),
                        RunEngine::tr("Protocol Light Sequence Cleared!")};
}

} // namespace

// Sets the mode and redoes the visible controls, captions and grid headers from the mode's light
// kind and timing kind, then clears the results. With `initial` set, a switch into or out of
// go/no-go keeps the sequence.
void RunEngine::applyMode(int modeIndex, bool initial) {
    const TestMode& newMode = testMode(modeIndex);
    // This reads mode() before modeIndex is overwritten, so it gives the previous mode's kind. A
    // negative index counts as not go/no-go.
    const bool wasGoNoGo = m_state.modeIndex >= 0 && mode().lightKind == LightKind::GoNoGo;
    m_state.modeIndex = newMode.code;
    markChanged(BenchAspect::Mode | BenchAspect::Controls | BenchAspect::Summary | BenchAspect::Grid);

    // Go/no-go sequences carry no-go steps and the others do not: the sequence goes.
    const bool isGoNoGo = newMode.lightKind == LightKind::GoNoGo;
    if (!initial && wasGoNoGo != isGoNoGo) {
        // A single row is what clearing leaves, so that grid is cleared without a message.
        if (m_state.rows.size() > 1)
            announce(incompatibleSequenceMessage());
        clearResultsAndProtocolLocked();
    }

    BenchControls& controls = m_state.controls;
    switch (newMode.lightKind) {
    case LightKind::Single:
        controls.secondTargetVisible = false;
        controls.noGoColourVisible = false;
        m_state.hitRatioCaption = QStringLiteral("Hits/Lights:");
        controls.missRatioVisible = false;
        break;
    case LightKind::Simultaneous:
        controls.secondTargetVisible = true;
        controls.noGoColourVisible = false;
        m_state.hitRatioCaption = QStringLiteral("Hits/Lights:");
        controls.missRatioVisible = false;
        break;
    case LightKind::GoNoGo:
        controls.secondTargetVisible = false;
        controls.noGoColourVisible = true;
        m_state.hitRatioCaption = QStringLiteral("Go Hits:");
        controls.missRatioVisible = true;
        break;
    }

    m_state.modeCaption = newMode.labelCaption;
    // In random-interval modes the first stored time is the lit interval, so column 2 becomes the
    // O header and the reaction moves to column 3.
    switch (newMode.timingKind) {
    case TimingKind::SelfPaced:
        controls.fixedIntervalVisible = false;
        controls.randomIntervalVisible = false;
        m_state.header2 = RTimeHeader;
        m_state.header3 = DTimeHeader;
        controls.hitRatioVisible = false;
        break;
    case TimingKind::FixedInterval:
        controls.fixedIntervalVisible = true;
        controls.randomIntervalVisible = false;
        m_state.header2 = RTimeHeader;
        m_state.header3 = DTimeHeader;
        controls.hitRatioVisible = true;
        m_state.hitRatioValue = NoResultCaption();
        break;
    case TimingKind::RandomInterval:
        controls.fixedIntervalVisible = false;
        controls.randomIntervalVisible = true;
        controls.shuffleEnabled = true;
        m_state.header2 = OTimeHeader;
        m_state.header3 = RTimeHeader;
        controls.hitRatioVisible = true;
        m_state.hitRatioValue = NoResultCaption();
        break;
    }
    // clearResultsLocked only walks rows 1..m_lightCount, so row 1's times are blanked here for a
    // bench with no steps.
    setCell(1, 2, QString());
    setCell(1, 3, QString());
    // This must run after modeIndex is set: it picks the summary's mode value from the new timing
    // kind.
    clearResultsLocked();
}

// The public clear commands take the engine's turn and do nothing while a test runs.
void RunEngine::clearResults() {
    Turn turn(*this);
    if (m_phase == Phase::Idle)
        clearResultsLocked();
}

void RunEngine::clearResultsAndProtocol() {
    Turn turn(*this);
    if (m_phase == Phase::Idle)
        clearResultsAndProtocolLocked();
}

// Clears times and per-light hit state but keeps the sequence. Occurrence counts survive, so
// lights used more than once keep their dotted outline.
void RunEngine::clearResultsLocked() {
    m_state.progress = 0;
    m_panel.allLightsOff();
    for (int row = 1; row <= m_lightCount; ++row) {
        // Every row's times go, also those of a step outside the present layout.
        setCell(row, 2, QString());
        setCell(row, 3, QString());
        const ParsedStep step = parseRow(row);
        // Only lights of the present layout are greyed and reset; other rows lose only their
        // times.
        if (!validLight(step.q, step.l))
            continue;
        paintLight(step.q, step.l, LightFill::Grey);
        LightRecord& record = m_lights[step.q - 1][step.l - 1];
        record.hitsSoFar = 0;
        record.hit = false;
        record.missed = false;
    }
    // The summary goes back to its pre-run value: the fixed interval text, or the shuffled or
    // no-result caption.
    switch (mode().timingKind) {
    case TimingKind::SelfPaced:
        m_state.modeValue = NoResultCaption();
        break;
    case TimingKind::FixedInterval:
        m_state.modeValue = m_state.fixedIntervalText;
        break;
    case TimingKind::RandomInterval:
        m_state.modeValue = ShuffledCaption();
        break;
    }
    markChanged(BenchAspect::Summary);
    sendToPeer(6, 0);
}

// Empties the bench. The rows are walked before the grid and m_lightCount are reset, because the
// loop needs both to find each step's light.
void RunEngine::clearResultsAndProtocolLocked() {
    m_state.progress = 0;
    m_state.protocolName.clear();
    m_panel.allLightsOff();
    m_goLightCount = 0;
    for (int row = 1; row <= m_lightCount; ++row) {
        const ParsedStep step = parseRow(row);
        // This checks against the whole bench rather than the present layout, so records of steps
        // outside the layout are reset too, occurrences included.
        if (step.q < 1 || step.q > BenchSections || step.l < 1 || step.l > BenchLightsPerSection)
            continue;
        LightLook& look = m_state.light(step.q, step.l);
        look.fill = LightFill::Face;
        look.dottedOutline = false;
        look.noGoPattern = false;
        m_lights[step.q - 1][step.l - 1] = LightRecord{};
    }
    // One blank row stays, and m_lightCount 0 marks the bench as having no steps.
    m_state.rows.assign(1, GridRow{});
    m_lightCount = 0;
    m_state.numLightsValue = ZeroText;
    switch (mode().timingKind) {
    case TimingKind::SelfPaced:
        m_state.modeValue = NoResultCaption();
        break;
    case TimingKind::FixedInterval:
        m_state.modeValue = m_state.fixedIntervalText;
        m_state.hitRatioValue = ZeroPercentText;
        break;
    case TimingKind::RandomInterval:
        m_state.modeValue = ShuffledCaption();
        m_state.hitRatioValue = ZeroPercentText;
        break;
    }
    // Shuffling needs a sequence, so it stays off until a protocol with steps is applied.
    m_state.controls.shuffleEnabled = false;
    m_state.controls.testingEnabled = true;
    markChanged(BenchAspect::Grid | BenchAspect::Lights | BenchAspect::Summary | BenchAspect::Controls |
                BenchAspect::Identity);
    sendToPeer(7, 0);
}

// Sets one light's look as a step is placed on it.
void RunEngine::showLightLook(int q, int l, bool noGo) {
    if (q < 1 || q > BenchSections || l < 1 || l > BenchLightsPerSection)
        return;
    LightLook& look = m_state.light(q, l);
    // On the first placement (occurrences 1) the light turns grey. A later placement adds a dotted
    // outline instead, marking a light used more than once.
    if (m_lights[q - 1][l - 1].occurrences < 2)
        look.fill = LightFill::Grey;
    else
        look.dottedOutline = true;
    look.noGoPattern = noGo;
    markChanged(BenchAspect::Lights);
}

// Aqua means hit only, yellow missed only, and lime both. A light that is neither keeps its look.
void RunEngine::recolourInterval(int q, int l) {
    if (q < 1 || q > BenchSections || l < 1 || l > BenchLightsPerSection)
        return;
    const LightRecord& record = m_lights[q - 1][l - 1];
    if (record.hit && !record.missed)
        paintLight(q, l, LightFill::Aqua);
    else if (record.missed && !record.hit)
        paintLight(q, l, LightFill::Yellow);
    else if (record.hit && record.missed)
        paintLight(q, l, LightFill::Lime);
}

// Loads a protocol onto a cleared bench. With no record, the bench stays empty with only the id
// set.
void RunEngine::applyProtocolLocked(const QString& protocolId, const std::optional<ProtocolRecord>& record) {
    clearResultsAndProtocolLocked();
    m_state.protocolId = protocolId;
    markChanged(BenchAspect::Identity);
    if (record) {
        // This may clear the bench again, and clear the name, so the name is set only after it.
        if (isValidModeCode(record->mode) && record->mode != m_state.modeIndex)
            applyMode(record->mode, false);
        m_state.protocolName = record->name;
        // The clamped values are written back as text, so the controls show the bounded interval:
        // a stored 20000 shows as 9990.
        m_state.fixedIntervalText =
            QString::number(std::clamp(record->interval, MinIntervalMs, MaxIntervalMs));
        m_state.randomMinText = QString::number(std::clamp(record->randomMin, MinIntervalMs, MaxIntervalMs));
        m_state.randomMaxText = QString::number(std::clamp(record->randomMax, MinIntervalMs, MaxIntervalMs));
        // The summary shows the interval the protocol brought, not the one before it.
        if (mode().timingKind == TimingKind::FixedInterval)
            m_state.modeValue = m_state.fixedIntervalText;
        markChanged(BenchAspect::Mode);

        ColourSelection& colours = m_state.colours;
        colours.setIntensity(record->intensity);
        colours.setGoCustomColour(0, colourValueFromStored(record->goCustom1));
        colours.setGoCustomColour(1, colourValueFromStored(record->goCustom2));
        colours.chooseGo(record->goColour);
        colours.setNoGoCustomColour(0, colourValueFromStored(record->noGoCustom1));
        colours.setNoGoCustomColour(1, colourValueFromStored(record->noGoCustom2));
        colours.chooseNoGo(record->noGoColour, true);
        applyColoursLocked();

        // Stored offsets are clamped to the picker's -2..2 range.
        m_state.adjacency =
            AdjacencyOffset{std::clamp(record->adjacencyX, -2, 2), std::clamp(record->adjacencyY, -2, 2)};
        applyAdjacencyLocked();

        const int count = static_cast<int>(record->steps.size());
        // A protocol without steps keeps the single blank row.
        if (count > 0)
            m_state.rows.assign(static_cast<std::size_t>(count), GridRow{});
        for (int row = 1; row <= count; ++row) {
            const ProtocolLight& step = record->steps[static_cast<std::size_t>(row - 1)];
            m_state.rows[row - 1][0] = QString::number(row);
            m_state.rows[row - 1][1] = stepText(step.q, step.l, step.noGo);
            // Each written step is parsed back, so counts and looks follow the same text the grid
            // holds.
            const ParsedStep parsed = parseRow(row);
            if (!parsed.noGo)
                ++m_goLightCount;
            if (parsed.q >= 1 && parsed.q <= BenchSections && parsed.l >= 1 &&
                parsed.l <= BenchLightsPerSection)
                ++m_lights[parsed.q - 1][parsed.l - 1].occurrences;
            // Occurrences are raised before this call, which lets the second use of a light see 2
            // and be outlined.
            showLightLook(parsed.q, parsed.l, parsed.noGo);
        }
        m_lightCount = count;
        m_state.numLightsValue = QString::number(count);
        m_state.controls.shuffleEnabled = true;
        markChanged(BenchAspect::Grid | BenchAspect::Summary);
    }
    // A freshly loaded protocol counts as unmodified, and its modifiers start disabled.
    m_state.controls.protocolModChecked = false;
    m_state.controls.modifiersEnabled = false;
    markChanged(BenchAspect::Controls);
    sendToPeer(2, protocolId.toInt());
}

// Randomly reorders the step texts in column 1. Row numbers stay in order, and the go count and
// occurrences stay unchanged because the same steps remain.
void RunEngine::shuffle() {
    Turn turn(*this);
    // Runs only when idle and only with at least two steps to reorder.
    if (m_phase != Phase::Idle || m_lightCount < 2)
        return;
    clearResultsLocked();
    QStringList cells;
    for (int row = 1; row <= m_lightCount; ++row)
        cells << m_state.rows[row - 1][1];
    m_random.shuffle(cells);
    for (int row = 1; row <= m_lightCount; ++row)
        m_state.rows[row - 1][1] = cells[row - 1];
    markChanged(BenchAspect::Grid);
}

} // namespace kez
