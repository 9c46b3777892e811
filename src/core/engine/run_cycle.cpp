// The run cycle: Run and Stop, the count-in, the step ticks, the strike poll, scoring and the
// end of a test.

#include "audio/cue.h"
#include "engine_turn.h"
#include "panel/panel_layout.h"
#include "panel/panel_port.h"
#include "settings/constants.h"
#include "timing/clock.h"
#include "touch/touch_board_session.h"
#include "unrunnable_settings.h"

namespace kez {

namespace {

// The count-in shows 3, 2, 1 on the bench, one beat per second, before the go cue.
constexpr int CountInBeats = 3;
// Ten minutes. This single time-out covers a whole self-paced test.
constexpr int SelfPacedTimeOutMs = 600000;
constexpr int MinimumIntervalMs = 10;

BenchMessage emptyRandomRangeMessage() {
    return BenchMessage{RunEngine::tr("Enter a different range"), RunEngine::tr("Random Range!")};
}

// The text is trimmed before parsing. Empty or non-numeric text yields nullopt, which callers
// replace with value_or defaults.
std::optional<int> integerOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// An enum value not listed here is stored as the 80-light type.
int panelTypeOf(const PanelLayout& layout) {
    switch (layout.kind()) {
    case LayoutKind::Layout80:
        return PanelType80;
    case LayoutKind::Layout32Portrait:
        return PanelType32Portrait;
    case LayoutKind::Layout32Landscape:
        return PanelType32Landscape;
    }
    return PanelType80;
}

} // namespace

// Uses the same mapping that requestSave stores with each test.
int RunEngine::panelType() const {
    return panelTypeOf(m_layout);
}

// ---------------------------------------------------------------- Run and Stop

std::optional<BenchMessage> RunEngine::checkRunPreconditions() const {
    // An empty comment never blocks a run. It only adds a reminder to the refusal text.
    const bool noClient = m_state.clientName.isEmpty();
    const bool noProtocol = m_state.protocolName.isEmpty();
    const bool noComment = m_state.comment.isEmpty();
    if (noClient && noProtocol)
        return BenchMessage{noComment ? tr("The test cannot run: no client and no protocol are chosen. "
                                           "You may also want to enter a comment for the test!")
                                      : tr("The test cannot run: no client and no protocol are chosen."),
                            tr("No Client Chosen, No Protocol Chosen!")};
    if (noClient)
        return BenchMessage{noComment ? tr("The test cannot run: no client is chosen. "
                                           "You may also want to enter a comment for the test!")
                                      : tr("The test cannot run because no client is chosen!"),
                            tr("No Client Chosen!")};
    if (noProtocol)
        return BenchMessage{noComment ? tr("The test cannot run: no protocol is chosen. "
                                           "You may also want to enter a comment for the test!")
                                      : tr("The test cannot run because no protocol is chosen!"),
                            tr("No Protocol Chosen!")};
    // Bench 1 linked to a peer refuses while the peer's client id is still 0.
    if (m_benchNumber == 1 && m_peerLinked && m_slaveClientId == 0)
        return BenchMessage{tr("The test cannot run: no client is chosen on the second test bench. "
                               "You may also want to enter a comment for the test!"),
                            tr("No Client Chosen On The Second Test Bench!")};
    // The fit check runs only when the second bench's panel type is non-negative. The first step
    // that names a missing light refuses the run with its row number.
    if (m_benchNumber == 1 && m_peerLinked && m_slavePanelType >= 0) {
        // The second bench runs the same steps on its own panel: a light that panel lacks
        // would keep it waiting for a strike that can never come.
        for (int row = 1; row <= m_lightCount; ++row) {
            const ParsedStep step = parseRow(row);
            if (panelHasLight(m_slavePanelType, step.q, step.l))
                continue;
            return BenchMessage{
                tr("The second test bench's panel has %1 lights and no light (%3,%4) for step %2 of this "
                   "protocol, so the test cannot run. Choose a protocol that fits a %1-light panel.")
                    .arg(panelLightCount(m_slavePanelType))
                    .arg(row)
                    .arg(step.q)
                    .arg(step.l),
                tr("The Protocol Does Not Fit The Second Test Bench's Panel!")};
        }
    }
    return std::nullopt;
}

std::optional<BenchMessage> RunEngine::checkIntervalTexts() const {
    // All three are stored with the test, so all three must be whole numbers of ms; a step
    // interval below 10 ms would draw or set a zero period, and a zero period never ticks.
    for (const QString* text : {&m_state.fixedIntervalText, &m_state.randomMinText, &m_state.randomMaxText}) {
        const std::optional<int> value = integerOf(*text);
        if (!value || *value < MinimumIntervalMs)
            return BenchMessage{
                tr("The time interval \"%1\" is not valid. Enter a whole number of at least %2 (ms), then run "
                   "the test again.")
                    .arg(*text)
                    .arg(MinimumIntervalMs),
                tr("Time Interval!")};
    }
    return std::nullopt;
}

std::optional<BenchMessage> RunEngine::run() {
    Turn turn(*this);
    // The run preconditions are checked before the interval texts, and only the first refusal is
    // shown.
    std::optional<BenchMessage> refusal = checkRunPreconditions();
    if (!refusal)
        refusal = checkIntervalTexts();
    if (refusal) {
        // A refusal is both shown as a message box and returned to the caller.
        announce(*refusal);
        return refusal;
    }
    // The interval texts are whole numbers from here on. The same rule keeps such settings out
    // of stored protocols.
    switch (unrunnableSetting(m_state.modeIndex, *integerOf(m_state.randomMinText),
                              *integerOf(m_state.randomMaxText), m_state.adjacency)) {
    case UnrunnableSetting::None:
        break;
    // A self-paired adjacency refuses the run and leaves any running test alone. A reversed random
    // range also stops a running test.
    case UnrunnableSetting::SelfPairedLights:
        announce(SelfPairedAdjacencyMessage());
        return SelfPairedAdjacencyMessage();
    case UnrunnableSetting::ReversedRandomRange:
        announce(emptyRandomRangeMessage());
        stopLocked();
        return emptyRandomRangeMessage();
    }
    if (m_phase != Phase::Idle)
        stopLocked(); // Run during a run starts the test afresh
    m_state.controls.panelDetectionEnabled = false;
    m_state.controls.shuffleEnabled = false;
    markChanged(BenchAspect::Controls);
    // The colour settings are applied before startTest lights anything.
    applyColoursLocked();
    // Signals are queued here and emitted by Turn once the engine lock is released.
    m_outSignals.push_back([this] { emit operatorRunStarted(); });
    // On bench 1 continueRun follows the count-in. On another bench it runs at once.
    startTest([this] { continueRun(); });
    return std::nullopt;
}

// Returns false without starting when a test is already active, when no steps are loaded, or when
// the mode's timing differs from the request. A fixed interval requires a fixed-interval mode, and
// none requires self-paced. The client and protocol preconditions are not checked here.
bool RunEngine::startProgramRun(std::optional<int> fixedIntervalMs) {
    Turn turn(*this);
    const TimingKind wanted = fixedIntervalMs ? TimingKind::FixedInterval : TimingKind::SelfPaced;
    if (m_phase != Phase::Idle || m_lightCount < 1 || mode().timingKind != wanted)
        return false;
    if (fixedIntervalMs) {
        m_state.controls.protocolModChecked = true;
        m_state.controls.modifiersEnabled = true;
        m_state.fixedIntervalText = QString::number(*fixedIntervalMs);
        m_state.modeValue = m_state.fixedIntervalText;
        markChanged(BenchAspect::Mode | BenchAspect::Summary);
    }
    m_state.controls.panelDetectionEnabled = false;
    m_state.controls.shuffleEnabled = false;
    markChanged(BenchAspect::Controls);
    startTest([this, fixedIntervalMs] {
        // Unlike continueRun, this path sends nothing to the peer and does not reset the program
        // fields.
        if (!fixedIntervalMs) {
            startProactive();
            return;
        }
        m_firstTickPending = true;
        m_stepTimer->setInterval(*fixedIntervalMs);
        m_stepTimer->setEnabled(true);
    });
    return true;
}

void RunEngine::stop() {
    Turn turn(*this);
    stopLocked();
}

void RunEngine::stopLocked() {
    // Stopping never saves a result: the test's grid stays as it was and requestSave is not
    // called.
    sendToPeer(4, 0);
    m_pollTimer->setEnabled(false);
    m_state.controls.panelDetectionEnabled = true;
    setBenchEnabledLocked(true);
    m_stepTimer->setEnabled(false);
    m_stepTimer->setAwakeWait(false);
    m_stepTimer->setIdleStateRequest(false);
    m_countInTimer->setEnabled(false);
    // Dropping the continuation means a count-in tick that is still pending cannot start the
    // steps.
    m_afterCountIn = nullptr;
    m_phase = Phase::Idle;
    m_state.running = false;
    m_state.countInLeft = 0;
    markChanged(BenchAspect::Controls);
    m_outSignals.push_back([this] { emit programStopped(); });
}

// A session set during a test affects only the next one, because startTest copies it into
// m_runBoard.
void RunEngine::setTouchBoard(TouchBoardSession* session) {
    Turn turn(*this);
    m_touchBoard = session;
}

void RunEngine::startTest(std::function<void()> afterCountIn) {
    // Asked for now, when the command applies its timers on its own thread: opening the device
    // is file work, which never runs on a tick (the first step may follow the count-in's last).
    m_stepTimer->setIdleStateRequest(true);
    m_panel.resetPanelLink(mode().lightKind == LightKind::Simultaneous);
    // The board is fixed for this whole test, and its delay primes m_delay (0 without a board).
    m_runBoard = m_touchBoard;
    m_delay.restart(m_runBoard ? m_runBoard->testStarting() : 0);
    m_currentRow = 1;
    m_prevElapsedMs = 0;
    m_goHitCount = 0;
    m_noGoHitCount = 0;
    m_currentLightHit = false;
    m_firstTickPending = false;
    setBenchEnabledLocked(false);
    // The results are cleared before any step is lit.
    clearResultsLocked();
    m_state.running = true;
    m_afterCountIn = std::move(afterCountIn);
    if (m_benchNumber == 1) {
        // The count-in: three beats a second apart, then "go" a second later. Timed by a
        // timer, so nothing waits for it.
        m_phase = Phase::CountingIn;
        m_cues.playCue(Cue::CountIn);
        // Beat 1 sounds now with 3 left. Ticks at 1 s and 2 s play beats 2 and 3 with 2 and 1
        // left, and the tick at 3 s plays go.
        m_countInBeats = 1;
        m_state.countInLeft = CountInBeats;
        markChanged(BenchAspect::Summary);
        m_countInTimer->setInterval(1000);
        m_countInTimer->setEnabled(true);
        return;
    }
    finishStartTest();
}

void RunEngine::onCountInTick() {
    Turn turn(*this);
    // Rejects a tick delivered after a stop or a restart has changed the timer or the phase.
    if (!m_countInTimer->enabled() || m_phase != Phase::CountingIn)
        return;
    if (m_countInBeats < CountInBeats) {
        m_cues.playCue(Cue::CountIn);
        ++m_countInBeats;
        m_state.countInLeft = CountInBeats + 1 - m_countInBeats;
        markChanged(BenchAspect::Summary);
        return;
    }
    m_countInTimer->setEnabled(false);
    m_state.countInLeft = 0;
    markChanged(BenchAspect::Summary);
    m_cues.playCue(Cue::Go);
    finishStartTest();
}

void RunEngine::finishStartTest() {
    // In self-paced mode this go moment is the zero for every step. Interval modes overwrite it
    // each time a step is lit.
    m_startTick = m_clock.nowMs();
    m_phase = Phase::Running;
    // Only the step timer waits awake: the strike poll's resolution is the scan period anyway,
    // and waiting awake at every scan would cost a large part of a core.
    m_stepTimer->setAwakeWait(true);
    // The continuation is emptied before it is called, so it runs once even if it stops or
    // restarts the test.
    auto next = std::move(m_afterCountIn);
    m_afterCountIn = nullptr;
    if (next)
        next();
}

void RunEngine::continueRun() {
    sendToPeer(3, 0);
    switch (mode().timingKind) {
    case TimingKind::SelfPaced:
        startProactive();
        break;
    case TimingKind::FixedInterval:
        m_firstTickPending = true;
        m_stepTimer->setInterval(integerOf(m_state.fixedIntervalText).value_or(0));
        m_stepTimer->setEnabled(true);
        break;
    case TimingKind::RandomInterval: {
        // A maximum that does not parse becomes -1, below any minimum, so the draw returns 0 and
        // the run stops with the range message.
        const int interval = m_random.drawInterval(integerOf(m_state.randomMinText).value_or(0),
                                                   integerOf(m_state.randomMaxText).value_or(-1));
        if (interval == 0) {
            announce(emptyRandomRangeMessage());
            stopLocked();
            return;
        }
        m_state.modeValue = QString::number(interval);
        markChanged(BenchAspect::Summary);
        m_firstTickPending = true;
        m_stepTimer->setInterval(interval);
        m_stepTimer->setEnabled(true);
        // The first drawn interval goes in row 1, column 2, and each later one goes in its own row
        // in intervalTick.
        setCell(1, 2, QString::number(interval));
        break;
    }
    }
    resetProgramFields();
}

// Step 1 is lit at once, without the dark first interval used by the timed modes, and the step
// timer serves only as the overall time-out.
void RunEngine::startProactive() {
    m_state.modeValue = NoResultCaption();
    markChanged(BenchAspect::Summary);
    m_parsed = parseRow(1);
    lightUp(m_parsed.q, m_parsed.l, m_parsed.noGo);
    paintLight(m_parsed.q, m_parsed.l, LightFill::Red);
    m_litQ = m_parsed.q;
    m_litL = m_parsed.l;
    // The self-paced time-out runs from the start of the test, not per step.
    m_stepTimer->setInterval(SelfPacedTimeOutMs);
    m_stepTimer->setEnabled(true);
}

void RunEngine::lightUp(int q, int l, bool noGo) {
    const RgbColour go = m_state.colours.goColour();
    const RgbColour noGoColour = m_state.colours.noGoColour();
    if (validLight(q, l)) {
        // A simultaneous step always lights its pair in the go colour, so it never counts as a
        // no-go step. The adjacent channel is recorded so the pair's strike time can be checked on
        // the touch board.
        if (mode().lightKind == LightKind::Simultaneous) {
            m_panel.allLightsOff();
            m_panel.lightOnAdjacent(q, l, go.red, go.green, go.blue);
            m_panel.lightOn(q, l, go.red, go.green, go.blue);
            m_currentNoGo = false;
            m_lastLitAdjacentChannel = m_layout.channel(m_layout.adjacentQ(q, l), m_layout.adjacentL(q, l));
        } else {
            // Outside go/no-go mode a step marked no-go is lit and scored as a go step.
            m_currentNoGo = mode().lightKind == LightKind::GoNoGo && noGo;
            const RgbColour& colour = m_currentNoGo ? noGoColour : go;
            m_panel.lightOn(q, l, colour.red, colour.green, colour.blue);
        }
        m_lastLitChannel = m_layout.channel(q, l);
    } else {
        // A step cell that names no light of this layout lights nothing and cannot be struck.
        m_currentNoGo = mode().lightKind == LightKind::GoNoGo && noGo;
        m_lastLitChannel = -2;
    }
    // The poll runs for every lit step, including one whose cell names no light.
    m_pollTimer->setEnabled(true);
    m_state.controls.panelDetectionEnabled = false;
    markChanged(BenchAspect::Controls);
    // m_stepLitMs lets strikeTimeMs reject touches from earlier steps. In interval modes the
    // reaction is also measured from this moment.
    m_stepLitMs = m_clock.nowMs();
    if (mode().timingKind != TimingKind::SelfPaced)
        m_startTick = m_stepLitMs;
}

// ---------------------------------------------------------------- the step timer

void RunEngine::onStepTick() {
    Turn turn(*this);
    if (!m_stepTimer->enabled() || m_phase != Phase::Running)
        return;
    if (mode().timingKind == TimingKind::SelfPaced) {
        // The time-out only says so; the lit step still waits for its strike.
        m_stepTimer->setEnabled(false);
        m_state.modeValue = TimeOutText;
        markChanged(BenchAspect::Summary);
        return;
    }
    // Progress is updated after each interval tick but not after a self-paced time-out.
    intervalTick();
    setProgress();
}

void RunEngine::intervalTick() {
    const bool random = mode().timingKind == TimingKind::RandomInterval;
    // Random mode keeps the drawn interval in column 2, so reactions go in column 3.
    const int reactionColumn = random ? 3 : 2;
    // The first tick only lights row 1, so a fixed-interval test of n steps lasts n + 1 intervals
    // after go.
    if (m_firstTickPending) {
        m_parsed = parseRow(m_currentRow);
        lightUp(m_parsed.q, m_parsed.l, m_parsed.noGo);
        m_stepTimer->setEnabled(true);
        paintLight(m_parsed.q, m_parsed.l, LightFill::Red);
        m_litQ = m_parsed.q;
        m_litL = m_parsed.l;
        m_firstTickPending = false;
        return;
    }
    // An unstruck step records 0 ms and is marked missed.
    if (!m_currentLightHit) {
        m_elapsedMs = 0;
        if (validLight(m_parsed.q, m_parsed.l)) {
            m_lights[m_parsed.q - 1][m_parsed.l - 1].missed = true;
            recolourInterval(m_parsed.q, m_parsed.l);
        }
        // Leaving a no-go light alone is the right answer: no sound.
        if (!m_currentNoGo)
            m_cues.playCue(Cue::Miss);
    }
    m_stepTimer->setEnabled(false);
    ++m_currentRow;
    m_prevElapsedMs = m_elapsedMs;

    // The last tick ends the test, writes the last row's reaction and the ratios, and then queues
    // the save.
    if (m_currentRow > m_lightCount) {
        endRunCommon();
        m_pollTimer->setEnabled(false);
        m_state.controls.panelDetectionEnabled = true;
        setCell(m_currentRow - 1, reactionColumn, QString::number(m_elapsedMs));
        m_currentLightHit = false;
        showHitPercentages();
        if (mode().timingKind == TimingKind::FixedInterval) {
            // In go/no-go mode the reported percentage counts only go steps. Otherwise it counts
            // all steps.
            const float goHits = mode().lightKind == LightKind::GoNoGo
                                     ? percentOf(m_goHitCount, m_goLightCount)
                                     : percentOf(m_goHitCount, m_lightCount);
            m_outSignals.push_back([this, goHits] { emit reactionRunEnded(goHits); });
        }
        requestSave();
        return;
    }

    m_parsed = parseRow(m_currentRow);
    lightUp(m_parsed.q, m_parsed.l, m_parsed.noGo);
    if (random) {
        // Each later step draws its own interval and writes it in its own row before the timer
        // restarts.
        const int interval = m_random.drawInterval(integerOf(m_state.randomMinText).value_or(0),
                                                   integerOf(m_state.randomMaxText).value_or(-1));
        m_stepTimer->setInterval(interval);
        m_state.modeValue = QString::number(interval);
        markChanged(BenchAspect::Summary);
        setCell(m_currentRow, 2, QString::number(interval));
    }
    m_stepTimer->setEnabled(true);
    paintLight(m_parsed.q, m_parsed.l, LightFill::Red);
    m_litQ = m_parsed.q;
    m_litL = m_parsed.l;
    // The reaction of the step just closed is written after the next step is lit.
    setCell(m_currentRow - 1, reactionColumn, QString::number(m_elapsedMs));
    m_currentLightHit = false;
    showHitPercentages();
}

void RunEngine::showHitPercentages() {
    if (mode().lightKind == LightKind::GoNoGo) {
        // With 20 steps of which 15 are go, 12 go hits show 80% and 2 no-go hits show 40% (2 of
        // 5).
        m_state.hitRatioValue = percentText(percentOf(m_goHitCount, m_goLightCount));
        m_state.missRatioValue = percentText(percentOf(m_noGoHitCount, m_lightCount - m_goLightCount));
    } else {
        m_state.hitRatioValue = percentText(percentOf(m_goHitCount, m_lightCount));
    }
    markChanged(BenchAspect::Summary);
}

// ---------------------------------------------------------------- the strike poll

void RunEngine::onPollTick() {
    Turn turn(*this);
    if (!m_pollTimer->enabled() || m_phase != Phase::Running)
        return;
    if (mode().lightKind != LightKind::Simultaneous) {
        const int channel = m_panel.readHit();
        // A strike must land on the lit channel. In simultaneous mode, readDoubleHit must return 1
        // instead.
        if (channel == -1 || channel != m_lastLitChannel)
            return; // nothing struck, or another light: ignored without a sound
    } else if (m_panel.readDoubleHit() != 1) {
        return;
    }
    // No further strike is read until the next step is lit.
    m_pollTimer->setEnabled(false);
    // The strike time is taken once, as the poll is switched off.
    m_strikeMs = strikeTimeMs(mode().lightKind == LightKind::Simultaneous);
    registerStrike();
}

std::int64_t RunEngine::strikeTimeMs(bool pair) const {
    const std::int64_t now = m_clock.nowMs();
    // Without a board, the poll time is the strike time.
    if (!m_runBoard)
        return now;
    std::optional<std::int64_t> landed = m_runBoard->pressTime(m_lastLitChannel);
    if (pair) {
        // A pair is struck once its second light is down.
        const std::optional<std::int64_t> second = m_runBoard->pressTime(m_lastLitAdjacentChannel);
        // For a pair, the later of the two presses is taken, and the board time is discarded
        // unless both presses are known.
        landed = landed && second ? std::optional<std::int64_t>(std::max(*landed, *second)) : std::nullopt;
    }
    // A touch from before this step's light came on belongs to an earlier step: the light went
    // down some other way (a click in the Virtual Panel window), and the poll's time is all there is.
    if (!landed || *landed < m_stepLitMs || *landed > now)
        return now;
    // For example, with the light lit at 5000, a board press at 5212 and the poll at 5230, the
    // strike counts at 5212.
    return *landed;
}

void RunEngine::registerStrike() {
    // In self-paced mode this spans the test so far, and in interval modes it spans the current
    // step. Either way it goes through m_delay.
    const int measured = static_cast<int>(m_strikeMs - m_startTick);
    if (mode().timingKind == TimingKind::SelfPaced) {
        m_elapsedMs = m_delay.runningTime(measured);
        advanceProactive();
        return;
    }
    m_elapsedMs = m_delay.reaction(measured);
    if (validLight(m_parsed.q, m_parsed.l)) {
        m_lights[m_parsed.q - 1][m_parsed.l - 1].hit = true;
        recolourInterval(m_parsed.q, m_parsed.l);
    }
    m_currentLightHit = true;
    // A no-go strike still sets m_currentLightHit, so the tick that ends the step neither marks it
    // missed nor plays the miss cue.
    if (m_currentNoGo) {
        m_cues.playCue(Cue::IncorrectHit);
        ++m_noGoHitCount;
    } else {
        m_cues.playCue(Cue::CorrectHit);
        ++m_goHitCount;
    }
}

void RunEngine::advanceProactive() {
    ++m_currentRow;
    auto paintStruck = [this] {
        if (!validLight(m_litQ, m_litL))
            return;
        LightRecord& record = m_lights[m_litQ - 1][m_litL - 1];
        // A light used by two steps shows lime after its first strike and aqua after its second.
        ++record.hitsSoFar;
        // Lime while the light comes again later in the sequence, aqua once all its steps are struck.
        paintLight(m_litQ, m_litL, record.hitsSoFar < record.occurrences ? LightFill::Lime : LightFill::Aqua);
    };
    // The last strike writes the whole-test time and its split for the final row, emits that time,
    // ends the test and queues the save.
    if (m_currentRow > m_lightCount) {
        paintStruck();
        m_stepTimer->setEnabled(false);
        m_state.modeValue = QString::number(m_elapsedMs);
        // With elapsed 4200 after a previous 3100, column 3 shows 1100.
        const int delta = m_elapsedMs - m_prevElapsedMs;
        m_prevElapsedMs = m_elapsedMs;
        setCell(m_currentRow - 1, 2, QString::number(m_elapsedMs));
        setCell(m_currentRow - 1, 3, QString::number(delta));
        const int wholeTest = m_elapsedMs;
        m_outSignals.push_back([this, wholeTest] { emit proactionRunEnded(wholeTest); });
        endRunCommon();
        m_state.controls.panelDetectionEnabled = true;
        setProgress();
        requestSave();
        return;
    }
    m_parsed = parseRow(m_currentRow);
    lightUp(m_parsed.q, m_parsed.l, m_parsed.noGo); // the next step first, before anything else
    paintStruck();
    m_litQ = m_parsed.q;
    m_litL = m_parsed.l;
    paintLight(m_litQ, m_litL, LightFill::Red);
    const int delta = m_elapsedMs - m_prevElapsedMs;
    m_prevElapsedMs = m_elapsedMs;
    setCell(m_currentRow - 1, 2, QString::number(m_elapsedMs));
    setCell(m_currentRow - 1, 3, QString::number(delta));
    // Only strikes before the last play the correct-hit cue. The last one hears the finished cue
    // from endRunCommon.
    m_cues.playCue(Cue::CorrectHit);
    setProgress();
}

// ---------------------------------------------------------------- the end of a test

void RunEngine::endRunCommon() {
    // Panel detection is not re-enabled here, so each caller sets it after this call.
    m_cues.playCue(Cue::Finished);
    m_panel.allLightsOff();
    m_stepTimer->setEnabled(false);
    m_stepTimer->setAwakeWait(false);
    m_stepTimer->setIdleStateRequest(false);
    m_pollTimer->setEnabled(false);
    setBenchEnabledLocked(true);
    m_phase = Phase::Idle;
    m_state.running = false;
    markChanged(BenchAspect::Summary | BenchAspect::Controls);
}

// The test is queued in m_outTests and handed to the save by Turn once the lock is released.
// Interval texts that do not parse are stored as 0.
void RunEngine::requestSave() {
    CompletedTest test;
    test.batchId = m_batchId;
    test.clientId = m_state.clientId;
    test.protocolId = m_state.protocolId;
    test.panelType = panelTypeOf(m_layout);
    test.mode = m_state.modeIndex;
    test.comment = m_state.comment;
    test.interval = integerOf(m_state.fixedIntervalText).value_or(0);
    test.randomMin = integerOf(m_state.randomMinText).value_or(0);
    test.randomMax = integerOf(m_state.randomMaxText).value_or(0);
    const ColourSelection& colours = m_state.colours;
    test.intensity = colours.intensity();
    test.goColour = colours.goChoice();
    test.goCustom1 = storedFromColourValue(colours.goCustom(0));
    test.goCustom2 = storedFromColourValue(colours.goCustom(1));
    test.noGoColour = colours.noGoChoice();
    test.noGoCustom1 = storedFromColourValue(colours.noGoCustom(0));
    test.noGoCustom2 = storedFromColourValue(colours.noGoCustom(1));
    test.adjacencyX = m_state.adjacency.dx;
    test.adjacencyY = m_state.adjacency.dy;
    test.lightCount = m_lightCount;
    // rows must hold at least m_lightCount entries. Only the step rows are copied, not any
    // trailing row.
    test.grid.assign(m_state.rows.begin(), m_state.rows.begin() + m_lightCount);
    test.summary = computeTestSummary(m_state.modeIndex, test.grid);
    test.protocolModified = m_state.controls.protocolModChecked;
    test.adminId = m_state.adminId;
    if (m_runBoard)
        test.touchBoard = m_runBoard->testEnded();
    for (int row = 1; row <= m_lightCount; ++row) {
        const ParsedStep step = parseRow(row);
        const GridRow& cells = m_state.rows[row - 1];
        // Columns 2 and 3 become the step's two times, with empty or non-numeric cells stored as
        // 0.
        test.results.push_back(StepResult{step.noGo, step.q, step.l, integerOf(cells[2]).value_or(0),
                                          integerOf(cells[3]).value_or(0)});
    }
    m_outTests.push_back(std::move(test));
}

} // namespace kez
